// A 'CURS' item: u16 width, height, hot x, hot y (big-endian), then the image
// and then the mask, each height rows of (width + 7) / 8 bytes, the leftmost
// pixel in the high bit; set image bits are black, clear mask bits are
// transparent.
#include "framework/ui/UCursor.h"

#include "framework/base/UMemory.h"
#include "framework/base/URez.h"
#include "framework/ui/UWindow.h"

#include <optional>

using platform::display::CursorImage;
using platform::display::PointerShape;

namespace {

// The id last applied with success; Set compares with it and Get returns it.
Int16 gCurrent = 0;

// The table is indexed by id, so its order is part of the interface; 2 and 3 share the cross. Ids
// without a shape, such as 11, 12 and negative ones, fall to LoadImage, which refuses everything
// below 16, so Set ignores them.
std::optional<PointerShape> ShapeOf(Int16 id)
{
    static const PointerShape kShapes[] = {PointerShape::Arrow,   PointerShape::IBeam,  PointerShape::Cross,
                                          PointerShape::Cross,   PointerShape::Wait,   PointerShape::No,
                                          PointerShape::SizeAll, PointerShape::SizeWE, PointerShape::SizeNS,
                                          PointerShape::SizeNWSE, PointerShape::SizeNESW};
    if (id >= 0 && id <= 10)
        return kShapes[id];
    if (id >= 13 && id <= 15)
        return PointerShape::Arrow;
    return std::nullopt;
}

std::optional<CursorImage> LoadImage(Int16 id)
{
    if (id < 16)
        return std::nullopt;
    SRezFile* file = URez::FindFileWithItem(kCursorType, Uint32(id));
    if (!file)
        return std::nullopt;
    StRezItem item(file, kCursorType, Uint32(id), true);
    SHandle h = item.Get();
    if (!h)
        return std::nullopt;
    // The item's size is checked before each read: first for the 8 header bytes, then for both
    // planes.
    const Uint32 size = UMemory::GetHandleSize(h);
    if (size < 8)
        return std::nullopt;
    Uint8 header[8];
    UMemory::ReadFromHandle(h, 0, header, 8);
    auto be16 = [&](int at) { return int(header[at]) << 8 | header[at + 1]; };
    CursorImage image;
    image.width = be16(0);
    image.height = be16(2);
    image.hotX = be16(4);
    image.hotY = be16(6);
    // The fields are read as unsigned, so the hot spot needs just an upper check. The limit of 64
    // keeps a plane within 512 bytes, and the size arithmetic below cannot overflow.
    if (image.width < 1 || image.width > 64 || image.height < 1 || image.height > 64 || image.hotX >= image.width ||
        image.hotY >= image.height)
        return std::nullopt;
    // Rows are padded to whole bytes: 17 by 16 pixels take 3 * 16 = 48 bytes a plane, so the item
    // needs at least 104. Extra bytes are ignored.
    const Uint32 plane = Uint32((image.width + 7) / 8 * image.height);
    if (size < 8 + 2 * plane)
        return std::nullopt;
    image.image.resize(plane);
    image.mask.resize(plane);
    UMemory::ReadFromHandle(h, 8, image.image.data(), plane);
    UMemory::ReadFromHandle(h, 8 + plane, image.mask.data(), plane);
    return image;
}

} // namespace

void UCursor::Set(Int16 id)
{
    if (id == gCurrent)
        return;
    auto* display = UWindow::GetDisplay();
    if (!display)
        return;
    const auto shape = ShapeOf(id);
    std::optional<CursorImage> image;
    // The image is loaded before any window is touched; if that fails, the windows and gCurrent
    // keep the former cursor.
    if (!shape) {
        image = LoadImage(id);
        if (!image)
            return;
    }
    for (SWindowRecord* r = UWindow::GetFirst(); r; r = r->next) {
        if (shape)
            display->SetCursor(r->window, *shape);
        else
            display->SetCursorImage(r->window, *image);
    }
    // Recorded last, so an id that could not be applied is tried again on the next call.
    gCurrent = id;
}

Int16 UCursor::Get()
{
    return gCurrent;
}
