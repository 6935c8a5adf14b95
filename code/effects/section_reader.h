#pragma once

// Reads texts made of named blocks of statements:
//
//     [label]
//     {
//         key = first, 2.5, "two words";
//     }
//
// It never fails, and it has its ways: the one character after "]" and after "=" is passed over unread, so "x=15" is 5,
// and a value starts at its first letter, digit or sign, so ".5" is 5 too.

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The numbers are 0 when the text is none.
struct DefValue {
    std::string text;
    int integer = 0;
    float real = 0;
};

struct DefKey {
    std::string name;
    std::vector<DefValue> values;
};

struct DefNode {
    std::string name;
    std::map<std::string, DefKey> keys; // The first statement of a name counts.
};

struct DefFile {
    std::vector<DefNode> blocks;
};

DefFile defreader_ParseStream(std::string_view stream);

// Takes the next pair of braces off the stream.
DefNode defreader_ParseBlock(std::string_view name, std::string_view& stream);

DefKey defreader_ParseValues(std::string_view keyText, std::string_view valuesText);
DefValue defreader_MakeValue(std::string_view text);

// Without blanks in front, and without blanks and tabs behind.
std::string_view defreader_Trim(std::string_view text);
