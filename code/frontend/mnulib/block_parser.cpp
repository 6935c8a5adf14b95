/*
 * Splits menu description text into blocks in one pass, character by character. Words are kept as
 * positions in the source, and the delimiter or whitespace that ends one goes to the handler of
 * the current state, which stores the word and picks the next state. A closing brace hands the
 * finished block to the client. A handler that answers false ends the parse, with the line already
 * noted.
 */
#include "frontend/mnulib/block_parser.h"

#include "frontend/mnulib/trace.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDelimiter(char c)
{
    return c == '=' || c == ';' || c == '{' || c == '}';
}

class BlockParser {
public:
    BlockParser(std::string_view source, MnuClient blockClient, int* stopLine)
        : text(source), client(blockClient), stoppedAt(stopLine)
    {
    }

    bool run()
    {
        menu_Trace("Starting MN2 Parse\n");
        for (; position < text.size(); ++position)
            if (!take(text[position]))
                return false;
        if (state != State::BlockKind) {
            menu_Trace("Unexpected end of file at line %d\n", line);
            noteStop();
        }
        menu_Trace("Ending MN2 Parse\n");
        return true;
    }

private:
    enum class State { BlockKind, BlockName, OpenBrace, Key, Value };

    static constexpr std::size_t kNowhere = std::string_view::npos;

    bool take(char c)
    {
        if (c == '\n')
            ++line;
        if (text.substr(position).starts_with("//"))
            return skipComment();
        if (c == '"')
            return takeQuote();
        if (inQuotes)
            return c != '\n' || fail("Unexpected new line in quoted string at line %d\n");
        if (!isSpace(c) && !isDelimiter(c)) {
            if (!hasWord())
                wordStart = position;
            return true;
        }
        // Whitespace with no word before it means nothing, except that a line end completes an
        // entry without a value, such as KEY= alone on its line.
        if (!hasWord() && !isDelimiter(c) && !(c == '\n' && state == State::Value))
            return true;
        endWord();
        return advance(c);
    }

    // A comment takes its line end with it, and starts even inside quotes.
    bool skipComment()
    {
        if (!inQuotes)
            endWord();
        // Stops on the line end, which the loop in run then steps over, so the line is counted
        // here. An entry before a comment needs its semicolon, as it does not meet the line end.
        position = std::min(text.find('\n', position), text.size());
        ++line;
        return true;
    }

    // An opening quote starts the word afresh, one past the quote. For "" start and end are equal,
    // which still counts as a word and stores an empty one.
    bool takeQuote()
    {
        if (state != State::BlockName && state != State::Value)
            return fail("Illegal quote at line %d\n");
        inQuotes = !inQuotes;
        if (inQuotes) {
            wordStart = position + 1;
            wordEnd = kNowhere;
        } else {
            endWord();
        }
        return true;
    }

    bool advance(char c)
    {
        switch (state) {
        case State::BlockKind: return endKind(c);
        case State::BlockName: return endName(c);
        case State::OpenBrace: return c == '{' ? enter(State::Key) : fail("Expected '{' got '%c' at line %d\n", c);
        case State::Key: return c == '}' ? endBlock() : endKey(c);
        case State::Value: return endValue(c);
        }
        return false;
    }

    bool endKind(char c)
    {
        if (!hasWord())
            return fail("Illegal character '%c' at line %d\n", c);
        block.kind = word();
        if (c != '{')
            return enter(State::BlockName);
        // MENU{ names the block after its kind, whereas MENU { leaves it without a name, because
        // the space has already moved the state on to BlockName.
        block.name = word();
        return enter(State::Key);
    }

    bool endName(char c)
    {
        if (c != '{' && !isSpace(c))
            return fail("Expected '{' got '%c' at line %d\n", c);
        if (hasWord())
            block.name = word();
        return enter(c == '{' ? State::Key : State::OpenBrace);
    }

    bool endKey(char c)
    {
        // Without a word the delimiter itself is tested, and fails as it is not alphanumeric. The
        // cast is needed because isalnum is undefined for most negative values.
        const char first = hasWord() ? word().front() : c;
        if (!std::isalnum(static_cast<unsigned char>(first)))
            return fail("Illegal character '%c' at line %d\n", first);
        if (block.entries.size() == kMaxMnuEntries)
            return fail("Too many entries at line %d\n");
        // Whitespace ends a key as '=' does, so KEY value; gives the same entry as KEY=value; and
        // endValue fills in the value.
        block.entries.push_back({word(), {}});
        return enter(State::Value);
    }

    // Spaces after a finished value are passed over until a semicolon or a line end stores it. The
    // delimiters '=', '{' and '}' are refused here.
    bool endValue(char c)
    {
        if (c != ';' && c != '\n')
            return isSpace(c) || fail("Expected ';' got '%c' at line %d\n", c);
        if (hasWord())
            block.entries.back().value = word();
        return enter(State::Key);
    }

    bool endBlock()
    {
        // The exchange leaves an empty block behind, so no name or entry carries over into the
        // next one.
        return client(std::exchange(block, {})) ? enter(State::BlockKind) : fail("Client halted parsing at line %d\n");
    }

    bool enter(State next)
    {
        state = next;
        wordStart = wordEnd = kNowhere;
        return true;
    }

    // The line is passed last, so each format has to end with a %d for it.
    template <typename... Arguments>
    bool fail(std::string_view format, const Arguments&... arguments) const
    {
        menu_Trace(format, arguments..., line);
        noteStop();
        return false;
    }

    void noteStop() const
    {
        if (stoppedAt)
            *stoppedAt = line;
    }

    bool hasWord() const { return wordStart != kNowhere; }
    // Call it after hasWord: with no word started, substr would throw.
    std::string_view word() const { return text.substr(wordStart, wordEnd - wordStart); }

    // Keeps the first end. In KEY=one two; the space ends one, and two moves neither the start nor
    // the end, so the value is one.
    void endWord()
    {
        if (hasWord() && wordEnd == kNowhere)
            wordEnd = position;
    }

    std::string_view text;
    MnuClient client;
    int* stoppedAt;
    MnuBlock block;
    State state = State::BlockKind;
    std::size_t position = 0;
    std::size_t wordStart = kNowhere;
    std::size_t wordEnd = kNowhere;
    bool inQuotes = false;
    int line = 1;
};

} // namespace

bool mn2_Parse(std::string_view text, MnuClient client, int* stopLine)
{
    return BlockParser(text, client, stopLine).run();
}
