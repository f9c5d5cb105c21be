#include "tests/peer/DemoScript.h"

#include "tests/peer/DemoAccounts.h"
#include "tests/peer/DemoUsers.h"

#include "tests/support/BmpBytes.h"

namespace peer {

namespace {
// Field and transaction numbers the demo speaks; the peer keeps its own.
constexpr std::uint16_t kLogin = 107, kShowAgreement = 109, kAgreed = 121, kChatSend = 105, kChatMessage = 106;
constexpr std::uint16_t kData = 101, kVersion = 160, kServerName = 162;
constexpr std::uint16_t kUserAccess = 354, kFieldAccess = 110;
constexpr std::uint16_t kBannerData = 151, kBannerKind = 152, kBannerLink = 153;
constexpr std::uint32_t kBmp = 0x424D5020; // 'BMP '
} // namespace

std::string DemoOptions::DemoBanner()
{
    return BmpBytes(kBannerWidth, kBannerHeight, std::uint8_t(kBannerColour >> 16), std::uint8_t(kBannerColour >> 8),
                    std::uint8_t(kBannerColour));
}

void InstallDemoScript(MirolanServer& server, const DemoOptions& options)
{
    auto selves = std::make_shared<DemoSelves>(UserEntry{1, 414, 0, "guest"});
    server.OnRequest(kLogin, [options, selves](const Transaction& t) {
        selves->Take(t);
        Reply r = Reply::Ok(FieldList().AddInteger(kVersion, options.serverVersion).AddText(kServerName, options.serverName));
        const auto access = DemoAccessFor(t);
        if (access)
            r.Then(*access);
        if (options.serverVersion >= 150) {
            Message agreement;
            agreement.type = kShowAgreement;
            agreement.fields.AddText(kData, options.agreement);
            if (!options.banner.empty())
                agreement.fields.AddText(kBannerData, options.banner)
                    .AddU32(kBannerKind, kBmp)
                    .AddText(kBannerLink, options.bannerLink);
            r.Then(agreement);
        }
        if (!access) {
            // A guest gets the news rights (read and post articles, delete
            // articles, create and delete categories and bundles), so the
            // news windows' buttons work.
            Message news;
            news.type = kUserAccess;
            news.fields.Add(kFieldAccess, Bytes{0, 0, 0x0C, 0, 0x7C, 0, 0, 0});
            r.Then(news);
        }
        return r;
    });
    server.OnRequest(kAgreed, [selves](const Transaction& t) {
        selves->Take(t);
        return Reply::Ok();
    });
    // Chat comes back to the sender under its name, so one client sees its
    // own lines.
    server.OnRequest(kChatSend, [&server, selves](const Transaction& t) {
        Message line;
        line.type = kChatMessage;
        line.fields.AddText(kData, "\r " + selves->Of(t.connection).name + ":  " + t.fields.Text(kData));
        Reply r = Reply::Ignore();
        server.Send(line, long(t.connection));
        return r;
    });
}

void InstallDemoPages(HttpServer& http)
{
    http.On("/", HttpResponse::Ok("<html><body>Mirolan test peer</body></html>").SetCookie("peer=1; Path=/"));
    http.On("/redirect", HttpResponse::Redirect("/"));
}

} // namespace peer
