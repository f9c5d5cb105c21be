// Drops onto the text engine: the drop caret, copies from other drags, the
// engine's own selection moved or (with alt) copied, refusals; and a drag
// of the selection between two engines in windows on the off-screen display.
#include "EngineFixture.h"

#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UDragAndDropPrivate.h"
#include "framework/views/CTextView.h"

using namespace enginetest;

namespace {

// The drag as a window of ours sees it: an incoming record over the data of
// an outgoing one.
struct EditDrop : EngineFixture {
    SDragRecord* outgoing = nullptr;
    SDragRecord* drag = nullptr;
    void TearDown() override
    {
        Forget();
        EngineFixture::TearDown();
    }
    void Forget()
    {
        UDragAndDrop::DisposeDrag(drag);
        UDragAndDrop::DisposeDrag(outgoing);
        drag = outgoing = nullptr;
    }
    SDragRecord* Incoming()
    {
        drag = UDragAndDrop::NewDrag();
        drag->data = new UDragAndDropPrivate::COwnDragData(outgoing);
        return drag;
    }
    SDragRecord* TextDrag(const std::string& text)
    {
        Forget();
        outgoing = UDragAndDrop::NewDrag();
        UDragAndDrop::AddFlavor(outgoing, 1, text.data(), Uint32(text.size()), 0, 0);
        return Incoming();
    }
    SMouseEvent At(Uint32 offset, Uint16 mods = 0)
    {
        SPoint p;
        UEditText::OffsetToPoint(engine, offset, p);
        SMouseEvent m;
        m.x = p.x + 1;
        m.y = p.y + 5;
        m.modifiers = mods;
        m.extra = reinterpret_cast<std::uintptr_t>(drag);
        return m;
    }
    // Enter, move to the offset, drop there, leave: whether it was taken.
    bool DropAt(Uint32 offset, Uint16 mods = 0)
    {
        UEditText::DragEnter(engine, At(0, mods));
        UEditText::DragMove(engine, At(offset, mods));
        const bool taken = UEditText::Drop(engine, At(offset, mods));
        UEditText::DragLeave(engine);
        EXPECT_FALSE(engine->dropShown);
        return taken;
    }
};

TEST_F(EditDrop, DropCaretFollowsTheDrag)
{
    Make("abc def");
    TextDrag("x");
    UEditText::DragEnter(engine, At(2));
    EXPECT_TRUE(engine->dropShown);
    EXPECT_EQ(engine->dropOffset, 2u);
    EXPECT_EQ(engine->dropRect, (SRect{12, 0, 14, 11}));
    EXPECT_EQ(UDragAndDrop::GetDragAction(drag), kDragActionCopy);
    refreshed.clear();
    UEditText::DragMove(engine, At(5));
    EXPECT_EQ(Refreshed(), (SRect{12, 0, 32, 11})) << "the old and new drop carets";
    UEditText::DragLeave(engine);
    EXPECT_FALSE(engine->dropShown);
}

TEST_F(EditDrop, OtherDragsAreCopiedAndSelected)
{
    Make("abc def");
    TextDrag("X\x8E\r\xA5");
    EXPECT_TRUE(DropAt(4));
    EXPECT_EQ(Text(), "abc X\x8E\r\xA5" "def");
    EXPECT_EQ(Sel(), std::make_pair(4u, 8u));
}

TEST_F(EditDrop, OwnSelectionMovedOrCopied)
{
    struct Case {
        const char* name;
        Uint32 target;
        Uint16 mods;
        const char* text;
        Uint32 a, b;
    } cases[] = {
        {"moved after", 7, 0, "defabc ", 3, 7},
        {"moved before", 0, 0, "abc def", 0, 4},
        {"inside the run changes nothing", 2, 0, "abc def", 0, 4},
        {"alt copies", 7, kModifierAlt, "abc defabc ", 7, 11},
    };
    for (const Case& c : cases) {
        Make("abc def");
        UEditText::SetSelection(engine, 0, 4);
        TextDrag("abc ");
        engine->ownDrag = drag; // the same drag, as while its own drag runs
        UEditText::DragEnter(engine, At(c.target, c.mods));
        EXPECT_EQ(UDragAndDrop::GetDragAction(drag), c.mods ? kDragActionCopy : kDragActionMove) << c.name;
        EXPECT_TRUE(UEditText::Drop(engine, At(c.target, c.mods))) << c.name;
        UEditText::DragLeave(engine);
        engine->ownDrag = nullptr;
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Sel(), std::make_pair(c.a, c.b)) << c.name;
    }
}

TEST_F(EditDrop, Refused)
{
    Make("abc");
    UEditText::SetEditable(engine, false);
    TextDrag("x");
    UEditText::DragEnter(engine, At(1));
    EXPECT_FALSE(engine->dropShown) << "read-only";
    EXPECT_EQ(UDragAndDrop::GetDragAction(drag), kDragActionNone);
    EXPECT_FALSE(UEditText::Drop(engine, At(1)));

    Make("abc");
    Forget();
    outgoing = UDragAndDrop::NewDrag();
    UDragAndDrop::AddFlavorHandle(outgoing, 1, FourCC("ISDR"), "secret", 6, 0);
    Incoming();
    UEditText::DragEnter(engine, At(1));
    EXPECT_FALSE(engine->dropShown) << "no text";
    EXPECT_FALSE(UEditText::Drop(engine, At(1)));
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(UEditText::IsOwnDrag(nullptr, drag));
    EXPECT_FALSE(UEditText::IsOwnDrag(engine, nullptr));
}

// A text view takes the drop, grows to the new lines and reports the change
// once; a read-only one refuses it.
TEST_F(EditDrop, TextViewGrowsAndReportsTheChange)
{
    struct Owner : CViewHandler {
        std::vector<Uint32> hits;
        void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(hit->type); }
    } owner;
    CTextView view(&owner, {0, 0, 100, 11}, 0);
    view.SetSizing(CTextView::kGrowToFit);
    view.SetText("ab", 2);
    TextDrag("1\r2");
    SMouseEvent m;
    m.x = 7;
    m.y = 5;
    m.extra = reinterpret_cast<std::uintptr_t>(drag);
    view.DragEnter(m);
    EXPECT_TRUE(view.Drop(m));
    view.DragLeave(m);
    EXPECT_EQ(Text(view.GetEngine()), "a1\r2b");
    EXPECT_EQ(view.GetBounds().Height(), 22);
    EXPECT_EQ(owner.hits, std::vector<Uint32>{kTextHitChanged});
    EXPECT_FALSE(view.IsDragSource(drag));

    UEditText::SetEditable(view.GetEngine(), false);
    view.DragEnter(m);
    EXPECT_FALSE(view.Drop(m));
    view.DragLeave(m);
}

} // namespace
