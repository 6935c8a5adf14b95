/*
 * Turns HTML text into a Page in one pass, without building a tree. The helpers each take a piece
 * from the front of a shared view, so the view itself is the reading position. Parser alternates
 * between text and tags: tags change its state (style, link, hidden element, pending gap), and
 * each word is stored with the state at that moment. Broken markup is no error; an unfinished
 * construct simply runs to the end of the text.
 */
#include "platform/torvis/page.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace torvis {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::size_t kLongestTitle = 255;
constexpr std::size_t kLongestMetaValue = 1023;
constexpr std::string_view kBullet = "\x95";

constexpr std::pair<std::string_view, char> kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", '\xA0'},
};

// Both take from the front of the text. The delimiter stays.
std::string_view takeUntil(std::string_view& text, std::string_view delimiters)
{
    // With no delimiter left, find_first_of gives npos and the whole rest is taken.
    const std::string_view taken = text.substr(0, text.find_first_of(delimiters));
    text.remove_prefix(taken.size());
    return taken;
}

bool skip(std::string_view& text, std::string_view characters)
{
    const std::size_t count = std::min(text.find_first_not_of(characters), text.size());
    text.remove_prefix(count);
    return count > 0;
}

// Unlike takeUntil, this also removes the end mark, or everything when the mark is missing.
void skipPast(std::string_view& text, std::string_view end)
{
    const std::size_t place = text.find(end);
    text.remove_prefix(place == text.npos ? text.size() : place + end.size());
}

// Replaced characters are not looked at again, so "&amp;lt;" becomes "&lt;" and not "<". Unknown
// entities stay as written.
std::string withoutEntities(std::string_view text)
{
    std::string plain;
    while (!text.empty()) {
        const auto entity =
            std::ranges::find_if(kEntities, [text](const auto& e) { return text.starts_with(e.first); });
        const bool found = entity != std::end(kEntities);
        plain += found ? entity->second : text.front();
        text.remove_prefix(found ? entity->first.size() : 1);
    }
    return plain;
}

struct Tag {
    std::string name; // Lower case, like the attributes' names.
    bool closing = false;
    std::map<std::string, std::string> attributes;
};

// A quoted value may hold blanks and '>', and ends only at the same kind of quote. An unquoted one
// may hold '/', as paths do.
std::string_view takeAttributeValue(std::string_view& html)
{
    if (!html.starts_with('"') && !html.starts_with('\''))
        return takeUntil(html, " \t\r\n>");
    const std::string_view quote = html.substr(0, 1);
    html.remove_prefix(1);
    const std::string_view value = takeUntil(html, quote);
    skipPast(html, quote);
    return value;
}

// From just after its '<'.
Tag takeTag(std::string_view& html)
{
    Tag tag;
    tag.closing = skip(html, "/");
    tag.name = lowerCase(takeUntil(html, " \t\r\n/>"));
    // Each round takes a name or an '=', so the loop advances on any input. Slashes between
    // attributes are skipped, which also deals with "<br/>".
    for (skip(html, " \t\r\n/"); !html.empty() && !html.starts_with('>'); skip(html, " \t\r\n/")) {
        // An attribute without '=' is still entered, with an empty value.
        std::string& value = tag.attributes[lowerCase(takeUntil(html, " \t\r\n=>"))];
        skip(html, kBlanks);
        if (skip(html, "=")) {
            skip(html, kBlanks);
            value = withoutEntities(takeAttributeValue(html));
        }
    }
    skipPast(html, ">");
    return tag;
}

void takeColour(std::string_view text, std::uint32_t& colour)
{
    // "#00FF80" gives 0x00FF80. Text of another length, such as the empty value of a missing
    // attribute, leaves the default colour in place.
    if (text.size() == 7 && text.front() == '#')
        std::from_chars(text.data() + 1, text.data() + text.size(), colour, 16);
}

