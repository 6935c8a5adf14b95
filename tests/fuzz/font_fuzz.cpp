/*
 * Loads each input as a font and measures characters 1 to 255, singly and then together.
 */
#include "graphics/brelk/font.h"
#include "tests/fuzz/harness.h"

#include <string>

FUZZ_TARGET(fonts, "arial12b.fnt")
{
    GFont font;
    font.InitFromMemory(input);
    std::string everyCharacter;
    for (int code = 1; code < 256; ++code) {
        everyCharacter += char(code);
        font.MeasureChar(char(code));
    }
    font.MeasureText(everyCharacter);
}
