/*
 * Draws a two-band picture, serves it over HTTP and announces its address to a client that has
 * agreed. The announcement is hung on the existing handler for 121, which is wrapped and not
 * replaced.
 */
#include "tests/peer/DemoServerBanner.h"

#include "tests/support/BmpBytes.h"

namespace peer {

namespace {
constexpr std::uint16_t kAgreed = 121, kServerBanner = 122, kBannerKind = 152, kBannerUrl = 153;
constexpr std::uint32_t kUrlKind = 0x55524C20; // 'URL '
} // namespace

std::string DemoServerBannerPicture()
{
    // Bottom-up rows: the lighter band is written first.
    std::string lower = BmpBytes(kServerBannerWidth, kServerBannerHeight / 2, 0xF0, 0xD0, 0x80);
    std::string upper = BmpBytes(kServerBannerWidth, kServerBannerHeight / 2, std::uint8_t(kServerBannerColour >> 16),
                                 std::uint8_t(kServerBannerColour >> 8), std::uint8_t(kServerBannerColour));
    // Supplies the header for the full height of 60; its pixels are then overwritten by two bands
    // of 30 rows each, whose own headers are left out.
    std::string whole = BmpBytes(kServerBannerWidth, kServerBannerHeight);
    const std::size_t header = 54, half = lower.size() - header;
    whole.replace(header, half, lower, header, half);
    whole.replace(header + half, half, upper, header, half);
    return whole;
}

void InstallDemoServerBanner(MirolanServer& server, HttpServer& http)
{
    http.On("/server-banner.bmp", HttpResponse::Ok(DemoServerBannerPicture(), "image/bmp"));
    const std::string url = "http://127.0.0.1:" + std::to_string(http.Port()) + "/server-banner.bmp";
    // After whatever the agreed answer sends already (rights, a greeting).
    MirolanServer::Handler agreed = server.HandlerOf(kAgreed);
    // The earlier handler was fetched before this registration takes its place, and is called from
    // inside it, so its rights and greeting still go out.
    server.OnRequest(kAgreed, [url, agreed](const Transaction& t) {
        Message banner;
        banner.type = kServerBanner;
        banner.fields.AddU32(kBannerKind, kUrlKind).AddText(kBannerUrl, url);
        Reply r = agreed ? agreed(t) : Reply::Ok();
        // An answer that is ignored or reports an error gets no banner.
        if (r.action == Reply::Action::Send && r.message.error == 0)
            r.Then(banner);
        return r;
    });
}

} // namespace peer
