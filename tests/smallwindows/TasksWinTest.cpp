// The real Tasks window over the logged-in client: Kill Task and Begin
// Task by the selected task's class and stage, and its views on resizing.
#include "tests/client/ClientFixture.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"
#include "tests/peer/FlatFile.h"

#include <functional>

namespace {

struct TasksWindowTest : ClientTest {
    CMyTasksWin* win = nullptr;
    void SetUp() override
    {
        ClientTest::SetUp();
        win = new CMyTasksWin(nullptr);
        app->tasksWindow = win;
    }
    void TearDown() override
    {
        ClientTest::TearDown(); // the tasks go before their window
        delete win;
    }
    // Selects the task's row alone; false when it has none.
    bool Select(CMyTask* task)
    {
        Uint32 position = 0;
        if (!win->GetTaskList()->FindRow(task, &position))
            return false;
        for (Uint32 i = 1; i <= win->GetTaskList()->GetRowCount(); ++i)
            win->GetTaskList()->SetItemSelected(i, i == position);
        return true;
    }
};

TEST_F(TasksWindowTest, ButtonsFollowTheSelectedTasksClassAndStage)
{
    LogInToPeer();
    server.OnAnyRequest([](const peer::Transaction&) { return peer::Reply::Ignore(); });
    EXPECT_EQ(TitleOf(*win), "Tasks (127.0.0.1)");
    const peer::Bytes path = peer::PathList({"Docs"});
    auto name = P("a.txt");
    const char bannerUrl[] = "http://127.0.0.1:1/banner";
    struct Case {
        const char* what;
        std::function<CMyTask*()> make;
        Uint16 stage;
        bool kill, begin;
    };
    const Case cases[] = {
        {"agreement placeholder", [] { return new CMyDummyTask("Waiting for agreement", true); }, 1, true, false},
        {"other placeholder", [] { return new CMyDummyTask("Something", false); }, 1, false, false},
        {"agreed step", [] { return new CMyAgreedTask(); }, 1, true, false},
        {"banner fetch",
         [&] { return new CMyGetBannerTask(name.data(), bannerUrl, Uint32(sizeof bannerUrl - 1), 0); }, 1, true,
         false},
        {"file list", [&] { return new CMyGetFileListTask(path.data(), Uint32(path.size()), false); }, 1, false,
         false},
        {"queued preview",
         [&] {
             return new CMyViewFileTask(path.data(), Uint32(path.size()), name.data(), name.data(), FourCC("TEXT"), 0,
                                        false, true);
         },
         0, true, true},
        {"running preview",
         [&] {
             return new CMyViewFileTask(path.data(), Uint32(path.size()), name.data(), name.data(), FourCC("TEXT"), 0,
                                        false, true);
         },
         1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMyTask* task = c.make();
        task->stage = c.stage;
        ASSERT_TRUE(Select(task));
        EXPECT_EQ(win->GetSelectedTask(), task);
        EXPECT_EQ(win->GetKillButton()->IsEnabled(), c.kill);
        EXPECT_EQ(win->GetBeginButton()->IsEnabled(), c.begin);
        delete task;
        EXPECT_FALSE(win->GetKillButton()->IsEnabled()) << "the row went with its selection";
        EXPECT_FALSE(win->GetBeginButton()->IsEnabled());
    }
}

TEST_F(TasksWindowTest, ConstructionAndResizing)
{
    EXPECT_EQ(TitleOf(*win), "Tasks");
    EXPECT_FALSE(win->IsVisible());
    EXPECT_EQ(win->GetKillButton()->GetBounds(), (SRect{3, 3, 27, 27}));
    EXPECT_EQ(win->GetBeginButton()->GetBounds(), (SRect{30, 3, 54, 27}));
    EXPECT_EQ(win->GetKillButton()->GetID(), Uint32(kCmdKillTask));
    EXPECT_EQ(win->GetBeginButton()->GetID(), Uint32(kCmdBeginTask));
    EXPECT_EQ(Str(win->GetKillButton()->GetTooltipText()), "Kill Task");
    EXPECT_EQ(Str(win->GetBeginButton()->GetTooltipText()), "Begin Task");
    EXPECT_EQ(win->GetScroller()->GetBounds(), (SRect{-1, 30, 251, 121}));
    win->SetWindowBounds({100, 100, 500, 400});
    EXPECT_EQ(win->GetScroller()->GetBounds(), (SRect{-1, 30, 401, 301})) << "the list follows the window";
    EXPECT_EQ(win->GetKillButton()->GetBounds(), (SRect{3, 3, 27, 27})) << "the buttons stay at the top left";
    const Int32 listWidth = win->GetTaskList()->GetBounds().right - win->GetTaskList()->GetBounds().left;
    EXPECT_GT(listWidth, 350);
    win->HandleZoom(); // no zoom bounds are granted: nothing changes
    SRect r;
    win->GetBounds(r);
    EXPECT_EQ(r, (SRect{100, 100, 500, 400}));
}

} // namespace
