/*
 * Parses block texts by cutting pieces off the front of string views, with copies made just for
 * the results. defreader_ParseStream finds the labels, defreader_ParseBlock splits the body at
 * semicolons, and defreader_ParseValues splits what follows the equals sign. Since takeUpTo and
 * skip stop at the end of the text, a missing delimiter means that the rest is taken.
 */
#include "effects/section_reader.h"

#include "core/base/strings.h"

#include <algorithm>

namespace {

constexpr std::size_t kLongestLabel = 1023;
constexpr std::size_t kLongestWord = 511;

void skip(std::string_view& text, std::size_t count)
{
    // The clamp also lets callers pass npos to drop everything.
    text.remove_prefix(std::min(count, text.size()));
}

// Takes the text up to the delimiter, or all of it, and drops the delimiter.
std::string_view takeUpTo(std::string_view& text, char delimiter)
{
    const std::string_view taken = text.substr(0, text.find(delimiter));
    skip(text, taken.size() + 1);
    return taken;
}

bool startsWord(char c)
{
    const char letter = str_LowerChar(c);
    return (letter >= 'a' && letter <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '+';
}

// False when no word is left.
bool skipToWord(std::string_view& text)
{
    text = {std::ranges::find_if(text, startsWord), text.end()};
    return !text.empty();
}

DefKey parseStatement(std::string_view statement)
{
    const std::string_view keyText = takeUpTo(statement, '=').substr(0, kLongestWord);
    skip(statement, 1);
    // Values end with the line. In "a= 1\nb= 2;" the missing semicolon makes one statement, which
    // gives a = 1 and drops b.
    return defreader_ParseValues(keyText, statement.substr(0, statement.find_first_of("\r\n")));
}

} // namespace

DefFile defreader_ParseStream(std::string_view stream)
{
    DefFile file;
    while (stream.find('[') != stream.npos) {
        takeUpTo(stream, '[');
        const std::string_view name = takeUpTo(stream, ']').substr(0, kLongestLabel);
        skip(stream, 1);
        file.blocks.push_back(defreader_ParseBlock(name, stream));
    }
    return file;
}

DefNode defreader_ParseBlock(std::string_view name, std::string_view& stream)
{
    DefNode node;
    node.name = defreader_Trim(name);
    takeUpTo(stream, '{');
    // Quotes do not protect a closing brace here, nor a semicolon below.
    std::string_view body = takeUpTo(stream, '}');
    while (skipToWord(body)) {
        DefKey key = parseStatement(takeUpTo(body, ';'));
        node.keys.try_emplace(key.name, std::move(key));
    }
    return node;
}

DefKey defreader_ParseValues(std::string_view keyText, std::string_view valuesText)
{
    DefKey key;
    key.name = defreader_Trim(keyText);
    // Each round takes the plain values before a quote and then the quoted text, whose quotes are
    // kept and whose commas do not split it. Empty quotes add no value.
    do {
        std::string_view plain = takeUpTo(valuesText, '"');
        while (skipToWord(plain))
            key.values.push_back(defreader_MakeValue(defreader_Trim(takeUpTo(plain, ',').substr(0, kLongestWord))));
        if (const std::string_view quoted = takeUpTo(valuesText, '"'); !quoted.empty())
            key.values.push_back(defreader_MakeValue('"' + std::string(quoted) + '"'));
    } while (skipToWord(valuesText));
    return key;
}

DefValue defreader_MakeValue(std::string_view text)
{
    return {std::string(text), str_ToInt(text), float(str_ToFloat(text))};
}

std::string_view defreader_Trim(std::string_view text)
{
    // Text of blanks alone becomes empty: nothing is found, so skip drops it all, and npos + 1
    // below wraps to 0.
    skip(text, text.find_first_not_of(' '));
    return text.substr(0, text.find_last_not_of(" \t") + 1);
}
