/*
 * Feeds command lines to UOpenRequest::Next and sorts what comes out. Files are returned as
 * references and URLs go to a callback, while a position passed by reference carries the progress
 * from one call to the next. ReadAll repeats the call until the line is used up, and the last test
 * checks single steps.
 */
#include "FileTestSupport.h"

#include "framework/base/UOpenRequest.h"

namespace {

struct Collected {
    std::vector<std::string> urls;
    std::vector<std::string> files;
};

void CollectURL(const void* url, Uint32 length, void* context)
{
    // The text comes with a length, and emplace_back copies it into the string.
    static_cast<Collected*>(context)->urls.emplace_back(static_cast<const char*>(url), length);
}

Collected ReadAll(const std::string& line)
{
    Collected c;
    Uint32 pos = 0;
    // Bounds the loop should the position stop advancing; the check of pos below then fails and
    // the test does not hang.
    int guard = 0;
    while (pos < line.size() && guard++ < 100) {
        StFileRef ref(UOpenRequest::Next(line.data(), Uint32(line.size()), pos, CollectURL, &c));
        // Null is no end mark here, since a call may have delivered just URLs.
        if (ref.Get())
            c.files.push_back(RefPath(ref.Get()));
    }
    EXPECT_EQ(pos, line.size());
    return c;
}

TEST(OpenRequest, CommandLinesGiveFilesAndURLs)
{
    // Blanks divide the line only when it contains a colon. A file URL becomes a decoded path if
    // its host is empty or localhost; with another host it stays a URL.
    struct Case {
        std::string line;
        std::vector<std::string> files;
        std::vector<std::string> urls;
    } cases[] = {
        {"/home/me/My Bookmarks/server.mbm", {"/home/me/My Bookmarks/server.mbm"}, {}},
        {"\"/home/me/My Bookmarks/server.mbm\"", {"/home/me/My Bookmarks/server.mbm"}, {}},
        {"mirolan://chat.example.org:5500/", {}, {"mirolan://chat.example.org:5500/"}},
        {"mirolan://host", {}, {"mirolan://host"}},
        {"a.mbm b.mbm c.mbm", {"a.mbm b.mbm c.mbm"}, {}},   // no colon: one item, blanks kept
        {"x:/one.mbm y:/two.mbm", {}, {"x:/one.mbm", "y:/two.mbm"}},
        {"/a:b.mbm /c:d.mbm", {"/a:b.mbm", "/c:d.mbm"}, {}},
        {"mirolan://h:1/ /tmp/f.mbm", {"/tmp/f.mbm"}, {"mirolan://h:1/"}},
        {"file:///home/me/My%20Server.mbm", {"/home/me/My Server.mbm"}, {}},
        {"file://localhost/tmp/a.mbm", {"/tmp/a.mbm"}, {}},
        {"file://otherhost/tmp/a.mbm", {}, {"file://otherhost/tmp/a.mbm"}},
        {"ab:cd ef:gh  ij:kl", {}, {"ab:cd", "ef:gh", "ij:kl"}},
        {"a:b c:d", {"a:b", "c:d"}, {}},   // one byte after the colon: no URL
        {"", {}, {}},
        {"\"", {}, {}},
        {"x:\\drive\\path", {"x:\\drive\\path"}, {}},
        {"9p:host", {"9p:host"}, {}},   // a scheme begins with a letter
    };
    for (const Case& c : cases) {
        Collected got = ReadAll(c.line);
        EXPECT_EQ(got.files, c.files) << c.line;
        EXPECT_EQ(got.urls, c.urls) << c.line;
    }
}

TEST(OpenRequest, EachCallGivesTheNextFile)
{
    std::string line = "/a:1 /b:2 /c:3";
    Uint32 pos = 0;
    Collected c;
    for (const char* expected : {"/a:1", "/b:2", "/c:3"}) {
        StFileRef ref(UOpenRequest::Next(line.data(), Uint32(line.size()), pos, CollectURL, &c));
        ASSERT_TRUE(ref.Get());
        EXPECT_EQ(RefPath(ref.Get()), expected);
    }
    EXPECT_EQ(pos, line.size());
    // At the end of the line the result is null, and repeating the call is allowed.
    EXPECT_EQ(UOpenRequest::Next(line.data(), Uint32(line.size()), pos, CollectURL, &c), nullptr);
}

} // namespace
