/*
 * Passes the arguments to the shell's WinMain and returns its result.
 */
#include "app/shell.h"

int main(int argc, char** argv)
{
    return WinMain({argv, argv + argc});
}
