// Dragging an engine's selection with the program's own drag loop, between
// two engines in windows on the off-screen display, and inside one.
#include "LayoutFixture.h"

#include "framework/ui/UDragAndDrop.h"
#include "tests/display/DisplayFixture.h"

#include <map>

namespace {

struct EditDrag : DisplayFixture {
    SWindowRecord* a = nullptr;
    SWindowRecord* b = nullptr;
    std::map<SWindowRecord*, SEditText*> engines;

    void SetUp() override
    {
        DisplayFixture::SetUp();
        UDragAndDrop::Init();
        layouttest::UseFont();
        a = Target({100, 100, 300, 250});
        b = Target({400, 100, 600, 250});
        Pump();
        log.clear();
    }
    void TearDown() override
    {
        for (auto& [w, e] : engines)
            UEditText::Dispose(e);
        platform::graphics::SetFontProvider(nullptr);
        DisplayFixture::TearDown();
    }
    SWindowRecord* Target(SRect r)
    {
        SWindowRecord* w = Make(kLayerDocument, r);
        UWindow::SetMessageProc(w, &Proc, this);
        UWindow::SetVisible(w, 1);
        SEditText* e = UEditText::New({0, 0, r.Width(), r.Height()}, 0);
        UEditText::SetRefCon(e, w);
        UEditText::SetOriginProc(e, &Origin);
        engines[w] = e;
        return w;
    }
    // The screen position of the window's content, as a view's origin.
    static void Origin(SEditText* e, Int32& dx, Int32& dy)
    {
        SRect r;
        UWindow::GetBounds(static_cast<SWindowRecord*>(e->refCon), r);
        dx = r.left;
        dy = r.top;
    }
    // The window hands drags to its engine as a text view would.
    static void Proc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<EditDrag*>(object);
        WindowProc(object, ref, id, data, size);
        if (id < kMsgDragEnter || id > kMsgDrop || !data)
            return;
        SEditText* e = self->engines[static_cast<SWindowRecord*>(ref)];
        const auto& event = *static_cast<const SDragEvent*>(data);
        switch (id) {
        case kMsgDragEnter: UEditText::DragEnter(e, event); break;
        case kMsgDragMove: UEditText::DragMove(e, event); break;
        case kMsgDragLeave: UEditText::DragLeave(e); break;
        case kMsgDrop:
            if (UEditText::Drop(e, event))
                UDragAndDrop::SetAccepted(GetDragRecord(event));
            break;
        default: break;
        }
    }
    static std::string Text(SEditText* e)
    {
        std::string s(e->textLength, '\0');
        s.resize(UEditText::GetText(e, s.data(), Uint32(s.size())));
        return s;
    }
    // Where the byte at offset is, in screen coordinates.
    SPoint Screen(SWindowRecord* w, Uint32 offset)
    {
        SPoint p;
        UEditText::OffsetToPoint(engines[w], offset, p);
        SRect r;
        UWindow::GetBounds(w, r);
        return {r.left + p.x + 1, r.top + p.y + 5};
    }
    void MoveTo(SWindowRecord* w, Uint32 offset)
    {
        SRect r;
        UWindow::GetBounds(w, r);
        const SPoint p = Screen(w, offset);
        display.Move(w->window, p.x - r.left, p.y - r.top);
    }
    void ReleaseAt(SWindowRecord* w, Uint32 offset)
    {
        SRect r;
        UWindow::GetBounds(w, r);
        const SPoint p = Screen(w, offset);
        display.Release(w->window, 1, p.x - r.left, p.y - r.top);
    }
};

// "é•" and a CR cross from one engine to the other as the same bytes.
TEST_F(EditDrag, BetweenTwoEngines)
{
    SEditText* from = engines[a];
    SEditText* to = engines[b];
    UEditText::SetText(from, "x\x8E\xA5\ry", 5);
    UEditText::SetSelection(from, 1, 4);
    UEditText::SetText(to, "[]", 2);
    MoveTo(a, 2);
    Pump();
    MoveTo(a, 3);
    MoveTo(b, 1);
    MoveTo(b, 1);
    ReleaseAt(b, 1);
    SPoint down;
    UEditText::OffsetToPoint(from, 2, down);
    UEditText::DragSelection(from, {down.x + 1, down.y + 5});
    EXPECT_EQ(Text(to), "[\x8E\xA5\r]");
    EXPECT_EQ(to->selStart, 1u);
    EXPECT_EQ(to->selEnd, 4u);
    EXPECT_EQ(Text(from), "x\x8E\xA5\ry") << "a drop elsewhere leaves the source alone";
    EXPECT_EQ(from->ownDrag, nullptr);
    EXPECT_FALSE(to->dropShown);
}

TEST_F(EditDrag, InsideOneEngineMoves)
{
    SEditText* e = engines[a];
    UEditText::SetText(e, "abc def", 7);
    UEditText::SetSelection(e, 0, 4);
    MoveTo(a, 1);
    Pump();
    MoveTo(a, 5);
    MoveTo(a, 7);
    ReleaseAt(a, 7);
    UEditText::DragSelection(e, {7, 5});
    EXPECT_EQ(Text(e), "defabc ");
    EXPECT_EQ(e->selStart, 3u);
    EXPECT_EQ(e->selEnd, 7u);
}

} // namespace
