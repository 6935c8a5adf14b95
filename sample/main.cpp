// Writes the game data.

#include "core/base/fixed_matrix.h"
#include "core/base/memory.h"
#include "sample/content/content.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: korvane_sample <sample source folder> <output folder>\n", stderr);
        return EXIT_FAILURE;
    }
    // The heaps are set up in this order and the first failure ends the run with a failing status,
    // before the sine table or the content is touched.
    if (!mem_Init() || !mem_InitHeap2() || !mem_InitHeap3())
        return EXIT_FAILURE;
    math_InitSinTable();

    sample::DataSet data;
    data.addTextFolder(std::string(argv[1]) + "/text");
    sample::addContent(data);
    return data.write(argv[2]) ? EXIT_SUCCESS : EXIT_FAILURE;
}
