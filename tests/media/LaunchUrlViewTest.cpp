// The view that carries a link: stored texts and the tooltip, which
// releases open the link, which links reach the desktop.
#include "ViewOwner.h"

#include "framework/media/CLaunchUrlView.h"
#include "framework/ui/UWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace picturetest;

namespace {

std::string Text(CPstr p)
{
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string("<none>");
}

// A length-prefixed copy of s for the duration of a call.
struct PText {
    explicit PText(const std::string& s) : bytes(1, Uint8(s.size())) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    // The pointer is good only while this object lives and its bytes are unchanged.
    CPstr get() const { return bytes.data(); }
    std::vector<Uint8> bytes;
};

std::string Url(const CLaunchUrlView& v)
{
    // The string is built from the returned count, not from a terminator. 300 bytes are more than
    // a text with a one-byte length can fill.
    char buf[300];
    return std::string(buf, v.GetURL(buf, sizeof buf));
}

std::string Comment(const CLaunchUrlView& v)
{
    char buf[300];
    return std::string(buf, v.GetComment(buf, sizeof buf));
}

// Counts the launches its clicks ask for instead of opening a browser.
struct CountingLinkView : CLaunchUrlView {
    using CLaunchUrlView::CLaunchUrlView;
    // Stands in for the real launch, so the count rises only when MouseUp decides to open the
    // link.
    bool LaunchURL() override
    {
        ++launches;
        return true;
    }
    int launches = 0;
};

} // namespace

TEST(LaunchUrlView, SetUrlKeepsWhatANullOrEmptyTextLeaves)
{
    SViewOwner owner;
    CLaunchUrlView view(&owner, {0, 0, 10, 10});
    EXPECT_EQ(Url(view), "");
    EXPECT_EQ(view.GetTooltipText(), nullptr);

    const PText url("http://example.com/a"), comment("Our banner"), empty("");
    view.SetURL(url.get(), nullptr);
    EXPECT_EQ(Url(view), "http://example.com/a");
    EXPECT_EQ(Text(view.GetTooltipText()), "http://example.com/a") << "no comment: the URL";

    view.SetURL(nullptr, comment.get());
    EXPECT_EQ(Url(view), "http://example.com/a");
    EXPECT_EQ(Comment(view), "Our banner");
    EXPECT_EQ(Text(view.GetTooltipText()), "Our banner");

    // Here the stored texts and the tooltip part ways: the URL and the comment stay as they were,
    // but the tooltip goes.
    view.SetURL(empty.get(), empty.get());
    EXPECT_EQ(Url(view), "http://example.com/a");
    EXPECT_EQ(Comment(view), "Our banner");
    EXPECT_EQ(view.GetTooltipText(), nullptr) << "two empty texts remove the tooltip";
    EXPECT_EQ(view.GetAlternateTooltipText(), nullptr);

    char four[4];
    // A buffer that is too small gets the first bytes that fit, all four of them text. With a null
    // buffer the count is 0, whatever size is given.
    EXPECT_EQ(view.GetURL(four, 4), 4u);
    EXPECT_EQ(std::string(four, 4), "http");
    EXPECT_EQ(view.GetURL(nullptr, 4), 0u);
}

TEST(LaunchUrlView, OnlyAPrimaryReleaseInsideOpensTheLink)
{
    struct Case {
        Uint16 button;
        Int32 x, y;
        int launches;
    } cases[] = {
        {kMouseButtonPrimary, 10, 20, 1},   {kMouseButtonPrimary, 29, 39, 1},
        {kMouseButtonPrimary, 30, 25, 0},   {kMouseButtonPrimary, 15, 40, 0}, // right and bottom edges
        {kMouseButtonPrimary, 9, 25, 0},    {kMouseButtonSecondary, 15, 25, 0},
    };
    SViewOwner owner;
    for (const Case& c : cases) {
        // A new view for each case starts the count at 0. No press is sent first: the release
        // alone decides.
        CountingLinkView view(&owner, {10, 20, 30, 40});
        SMouseEvent e;
        e.button = c.button;
        e.x = c.x;
        e.y = c.y;
        view.MouseUp(e);
        EXPECT_EQ(view.launches, c.launches) << "button " << c.button << " at " << c.x << "," << c.y;
    }
}

TEST(LaunchUrlView, OnlyWebAndMailLinksReachTheDesktop)
{
    SViewOwner owner;
    CLaunchUrlView view(&owner, {0, 0, 10, 10});
    EXPECT_FALSE(view.LaunchURL()) << "no URL";
    // These go through the real LaunchURL, where an accepted link would go on to the desktop. The
    // last one has a web scheme and is refused all the same, for the space in it.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-version", "/usr/bin/xterm",
                            "http://a b"}) {
        CLaunchUrlView v(&owner, {0, 0, 10, 10});
        const PText p(url);
        v.SetURL(p.get(), nullptr);
        EXPECT_FALSE(v.LaunchURL()) << url;
    }
}
