/*
 * Builds byte strings from hex digits or text, and joins them.
 */
#include "tests/support/bytes.h"

#include <string>

Bytes hex(std::string_view digits)
{
    Bytes bytes;
    std::string pair;
    for (char digit : digits) {
        if (digit != ' ')
            pair += digit;
        // A byte is added at its second digit. Blanks never enter the pair, so "0 1" gives the
        // same byte as "01".
        if (pair.size() == 2) {
            bytes.push_back(std::byte(std::stoi(pair, nullptr, 16)));
            pair.clear();
        }
    }
    return bytes;
}

Bytes bytesOf(std::string_view text)
{
    const ByteSpan bytes = bytes_OfText(text);
    return {bytes.begin(), bytes.end()};
}

Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}
