#pragma once

// Files for a test. Every test starts in an empty folder, with the heaps and the sine table ready and no archive open,
// so what it writes there is what the file layer finds.

#include "core/base/bytes.h"

#include <string>
#include <string_view>

// The test programs' main calls these: the first once, the second before each test.
void startBaseServices();
void resetFileLayer();

void writeFile(std::string_view name, ByteSpan bytes);
void writeFile(std::string_view name, std::string_view text);

// Writes a text, with LF line ends, as the sample data would store it under that name: scrambled, compiled or plain.
void writePackedText(std::string_view name, std::string_view text);

// Empty for a missing file.
std::string readTextFile(std::string_view name);

// Opens the sample archive and copies the loose sample files here. Loose files come first, so that a test can replace
// one.
void useSampleData();
