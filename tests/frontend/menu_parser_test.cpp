/*
 * Runs short menu texts through mn2_Parse and compares what comes back with an expected string.
 * Blocks arrive through a callback and complaints through menu_TraceHook, and both append to one
 * string in the order they happen, so a case also shows which blocks were delivered before an
 * error.
 */
#include "frontend/mnulib/block_parser.h"
#include "frontend/mnulib/trace.h"

#include <gtest/gtest.h>

namespace {

// What the parser made of a text: its blocks, and then its complaint, if any.
std::string parsed(std::string_view text)
{
    // Static, so that the lambdas reach it without a capture; it must be cleared for each text.
    static std::string story;
    story.clear();
    menu_TraceHook = [](std::string_view message) {
        if (message.find("MN2") == std::string_view::npos)
            story += str_Format("!%s", message.substr(0, message.size() - 1));
    };
    const bool ok = mn2_Parse(text, [](const MnuBlock& block) {
        story += str_Format("%s:%s", block.kind, block.name.value_or("-"));
        for (const MnuEntry& entry : block.entries)
            story += str_Format("[%s|%s]", entry.key, entry.value);
        return block.kind != "HALT";
    });
    menu_TraceHook = nullptr;
    return ok ? story : story + " FAILED";
}

TEST(MenuParser, ReadsBlocksAndNamesItsErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BUTTON a { X=10; Y 20\r\n}", "BUTTON:a[X|10][Y|20]"},
        {"A{X=1;} B { } C \"c d\"{}", "A:A[X|1]B:-C:c d"},
        {"A a { S= \"x; y={}\" ; F=LEFT TEXT_ENTRY; }", "A:a[S|x; y={}][F|LEFT]"},
        {"A a { X=;Y=\n Z;7; }", "A:a[X|][Y|][Z|7]"},
        {"// one\nA a { X=1;// two\n} // no line end", "A:a[X|1]"},
        {"A a {} B b { X=1;", "A:a!Unexpected end of file at line 1"},
        {"//\n\nA a { X = 10; }", "!Expected ';' got '=' at line 3 FAILED"},
        {"A a b {}", "!Expected '{' got ' ' at line 1 FAILED"},
        {"A a { U=\"http://x\";\n\n}", "!Unexpected new line in quoted string at line 3 FAILED"},
        {"A a { \"X\"=1; }", "!Illegal quote at line 1 FAILED"},
        {"A a { _X=1; }", "!Illegal character '_' at line 1 FAILED"},
        {"A a { ; }", "!Illegal character ';' at line 1 FAILED"},
        {"}", "!Illegal character '}' at line 1 FAILED"},
        {"HALT h {} A a {}", "HALT:h!Client halted parsing at line 1 FAILED"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parsed(text), expected) << text;
}

} // namespace
