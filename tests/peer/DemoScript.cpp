#include "tests/peer/DemoScript.h"

#include "tests/peer/DemoAccounts.h"

#include "tests/support/BmpBytes.h"

namespace peer {

namespace {
// Field and transaction numbers the demo speaks; the peer keeps its own.
constexpr std::uint16_t kLogin = 107, kShowAgreement = 109, kAgreed = 121, kChatSend = 105, kChatMessage = 106;
constexpr std::uint16_t kData = 101, kVersion = 160, kServerName = 162;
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
    server.OnRequest(kLogin, [options](const Transaction& t) {
        Reply r = Reply::Ok(FieldList().AddInteger(kVersion, options.serverVersion).AddText(kServerName, options.serverName));
        if (auto access = DemoAccessFor(t))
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
        return r;
    });
    server.OnRequest(kAgreed, Reply::Ok());
    // Chat comes back to the sender, so one client sees its own lines.
    server.OnRequest(kChatSend, [&server](const Transaction& t) {
        Message line;
        line.type = kChatMessage;
        line.fields.AddText(kData, "\r guest:  " + t.fields.Text(kData));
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
