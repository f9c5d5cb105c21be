// A banner of any bytes and kind through the agreement window's banner path
// off screen: decoded at once, shown or refused, never a crash or a leak.
// The first byte picks the kind (JPEG, GIF, PICT, BMP, or a movie kind).
#include "FuzzFixedFonts.h"
#include "FuzzReached.h"

#include "client/windows/agreement/CMyAgreementWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "tests/support/OffscreenScreen.h"

#include <cstdint>
#include <memory>

namespace {

struct World : FuzzFixedFonts { // the fixed fonts before the screen
    OffscreenScreen screen;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 2)
        return 0;
    static const Uint32 kinds[] = {FourCC("JPEG"), FourCC("GIFf"), FourCC("PICT"), FourCC("BMP "), FourCC("MooV")};
    const Uint32 kind = kinds[data[0] % 5];
    SHandle banner = UMemory::NewHandleCopy(data + 1, Int32(size - 1));
    static constexpr CPstr url = "http://a.test/"_pstr, comment = "hi"_pstr;
    {
        CMyAgreementWin window;
        const bool shown = window.SetBanner(banner, kind, url, comment);
        // Past the decoder's first checks: a picture made, or refused for its size.
        if (shown || window.WasBannerTooLarge())
            FuzzReached();
        SHandle text = UMemory::NewHandleCopy("Rules", 5);
        window.SetText(text);
    }
    UMemory::DisposeHandle(banner);
    return 0;
}
