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
using platform::display::CursorShape;

namespace {

Int16 gCurrent = 0;

std::optional<CursorShape> ShapeOf(Int16 id)
{
    static const CursorShape kShapes[] = {CursorShape::Arrow,   CursorShape::IBeam,  CursorShape::Cross,
                                          CursorShape::Cross,   CursorShape::Wait,   CursorShape::No,
                                          CursorShape::SizeAll, CursorShape::SizeWE, CursorShape::SizeNS,
                                          CursorShape::SizeNWSE, CursorShape::SizeNESW};
    if (id >= 0 && id <= 10)
        return kShapes[id];
    if (id >= 13 && id <= 15)
        return CursorShape::Arrow;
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
    const Uint32 size = UMemory::GetHandleSize(h);
    if (size < 8)
        return std::nullopt;
    CursorImage image;
    image.width = UMemory::ReadWordAt(h, 0);
    image.height = UMemory::ReadWordAt(h, 2);
    image.hotX = UMemory::ReadWordAt(h, 4);
    image.hotY = UMemory::ReadWordAt(h, 6);
    if (image.width < 1 || image.width > 64 || image.height < 1 || image.height > 64 || image.hotX >= image.width ||
        image.hotY >= image.height)
        return std::nullopt;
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
    gCurrent = id;
}

Int16 UCursor::Get()
{
    return gCurrent;
}
