// The facade's services that need no connection: ports, URLs, words, proxies.
#include "framework/net/UTransport.h"

#include "tests/net/TransportTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using transport_test::FailsWith;

namespace {

Uint32 Port(const std::string& text)
{
    return UTransport::ParsePort(kAddressTypeText, text.data(), Uint32(text.size()));
}

} // namespace

TEST(UTransportServices, ParsePortTakesDigitsAfterTheLastColon)
{
    struct Row { const char* text; Uint32 port; };
    const Row rows[] = {
        {"host:5500", 5500}, {"host", 0}, {":80", 0}, {"a:b:21", 21}, {"", 0}, {"h:1", 1}, {"h:65535", 65535},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Port(r.text), r.port) << r.text;
}

TEST(UTransportServices, ParsePortRefusesWhatIsNotAPort)
{
    for (const char* text : {"host:", "host:abc", "host:12a", "host:0", "host:65536", "host:123456", "host:-1", "host: 80"})
        EXPECT_TRUE(FailsWith([&] { Port(text); }, kErrorClassNetwork, kErrorHostNotFound)) << text;
}

TEST(UTransportServices, FindURLHost)
{
    struct Row { const char* text; bool found; const char* host; };
    const Row rows[] = {
        {"scheme://name/dir", true, "name"},
        {"C:\\dir\\file", false, ""},
        {"x:a", false, ""},
        {"x:ab", true, "ab"},
        {"mirolan://host:5500", true, "host:5500"},
        {"http:/one/two", true, "one"},
        {"no colon here", false, ""},
    };
    for (const Row& r : rows) {
        Uint32 offset = 99, length = 99;
        std::string text = r.text;
        EXPECT_EQ(UTransport::FindURLHost(text.data(), Uint32(text.size()), offset, length), r.found) << r.text;
        if (r.found) {
            EXPECT_EQ(text.substr(offset, length), r.host) << r.text;
        }
    }
}

TEST(UTransportServices, SplitURL)
{
    struct Row { const char* text; const char* user; const char* password; const char* host; const char* path; };
    const Row rows[] = {
        {"mirolan://guest:secret@server.example:5500/files/a", "guest", "secret", "server.example:5500", "files/a"},
        {"mirolan://server.example/files", "", "", "server.example", "files"},
        {"mirolan://server.example", "", "", "server.example", ""},
        {"mirolan://joe@server/", "joe", "", "server", ""},
    };
    for (const Row& r : rows) {
        std::string t = r.text;
        Uint32 uo, ul, po, pl, ho, hl, ao, al;
        ASSERT_TRUE(UTransport::SplitURL(t.data(), Uint32(t.size()), uo, ul, po, pl, ho, hl, ao, al)) << r.text;
        EXPECT_EQ(t.substr(uo, ul), r.user) << r.text;
        EXPECT_EQ(t.substr(po, pl), r.password) << r.text;
        EXPECT_EQ(t.substr(ho, hl), r.host) << r.text;
        EXPECT_EQ(al ? t.substr(ao, al) : std::string(), r.path) << r.text;
    }
    Uint32 o[8];
    EXPECT_FALSE(UTransport::SplitURL("C:\\x", 4, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]));
}

TEST(UTransportServices, CopyFirstWord)
{
    char out[255];
    std::string text = "  server.example:5500 and more";
    Uint32 n = UTransport::CopyFirstWord(kAddressTypeText, text.data(), Uint32(text.size()), out, sizeof out);
    EXPECT_EQ(std::string(out, n), "server.example:5500");
    text = "ab\x01" "cd rest";
    n = UTransport::CopyFirstWord(kAddressTypeText, text.data(), Uint32(text.size()), out, sizeof out);
    EXPECT_EQ(std::string(out, n), "abxcd");
    n = UTransport::CopyFirstWord(kAddressTypeText, text.data(), Uint32(text.size()), out, 2);
    EXPECT_EQ(std::string(out, n), "ab");
}

