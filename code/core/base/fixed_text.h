/*
 * Stores text in an array whose first zero ends it, so the length is found by scanning and not
 * kept. Constructors and assignments lead to append, which alone does the cutting.
 */
#pragma once

// A text held in place, for the names inside plain records.

#include <cstddef>
#include <string_view>

// Holds up to N - 1 characters and is always terminated; a longer text is cut.
template <std::size_t N>
class FixedText {
public:
    constexpr FixedText() = default;
    constexpr FixedText(std::string_view text) { append(text); }
    constexpr FixedText(const char* text) : FixedText(std::string_view(text)) {}

    // The new text is built in a temporary first, so it may come from this object's own
    // characters.
    constexpr FixedText& operator=(std::string_view text) { return *this = FixedText(text); }
    constexpr FixedText& operator=(const char* text) { return *this = FixedText(text); }

    constexpr void append(std::string_view text)
    {
        std::size_t length = size();
        // A zero character ends the text early. A FixedText<4> holding "ab" becomes "abc" when
        // "cd" is appended.
        for (char c : text) {
            if (c == '\0' || length == N - 1)
                break;
            chars[length++] = c;
        }
        chars[length] = '\0';
    }

    constexpr void clear() { *this = FixedText(); }
    constexpr bool empty() const { return chars[0] == '\0'; }
    constexpr std::size_t size() const { return view().size(); }
    static constexpr std::size_t capacity() { return N - 1; }

    constexpr const char* c_str() const { return chars; }
    constexpr std::string_view view() const { return chars; }
    constexpr operator std::string_view() const { return view(); }
    constexpr bool operator==(std::string_view text) const { return view() == text; }

private:
    char chars[N] = {};
};
