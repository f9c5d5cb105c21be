// Icon lists ('ICON' items, and 'PIXM' pictures of the same layout) as read
// from the data file: every member is checked and drawn, at its best size and
// by index, plain and with both transforms.
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/ui/UIcon.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    UGraphics::Init();
    static SGraphicsContext* image = UGraphics::NewImage(40, 40);
    try {
        StHandle list(UMemory::NewHandleCopy(data, Int32(size)));
        Uint32 count = 0;
        if (UIconList::ReadCount(data, Uint32(size), count) && count > 0)
            FuzzReached();
        const Uint16 transforms[] = {kIconTransformNone, kIconTransformLighten, kIconTransformDarken};
        for (Uint16 t : transforms)
            UIcon::Draw(list.Get(), 0, image, {-3, -2, 30, 35}, kAlignCenterH | kAlignCenterV, t);
        for (Uint32 i = 1; i <= count && i <= 8; ++i) {
            UIcon::Draw(list.Get(), i, image, {4, 4, 20, 20}, 0, 0);
            Uint32 w, h;
            try {
                UIcon::GetSize(list.Get(), i, &w, &h);
            } catch (const SError&) {
            }
        }
        UIcon::GetBestIndex(list.Get(), 0, {0, 0, 16, 16});
    } catch (const SError&) {
    }
    return 0;
}
