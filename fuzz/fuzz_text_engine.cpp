// A text engine and a password field (fixed metrics, 6 pixels a byte) under
// operations the input picks. Byte 0 is the wrap width (signed, times 2);
// then operations of four bytes {op, x, y, z}, some followed by z bytes of
// data: set, insert, delete, replace, move, select, a key to the engine, a
// paste of data from another program, a mouse press, move or release, and a
// key to the password field. After each: the line table equals a full
// lay-out of the text, selStart <= selEnd <= textLength, and the password's
// real text is as long as its asterisks.
#include "FuzzReached.h"

#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UDragAndDropPrivate.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"
#include "platform/graphics/font.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::vector<Uint32> Entries(SHandle table, Uint32 count)
{
    Check(UMemory::GetHandleSize(table) / 4 >= count + 1);
    std::vector<Uint32> v(count + 1);
    for (Uint32 i = 0; i <= count; i++)
        v[i] = UMemory::ReadLongAt(table, i * 4);
    return v;
}

void CheckEngine(SEditText* e)
{
    Check(e->selStart <= e->selEnd && e->selEnd <= e->textLength);
    Check(e->textLength == UMemory::GetHandleSize(e->textH));
    UEditText::EnsureLayout(e);
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, e->font);
    SHandle copy = UMemory::NewHandle(0);
    SHandle table = UMemory::NewHandle(0);
    UMemory::SetHandleSize(copy, Int32(e->textLength));
    UMemory::ReadFromHandle(e->textH, 0, UMemory::Lock(copy), e->textLength);
    UMemory::Unlock(copy);
    Uint32 count = 0;
    UEditText::LowLayout(ctx, copy, table, e->textRect.right - e->textRect.left, &count);
    Check(count == e->lineCount);
    Check(Entries(table, count) == Entries(e->lineStarts, e->lineCount));
    UMemory::DisposeHandle(copy);
    UMemory::DisposeHandle(table);
}

struct World {
    platform::display::OffscreenDisplay display;
    World()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        UGraphics::Init();
        UWindow::SetDisplay(&display);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 5)
        return 0;
    const Int32 width = Int32(std::int8_t(data[0])) * 2;
    SEditText* e = UEditText::New({0, 0, width, 1000}, 0);
    CPasswordTextView password(nullptr, {0, 0, 60, 11});
    password.SetState(kViewInactive);
    password.SetState(kViewActive);
    std::size_t p = 1;
    while (p + 4 <= size) {
        const std::uint8_t op = data[p] % 12, x = data[p + 1], y = data[p + 2], z = data[p + 3];
        p += 4;
        Uint32 n = 0;
        const std::uint8_t* bytes = data + p;
        if (op == 0 || op == 1 || op == 3 || op == 7 || op == 11) {
            n = z < size - p ? z : Uint32(size - p);
            p += n;
        }
        const Uint32 len = e->textLength + 1;
        const Uint32 at = (Uint32(x) << 8 | y) % (len + 1); // the end and once past it
        SKeyEvent key;
        key.keyCode = x;
        key.character = y;
        key.modifiers = z & 0x0F;
        SMouseEvent mouse;
        mouse.x = Int32(x) - 20;
        mouse.y = Int32(y) - 20;
        mouse.modifiers = z & 0x0E; // never control: a control-click opens links
        switch (op) {
        case 0: UEditText::SetText(e, bytes, n); break;
        case 1: UEditText::InsertText(e, at, bytes, n, x & 1); break;
        case 2: UEditText::DeleteText(e, at, z, y & 1); break;
        case 3: UEditText::ReplaceText(e, at, x, bytes, n, y & 1); break;
        case 4: UEditText::MoveText(e, at, z, (Uint32(y) << 8 | x) % (len + 1), x & 1); break;
        case 5: UEditText::SetSelection(e, at, (Uint32(z) << 8 | x) % (len + 1)); break;
        case 6: UEditText::KeyDown(e, key); break;
        case 7:
            world.display.OtherProgramOwns(platform::display::Selection::Clipboard,
                                           {platform::display::SelectionText::Encoding::UTF8,
                                            std::string(reinterpret_cast<const char*>(bytes), n)});
            key.keyCode = 'v';
            key.character = 'v';
            key.modifiers = kModifierControl;
            if (x & 1)
                password.KeyDown(key);
            else
                UEditText::KeyDown(e, key);
            break;
        case 8: UEditText::MouseDown(e, mouse); break;
        case 9:
            if (x & 1)
                UEditText::MouseMove(e, mouse);
            else
                UEditText::MouseUp(e, mouse);
            break;
        case 11: {
            SDragRecord* outgoing = UDragAndDrop::NewDrag();
            UDragAndDrop::AddFlavor(outgoing, 1, bytes, n, 0, 0);
            SDragRecord* incoming = UDragAndDrop::NewDrag();
            incoming->data = new UDragAndDropPrivate::COwnDragData(outgoing);
            if (x & 1)
                e->ownDrag = incoming;
            mouse.extra = reinterpret_cast<std::uintptr_t>(incoming);
            UEditText::DragEnter(e, mouse);
            UEditText::Drop(e, mouse);
            UEditText::DragLeave(e);
            e->ownDrag = nullptr;
            UDragAndDrop::DisposeDrag(incoming);
            UDragAndDrop::DisposeDrag(outgoing);
            break;
        }
        default:
            if (z & 0x80)
                password.SetPlaceholder();
            else
                password.KeyDown(key);
            break;
        }
        CheckEngine(e);
        if (e->textLength > 0)
            FuzzReached(); // the engine holds text the operations work on
        Check(UMemory::GetHandleSize(password.GetTextHandle()) == password.GetEngine()->textLength);
    }
    UEditText::Dispose(e);
    return 0;
}
