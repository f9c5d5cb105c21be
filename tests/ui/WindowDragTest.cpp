// Drags through the real window object: each window hands the drag to its
// view, and the view's answer to the drop marks the record for the source.
#include "framework/ui/UDragAndDrop.h"
#include "tests/ui/WindowFixture.h"

namespace {

// Offers an action, writes down each drag step and reads the text at the drop.
struct DropView : CView {
    std::vector<Uint32>& steps;
    Uint16 action;
    bool take;
    std::string text;
    DropView(CViewHandler* owner, const SRect& bounds, std::vector<Uint32>& log, Uint16 offer, bool takes)
        : CView(owner, bounds), steps(log), action(offer), take(takes)
    {
    }
    void DragEnter(const SDragEvent& e) override
    {
        CView::DragEnter(e);
        steps.push_back(kMsgDragEnter);
        UDragAndDrop::SetDragAction(GetDragRecord(e), action);
    }
    void DragMove(const SDragEvent& e) override
    {
        steps.push_back(kMsgDragMove);
        UDragAndDrop::SetDragAction(GetDragRecord(e), action);
    }
    void DragLeave(const SDragEvent& e) override
    {
        CView::DragLeave(e);
        steps.push_back(kMsgDragLeave);
    }
    bool Drop(const SDragEvent& e) override
    {
        steps.push_back(kMsgDrop);
        char buffer[64];
        text.assign(buffer, UDragAndDrop::GetFlavorData(GetDragRecord(e), 1, kFlavorText, buffer, sizeof buffer, 0));
        return take;
    }
};

struct WindowDragTest : WindowFixture {
    CWindow* Target(const SRect& content, std::vector<Uint32>& steps, bool take, DropView** view)
    {
        auto* w = new CWindow(content, kLayerDocument);
        *view = new DropView(w, {0, 0, content.right - content.left, content.bottom - content.top}, steps,
                             kDragActionCopy, take);
        (*view)->SetVisible(true);
        w->SetVisible(1);
        Pump();
        return w;
    }
};

TEST_F(WindowDragTest, DragBetweenTwoWindowObjects)
{
    UDragAndDrop::Init();
    for (bool take : {true, false}) {
        std::vector<Uint32> stepsA, stepsB;
        DropView* viewA = nullptr;
        DropView* viewB = nullptr;
        CWindow* a = Target({100, 100, 300, 250}, stepsA, true, &viewA);
        CWindow* b = Target({400, 100, 600, 250}, stepsB, take, &viewB);
        screen.display.Move(Id(a), 50, 50);
        Pump();
        screen.display.Move(Id(a), 60, 60);
        screen.display.Move(Id(a), 70, 70);
        screen.display.Move(Id(b), 20, 20);
        screen.display.Move(Id(b), 30, 30);
        screen.display.Release(Id(b), 1, 30, 30);
        SDragRecord* drag = UDragAndDrop::NewDrag();
        UDragAndDrop::AddFlavor(drag, 1, "hello", 5, 0, 0);
        EXPECT_TRUE(UDragAndDrop::Drag(drag, {50, 50}, nullptr));
        EXPECT_EQ(stepsA, (std::vector<Uint32>{15, 16, 17}));
        EXPECT_EQ(stepsB, (std::vector<Uint32>{15, 16, 19, 17}));
        EXPECT_EQ(viewB->text, "hello");
        EXPECT_EQ(UDragAndDrop::GetLastEffect(), take ? kDragActionCopy : kDragActionNone);
        UDragAndDrop::DisposeDrag(drag);
        delete a;
        delete b;
        Pump();
    }
}

TEST_F(WindowDragTest, AnotherProgramsDropIsTakenByTheView)
{
    struct Case {
        bool hasView, take, finished;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        std::vector<Uint32> steps;
        DropView* view = nullptr;
        CWindow* w = Target({100, 100, 300, 250}, steps, c.take, &view);
        if (!c.hasView)
            w->SetView(nullptr);
        screen.display.OtherProgramOffers({"UTF8_STRING"}, {{"UTF8_STRING", "hi"}});
        screen.display.OtherProgramDragsTo(Id(w), 10, 10);
        screen.display.OtherProgramDrops();
        Pump();
        ASSERT_TRUE(screen.display.OtherProgramFinished().has_value());
        EXPECT_EQ(*screen.display.OtherProgramFinished(), c.finished);
        if (c.hasView) {
            EXPECT_EQ(steps, (std::vector<Uint32>{15, 19, 17}));
            EXPECT_EQ(view->text, "hi");
        }
        delete w;
        Pump();
    }
}

} // namespace
