#pragma once

// Reads the little of HTML that the lobby's pages use. Any text is a page: what is not understood is passed over.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace torvis {

constexpr int kNoLink = -1;

enum class TextStyle { Body, Bold, Heading };

// What separates a word from the one before it.
enum class Gap { None, Space, Line, Paragraph, Rule };

struct Word {
    std::string text;
    Gap gap = Gap::None;
    TextStyle style = TextStyle::Body;
    int link = kNoLink;
};

struct Page {
    std::string title;
    std::map<std::string, std::string> metaValues; // By lower-case name.
    std::map<std::string, std::string> cookies;
    std::vector<std::string> links;
    std::vector<Word> words;

    std::uint32_t background = 0xFFFFFF;
    std::uint32_t textColour = 0x000000;
    std::uint32_t linkColour = 0x0000EE;
};

Page parsePage(std::string_view html);

std::string lowerCase(std::string_view text);

} // namespace torvis