// Good for one page, as parse moves the page out and the state is not reset.
class Parser {
public:
    Page parse(std::string_view html)
    {
        while (!html.empty()) {
            addText(takeUntil(html, "<"));
            // Comments come before tags, because a '>' inside one must not end it.
            if (html.starts_with("<!--")) {
                skipPast(html, "-->");
            } else if (!html.empty()) {
                html.remove_prefix(1);
                Tag tag = takeTag(html);
                tag.closing ? close(tag.name) : open(tag);
            }
        }
        return std::move(page);
    }

private:
    void addText(std::string_view text)
    {
        // The limit counts characters after the entities are replaced.
        if (hiddenBy == "title")
            page.title = withoutEntities(text).substr(0, kLongestTitle);
        while (hiddenBy.empty() && !text.empty()) {
            if (skip(text, kBlanks))
                widenGap(Gap::Space);
            else
                addWord(withoutEntities(takeUntil(text, kBlanks)));
        }
    }

    // The word takes the pending gap and resets it. In "wo<b>rd</b>" the second part gets
    // Gap::None, which keeps the two together on the line.
    void addWord(std::string text)
    {
        const TextStyle style = heading ? TextStyle::Heading : bold ? TextStyle::Bold : TextStyle::Body;
        page.words.push_back({std::move(text), std::exchange(gap, Gap::None), style, link});
    }

    // Relies on Gap being declared from narrowest to widest. A paragraph's end, a blank and the
    // next paragraph's start merge into one Gap::Paragraph.
    void widenGap(Gap wanted) { gap = std::max(gap, wanted); }

    void takeMeta(Tag& tag)
    {
        const std::string content = tag.attributes["content"].substr(0, kLongestMetaValue);
        const std::size_t equals = content.find('=');
        if (lowerCase(tag.attributes["http-equiv"]) != "set-cookie")
            page.metaValues[lowerCase(tag.attributes["name"])] = content;
        else if (equals != content.npos)
            page.cookies[content.substr(0, equals)] =
                content.substr(equals + 1, content.find(';', equals) - equals - 1);
    }

    // For the tags that open and close alike.
    void switchStyle(const std::string& name, bool on)
    {
        if (name == "h1" || name == "h2" || name == "h3" || name == "p" || name == "ul")
            widenGap(Gap::Paragraph);
        if (name == "h1")
            heading = on;
        else if (name == "h2" || name == "h3" || name == "b" || name == "strong")
            bold = on;
    }

    void open(Tag& tag)
    {
        if (tag.name == "title" || tag.name == "script" || tag.name == "style") {
            hiddenBy = tag.name;
        } else if (tag.name == "meta") {
            takeMeta(tag);
        } else if (tag.name == "body") {
            takeColour(tag.attributes["bgcolor"], page.background);
            takeColour(tag.attributes["text"], page.textColour);
            takeColour(tag.attributes["link"], page.linkColour);
        } else if (tag.name == "a" && tag.attributes.contains("href")) {
            // The index is read before the address is added, so it is the place the address will
            // get.
            link = int(page.links.size());
            page.links.push_back(tag.attributes["href"]);
        } else if (tag.name == "br" || tag.name == "hr") {
            widenGap(tag.name == "hr" ? Gap::Rule : Gap::Line);
        } else if (tag.name == "li") {
            widenGap(Gap::Line);
            // The bullet is a word of its own: it uses up the line gap, and the item's text
            // follows after a space.
            addWord(std::string(kBullet));
            widenGap(Gap::Space);
        } else {
            switchStyle(tag.name, true);
        }
    }

    void close(const std::string& name)
    {
        // Tested first, so that the closing tag of a hidden element only makes text visible again.
        if (name == hiddenBy)
            hiddenBy.clear();
        else if (name == "a")
            link = kNoLink;
        else
            switchStyle(name, false);
    }

    Page page;
    std::string hiddenBy; // The open tag whose text is not shown.
    Gap gap = Gap::None;
    int link = kNoLink;
    bool bold = false;
    bool heading = false;
};

} // namespace

Page parsePage(std::string_view html)
{
    return Parser().parse(html);
}

// Changes ASCII letters only, whatever the locale, so tag names compare alike for every user.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    return lower;
}

} // namespace torvis
