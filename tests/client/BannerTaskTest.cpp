// Banners fetched over HTTP after the agreement (109 with field 152 'URL '),
// the page scan and link resolution, and which links are ever opened.
#include "ClientFixture.h"

#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyLaunchUrlTask.h"
#include "framework/base/UMemory.h"
#include "tests/peer/HttpServer.h"

#include <cstring>

namespace {

// The first byte is the length and the text follows it, so p must not be null and at most 255
// bytes come back.
std::string Text(CPstr p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Puts a local web server beside the client. It starts after the base SetUp and stops before the
// base TearDown, so its lifetime lies inside that of the base fixture.
struct BannerTest : ClientTest {
    peer::HttpServer http;
    std::uint16_t httpPort = 0;
    void SetUp() override
    {
        ClientTest::SetUp();
        httpPort = http.Start();
    }
    void TearDown() override
    {
        http.Stop();
        ClientTest::TearDown();
    }
    // Usable only after SetUp, because httpPort stays 0 until Start has returned the port.
    std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(httpPort) + path; }
    void SendAgreementWithBanner(const std::string& url)
    {
        server.SendUnasked(109, peer::FieldList()
                                    .AddText(101, "Be nice.")
                                    .AddU32(152, 0x55524C20) // 'URL '
                                    .AddText(153, url));
    }
    // Returns an empty string while no picture is stored, so a test can poll it from PumpUntil.
    // The locker stays in scope until the bytes have been copied into the result.
    std::string Banner()
    {
        if (!app->bannerData)
            return {};
        StHandleLocker lock(app->bannerData);
        return std::string(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(app->bannerData));
    }
};

// A banner task with no address does nothing; it serves the scan and the
// link rules directly.
struct Scanner {
    // Owned by the Scanner and deleted with it, so a Scanner must not be copied.
    CMyGetBannerTask* task;
    explicit Scanner(const std::string& pageUrl)
        : task(new CMyGetBannerTask(P("scan").data(), nullptr, 0, 0))
    {
        // The page address is the base for links. It must fit in 255 bytes, since the length byte
        // can hold no more while Copy takes the full size.
        task->currentUrl[0] = Uint8(pageUrl.size());
        UMemory::Copy(task->currentUrl + 1, pageUrl.data(), Uint32(pageUrl.size()));
    }
    ~Scanner() { delete task; }
    bool Scan(const std::string& page)
    {
        return task->ScanBannerPage(reinterpret_cast<const Uint8*>(page.data()), Uint32(page.size()));
    }
    // ResolveLink works in place: it reads the raw link from linkUrl, takes currentUrl as the base
    // and leaves its answer in linkUrl. An empty answer means the link was dropped.
    std::string Resolve(const std::string& link)
    {
        task->linkUrl[0] = Uint8(link.size());
        UMemory::Copy(task->linkUrl + 1, link.data(), Uint32(link.size()));
        task->ResolveLink();
        return Text(task->linkUrl);
    }
};

} // namespace

TEST_F(BannerTest, PictureAddressIsStoredAtOnceWithTheServerAsReferer)
{
    LogInToPeer();
    const std::string gif = "GIF89a\x01\x00\x01\x00picture";
    http.On("/banner.gif", peer::HttpResponse::Ok(gif, "image/gif"));
    SendAgreementWithBanner(Url("/banner.gif"));
    ASSERT_TRUE(PumpUntil([&] { return Banner() == gif; }));
    // Element 0 is the length byte, so both strings are empty: a bare picture brings no page to
    // open and no text.
    EXPECT_EQ(0u, app->bannerAddress[0]);
    EXPECT_EQ(0u, app->bannerLink[0]);
    // No waiting is needed, because the picture could not have been stored before its request
    // reached the server.
    auto request = http.WaitForRequest("/banner.gif", 0ms);
    ASSERT_TRUE(request);
    EXPECT_EQ("GET /banner.gif HTTP/1.1", request->requestLine);
    ASSERT_TRUE(request->Header("Referer"));
    // Position 0 means that the Referer begins with the bare server address, with no scheme before
    // it.
    EXPECT_EQ(0u, request->Header("Referer")->find("127.0.0.1"));
}

TEST_F(BannerTest, PageGivesItsPictureLinkAndTextFollowingRedirects)
{
    LogInToPeer();
    http.On("/start", peer::HttpResponse::Redirect(Url("/dir/page.html")));
    http.On("/dir/page.html",
            peer::HttpResponse::Ok("<html><A HREF=\"/go.html\"><IMG SRC=\"pic.gif\" ALT=\"Our banner\"></a></html>"));
    http.On("/dir/pic.gif", peer::HttpResponse::Redirect("/img/real.gif"));
    http.On("/img/real.gif", peer::HttpResponse::Ok("GIF89a-real", "image/gif"));
    SendAgreementWithBanner(Url("/start"));
    ASSERT_TRUE(PumpUntil([&] { return Banner() == "GIF89a-real"; }));
    // bannerAddress holds the page to open on a click, and bannerLink holds the ALT text.
    EXPECT_EQ(Url("/go.html"), Text(app->bannerAddress));
    EXPECT_EQ("Our banner", Text(app->bannerLink));
}

