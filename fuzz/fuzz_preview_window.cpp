// A preview window fed as its task feeds it, off screen: the first byte
// picks the kind (text, JPEG, GIF, PICT, BMP), the next four the expected
// size (big-endian, any value: above 64 MiB a picture is refused), the sixth
// the block size ((n + 1) * 16 bytes); the rest arrives in such blocks.
// Whatever comes, the window holds no more than it was told to expect.
#include "FuzzFixedFonts.h"
#include "FuzzReached.h"

#include "client/app/CMyApplication.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/media/CImageView.h"
#include "framework/net/UTransport.h"
#include "framework/views/CTextView.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/OffscreenScreen.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

struct World : FuzzFixedFonts { // the fixed fonts before the screen
    World()
    {
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
    }
    OffscreenScreen screen;
    ManualLoop loop;
    CMyApplication* app = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 6)
        return 0;
    static const Uint32 kinds[] = {FourCC("TEXT"), FourCC("JPEG"), FourCC("GIFf"), FourCC("PICT"), FourCC("BMP ")};
    const Uint32 kind = kinds[data[0] % 5];
    const Uint32 expected = Uint32(data[1]) << 24 | Uint32(data[2]) << 16 | Uint32(data[3]) << 8 | data[4];
    const std::size_t block = (std::size_t(data[5]) + 1) * 16;
    const Uint8* bytes = data + 6;
    const std::size_t count = size - 6;
    static constexpr CPstr name = "file.bin"_pstr;
    static const Uint8 key[] = {0, 1, 0, 0, 4, 'd', 'o', 'c', 's'};
    auto* window = new CMyViewFileWin(nullptr);
    try {
        window->BeginView(nullptr, key, sizeof key, name, kind, FourCC("ttxt"), expected, expected, 1, true);
        for (std::size_t at = 0; at < count; at += block) {
            const Uint32 n = Uint32(std::min(block, count - at));
            if (kind == FourCC("TEXT"))
                window->AddTextData(bytes + at, n);
            else
                window->AddImageData(bytes + at, n);
            if (window->GetReceived() > expected)
                __builtin_trap(); // more than the window was told to expect
        }
    } catch (const SError&) {
        // A refused size or a damaged picture: the error the task reports.
    }
    // Past the first checks: text shown, or a picture whose size is known.
    if ((window->GetTextView() && window->GetTextView()->GetTextLength() > 0) ||
        (window->GetPictureView() && window->GetPictureView()->GetBounds().right > 0))
        FuzzReached();
    delete window;
    world.app->hiddenWindows.Clear();
    return 0;
}