TEST(UTransportServices, ProxyBypassMatchesHostOrDomainNotPrefix)
{
    struct Row { const char* list; const char* host; bool bypassed; };
    const Row rows[] = {
        {"intranet", "intranet", true},
        {"intranet", "intranet2", false},          // a prefix is not enough
        {"intranet", "www.intranet", true},         // a name inside the domain
        {"intranet", "evilintranet", false},
        {"example.com", "EXAMPLE.com", true},
        {".example.com", "www.example.com", true},
        {".example.com", "example.com", true},
        {"*.example.com", "a.b.example.com", true},
        {"example.com", "example.com.evil.net", false},
        {"a.org, b.org;c.org", "x.b.org", true},
        {"localhost,127.0.0.1", "127.0.0.1:5500", true}, // the host's port does not count
        {"10.0.0.1", "10.0.0.10", false},
        {"*", "anything", true},
        {"", "host", false},
        {"host:8080", "host", true},
        {"example.com.", "www.example.com", true},
    };
    for (const Row& r : rows) {
        std::string list = r.list, host = r.host;
        EXPECT_EQ(UTransport::IsProxyBypassed(list.data(), Uint32(list.size()), host.data(), Uint32(host.size())), r.bypassed)
            << "'" << r.list << "' vs '" << r.host << "'";
    }
}

TEST(UTransportServices, SystemProxyComesFromTheEnvironment)
{
    setenv("http_proxy", "http://user:pw@p1:8080/", 1);
    setenv("ftp_proxy", "p2:21", 1);
    unsetenv("https_proxy");
    unsetenv("HTTPS_PROXY");
    setenv("no_proxy", "intranet,.corp.example", 1);
    char buffer[64];
    auto proxy = [&](Uint32 kind, const char* host) {
        Uint32 n = UTransport::GetSystemProxy(kind, buffer, sizeof buffer, host, host ? Uint32(std::strlen(host)) : 0);
        return std::string(buffer, n);
    };
    EXPECT_EQ(proxy(1, nullptr), "p1:8080");
    EXPECT_EQ(proxy(2, nullptr), "");
    EXPECT_EQ(proxy(3, nullptr), "p2:21");
    EXPECT_EQ(proxy(6, nullptr), "");
    EXPECT_EQ(proxy(1, "intranet2"), "p1:8080");
    EXPECT_EQ(proxy(1, "intranet"), "");
    EXPECT_EQ(proxy(1, "srv.corp.example"), "");
    EXPECT_EQ(UTransport::GetSystemProxy(1, buffer, 3, nullptr, 0), 3u); // cut at the capacity
    unsetenv("http_proxy");
    unsetenv("ftp_proxy");
    unsetenv("no_proxy");
    EXPECT_EQ(proxy(1, nullptr), "");
}

TEST(UTransportServices, OnlyWebAndMailLinksAreLaunchable)
{
    struct Row { const char* url; bool ok; };
    const Row rows[] = {
        {"http://example.com/a", true},
        {"HTTPS://example.com", true},
        {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"file:///C|/dir/a.txt", false},
        {"mirolan://server", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"http://", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(UTransport::IsLaunchableURL(r.url, Uint32(std::strlen(r.url))), r.ok) << r.url;
    Uint32 start = 0, end = 0;
    EXPECT_FALSE(UTransport::LaunchURL("http://x", 8, &start, &end)); // an empty range opens nothing
    start = 4;
    end = 100;
    EXPECT_FALSE(UTransport::LaunchURL("http://x", 8, &start, &end)); // outside the text
}

TEST(UTransportServices, AddressesAreBuiltFieldByField)
{
    STransportAddress a;
    EXPECT_EQ(UTransport::MakeAddress(a, "host:1", 6, 0), 11u);
    EXPECT_EQ(a.type, kAddressTypeText);
    EXPECT_EQ(a.host.length, 6);
    EXPECT_EQ(transport_test::LoopbackAddress(a, 80), 12u);
    EXPECT_EQ(reinterpret_cast<const Uint8*>(&a.ipv4)[0], 127);
}