TEST_F(BannerTest, RefusedOrEmptyBannersStoreNothingAndEndTheTask)
{
    LogInToPeer();
    http.On("/missing.gif", peer::HttpResponse::Status(404, "gone"));
    http.On("/plain.html", peer::HttpResponse::Ok("<html>no picture here</html>"));
    for (const char* path : {"/missing.gif", "/plain.html"}) {
        SCOPED_TRACE(path);
        std::string url = Url(path);
        auto* task = new CMyGetBannerTask(P("Loading Server Banner...").data(), url.data(), Uint32(url.size()),
                                          kMsgBannerDone);
        // The listing is tested first, so the task pointer is followed only while the app still
        // lists it.
        ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }));
        EXPECT_FALSE(app->bannerData);
    }
}

TEST_F(ClientTest, BannerScanPicturesLinksAndTextsOfAPage)
{
    struct Case {
        const char* name;
        std::string page;
        bool found;
        std::string picture, link, text;
    };
    const std::string base = "http://host/dir/page.html";
    // The reach of the scan is counted in bytes. With 251 blanks after "<img", src starts 255
    // bytes from the "<" and is found; with 252 it starts at 256 and is not. A link counts only
    // when its tag directly precedes the image, and an alt only when it follows src closely: one
    // blank is near enough, 21 are too many.
    const Case cases[] = {
        {"plain", "<img src=\"a.gif\">", true, "a.gif", "", ""},
        {"capitals", "<IMG SRC=\"A.GIF\">", true, "A.GIF", "", ""},
        {"blanks around =", "<img src = \"a.gif\">", false, "", "", ""},
        {"single quotes", "<img src='a.gif'>", false, "", "", ""},
        {"no image", "<p>text</p>", false, "", "", ""},
        {"src too far", "<img" + std::string(252, ' ') + "src=\"a.gif\">", false, "", "", ""},
        {"src just in reach", "<img" + std::string(251, ' ') + "src=\"a.gif\">", true, "a.gif", "", ""},
        {"link right before", "<a href=\"x.html\"><img src=\"a.gif\">", true, "a.gif", "http://host/dir/x.html", ""},
        {"tag between", "<a href=\"x.html\"><b><img src=\"a.gif\">", true, "a.gif", "", ""},
        {"alt after", "<img src=\"a.gif\" alt=\"Hi\">", true, "a.gif", "", "Hi"},
        {"alt too far", "<img src=\"a.gif\"" + std::string(21, ' ') + "alt=\"Hi\">", true, "a.gif", "", ""},
        {"alt before src", "<img alt=\"Hi\" src=\"a.gif\">", true, "a.gif", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new task for each case keeps a link or text found earlier from leaking into the next
        // result.
        Scanner s(base);
        bool found = s.Scan(c.page);
        EXPECT_EQ(c.found, found);
        if (!found)
            continue;
        EXPECT_EQ(c.picture, Text(s.task->pictureUrl));
        EXPECT_EQ(c.link, Text(s.task->linkUrl));
        EXPECT_EQ(c.text, Text(s.task->linkText));
    }
}

TEST_F(ClientTest, BannerScanLinksAreMadeAbsoluteAgainstThePage)
{
    struct Case {
        std::string page, link, expected;
    };
    const Case cases[] = {
        {"http://h/dir/page.html", "pic.gif", "http://h/dir/pic.gif"},
        {"http://h/dir/page.html", "/top.html", "http://h/top.html"},
        {"http://h/dir/page.html", "../up.html", "http://h/up.html"},
        {"http://h/a/b/page.html", "/x", "http://h/a/x"},
        {"http://h", "x.html", "http://h/x.html"},
        {"http://h/dir/page.html", "HTTP://other/a", "HTTP://other/a"},
        {"http://h/dir/page.html", "https://secure/a", "https://secure/a"},
        {"http://h/dir/page.html", "mailto:a@b", "mailto:a@b"},
        {"http://h/dir/page.html", "mirolan://s", "mirolan://s"},
        {"http://h/dir/page.html", "http://", "http://h/dir/http://"},
        {"http://h/dir/page.html", "  a.html  tail", "http://h/dir/a.html"},
        {"ftp://h/dir/page.html", "a.html", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + " + " + c.link);
        Scanner s(c.page);
        EXPECT_EQ(c.expected, s.Resolve(c.link));
    }
}

TEST_F(ClientTest, LaunchOpensOnlyWebAddresses)
{
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"http://example.org/", true}, {"HTTPS://example.org/", true}, {"http://", false},
        {"mailto:a@b.c", false},       {"mirolan://server", false},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"-http://x", false},        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Uint32 n = Uint32(std::strlen(c.address));
        EXPECT_EQ(c.web, CMyLaunchUrlTask::IsWebAddress(c.address, n));
        if (c.web)
            continue; // opening a page would start the desktop's browser
        auto* task = new CMyLaunchUrlTask(c.address, n);
        EXPECT_FALSE(task->launched);
        // A refused address finishes the task inside its constructor, without any pumping.
        EXPECT_TRUE(task->IsFinished());
        // Indexing the map would create a blank row for an unknown task, so it is the text that
        // proves the row was added.
        EXPECT_EQ("Launching browser...", tasksWin.list.rows[task].text);
    }
}
