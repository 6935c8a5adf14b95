# Compiler and linker settings shared by every target.

option(KORVANE_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(KORVANE_FUZZ "Instrument for libFuzzer (needs clang)" OFF)
option(KORVANE_COVERAGE "Count which lines run, for gcov" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Werror)

# Angles wrap, and the simulation must give the same results on every machine.
add_compile_options(-fwrapv -ffp-contract=off)

# Behaviour hooks are compared by address, so equal functions must stay distinct.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-ipa-icf)
endif()

if(KORVANE_SANITIZE)
    add_compile_definitions(KORVANE_SANITIZE _GLIBCXX_ASSERTIONS)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(KORVANE_COVERAGE)
    # Processes that end through _exit write their counts themselves.
    add_compile_definitions(KORVANE_COVERAGE)
    add_compile_options(--coverage)
    add_link_options(--coverage)
endif()
if(KORVANE_FUZZ)
    # The other builds' compiler is the one whose warnings count.
    add_compile_options(-fsanitize=fuzzer-no-link -Wno-error)
    # The compiler cache reads neither the list nor the defines that the code does not use, so the list is passed
    # under a name that holds its digest: a changed list is a changed command.
    set(uncounted ${PROJECT_SOURCE_DIR}/tests/fuzz/uncounted.txt)
    file(MD5 ${uncounted} uncountedDigest)
    set(uncountedCopy ${PROJECT_BINARY_DIR}/uncounted-${uncountedDigest}.txt)
    configure_file(${uncounted} ${uncountedCopy} COPYONLY)
    add_compile_options(-fsanitize-coverage-ignorelist=${uncountedCopy})
endif()

# Paths are hashed relative to the tree, so that several work trees share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
