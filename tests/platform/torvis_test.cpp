/*
 * Checks the page parser alone on a string of markup, then the whole viewer through its address,
 * title, cookie and key calls. The viewer is driven by free functions without a handle, so its
 * state outlasts single calls, and both viewer tests write their pages first and then start with
 * torvis_InitEx2.
 */
#include "platform/files.h"
#include "platform/torvis/page.h"
#include "platform/torvis/torvis.h"
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

void press(int key)
{
    torvis_OnKeyDown(key);
    torvis_OnKeyUp(key);
}

TEST(TorvisPage, KeepsWordsAndLinksAndPassesOverTheRest)
{
    const torvis::Page page = torvis::parsePage("<TITLE>a &amp; b</TITLE><script>x()</script><!-- <p>no -->"
                                                "one <A class=k HREF = 'n.htm'>two</a>,<br>three<b unfinished='");
    EXPECT_EQ(page.title, "a & b");
    EXPECT_EQ(page.links, std::vector<std::string>{"n.htm"});
    // The words are "one", "two", "," and "three". The comma touches the link's text, so its gap
    // is None, and the br gives "three" a Line gap.
    ASSERT_EQ(page.words.size(), 4u);
    EXPECT_EQ(page.words[1].link, 0);
    EXPECT_EQ(page.words[2].gap, torvis::Gap::None);
    EXPECT_EQ(page.words[2].link, torvis::kNoLink);
    EXPECT_EQ(page.words[3].gap, torvis::Gap::Line);
}

TEST(Torvis, OpensOnlySmallPagesOfTheCurrentFolder)
{
    platform::makeFolder("inner");
    for (const char* name : {"page.htm", "inner/page.htm", "zql.cfg"})
        platform::replaceTextFile(name, "<title>read</title>");
    platform::replaceTextFile("large.htm", "<title>read</title>" + std::string(kTorvisLargestPage, ' '));
    ASSERT_TRUE(torvis_InitEx2(200, 100, 4));

    torvis_OpenURL("file://PAGE.htm");
    EXPECT_EQ(torvis_GetTitle(), "read");
    for (const char* address : {"inner/page.htm", "inner\\..\\page.htm", "zql.cfg", "large.htm", "http://h/page.htm"}) {
        torvis_OpenURL(address);
        EXPECT_EQ(torvis_GetTitle(), "") << address;
    }
}

TEST(Torvis, KeysFollowALinkAndCookiesOutlastTheirPage)
{
    platform::replaceTextFile("a.htm", "<title>a</title><a href=none.htm>x</a> <a href=b.htm>y</a>");
    platform::replaceTextFile("b.htm", "<meta http-equiv=Set-Cookie content='CHAR=Wren; path=/'>"
                                       "<meta http-equiv=set-cookie content='PUB1=x'>");
    ASSERT_TRUE(torvis_InitEx2(200, 100, 4));
    torvis_OpenURL("a.htm");
    // The first Tab reaches none.htm and the second b.htm; Enter opens b.htm, which sets the
    // cookies, and Backspace returns to a.htm.
    for (int key : {VirtualKey::Tab, VirtualKey::Tab, VirtualKey::Enter, VirtualKey::Backspace})
        press(key);

    EXPECT_EQ(torvis_GetTitle(), "a");
    EXPECT_EQ(torvis_GetCookieValue("CHAR"), "Wren");
    std::array<std::byte, 7> buffer;
    // "PUB1=x" has six characters and one more is counted, which just fills the buffer.
    // "CHAR=Wren" has nine, so nothing is given.
    EXPECT_EQ(torvis_GetCookieBufferData("PUB*", buffer), 7);
    EXPECT_EQ(torvis_GetCookieBufferData("CHAR", buffer), 0);
}

} // namespace
