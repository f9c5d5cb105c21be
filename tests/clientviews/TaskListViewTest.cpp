// The Tasks window's list: rows by task, the repaint rules of progress and
// finishing, and the bar drawn in proportion.
#include "tests/support/ManualLoop.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/ui/PixelArt.h"

#include "client/views/CMyTaskListView.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "framework/views/CScrollerView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Owner : CViewHandler {
    int refreshes = 0;
    void RefreshView(CView*, const SRect&) override { ++refreshes; }
};

// Counts the calls the list makes when its selection changes; the override replaces the real
// button handling.
struct ButtonsWin : CMyTasksWin {
    int updates = 0;
    ButtonsWin() : CMyTasksWin(nullptr) {}
    void UpdateButtons() override { ++updates; }
};

std::basic_string<Uint8> P(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}

// Makes distinct made-up addresses, such as 0x2000 for Task(2). They point at no object, so they
// work only as keys: the list may compare them but must never read through them.
CMyTask* Task(int n) { return reinterpret_cast<CMyTask*>(std::uintptr_t(0x1000 * n)); }

struct TaskListFixture : ::testing::Test {
    ManualLoop loop;
    // The owner is declared before the list, so it is destroyed after it and the list's pointer to
    // it stays good throughout.
    Owner owner;
    CMyTaskListView list{&owner, {0, 0, 114, 200}};
    void SetUp() override
    {
        list.SetVisible(true);
        list.SetState(kViewActive);
    }
};

TEST_F(TaskListFixture, RowsComeAndGoByTask)
{
    // A null description adds no row, while the empty one below does: the row exists, with empty
    // text.
    list.AddTask(Task(1), nullptr);
    EXPECT_EQ(list.GetRowCount(), 0u) << "no description, no row";
    list.AddTask(Task(1), P("").c_str());
    list.AddTask(Task(2), P("Downloading a").c_str());
    list.AddTask(Task(3), P("Uploading b").c_str());
    ASSERT_EQ(list.GetItemCount(), 3u);
    // Positions count from 1, and 0 means that there is no row. Task 2 is second of three, so it
    // gets 2; once it is removed, looking it up must set the position back to 0, and Task 3 moves
    // from 3 to 2.
    Uint32 position = 0;
    const CMyTaskListView::SRow* row = list.FindRow(Task(2), &position);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(std::string(row->text.begin(), row->text.end()), "Downloading a");
    EXPECT_TRUE(list.FindRow(Task(1))->text.empty());

    list.RemoveTask(Task(2));
    list.RemoveTask(Task(9)); // no row: nothing
    EXPECT_EQ(list.GetRowCount(), 2u);
    EXPECT_EQ(list.FindRow(Task(2), &position), nullptr);
    EXPECT_EQ(position, 0u);
    ASSERT_NE(list.FindRow(Task(3), &position), nullptr);
    EXPECT_EQ(position, 2u);
}

TEST_F(TaskListFixture, ThousandsOfRowsKeepTheirPositionsAsOthersGo)
{
    constexpr int kRows = 3000;
    for (int n = 1; n <= kRows; n++)
        list.AddTask(Task(n), P("Sending private message...").c_str());
    // Adding a task that is already listed must not add a second row, or the count would be 3001.
    list.AddTask(Task(5), P("again").c_str()); // a task has one row
    ASSERT_EQ(list.GetRowCount(), Uint32(kRows));
    // The reap takes the oldest first; a kill takes one from the middle.
    for (int n = 1; n <= kRows / 2; n++)
        list.RemoveTask(Task(n));
    list.RemoveTask(Task(2000));
    // 3000 rows less the first 1500 and Task 2000 leaves 1499.
    ASSERT_EQ(list.GetRowCount(), Uint32(kRows / 2 - 1));
    int wrong = 0;
    for (int n = kRows / 2 + 1; n <= kRows; n++) {
        Uint32 position = 0;
        const CMyTaskListView::SRow* row = list.FindRow(Task(n), &position);
        // The rows left start at Task 1501, which is at 1501 - 1500 = 1. Task 1999 is at 499, and
        // Task 2001 at 500, because the gap left by Task 2000 closes up.
        const Uint32 expected = Uint32(n - kRows / 2 - (n > 2000 ? 1 : 0));
        // Two checks in one: Task 2000 must have no row and position 0, and every other task must
        // have its own row at the expected place.
        if (n == 2000 ? row != nullptr || position != 0 : !row || row->task != Task(n) || position != expected)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(list.FindRow(Task(5)), nullptr);
    // A row finished or updated after the removals is the one redrawn.
    list.SetProgress(Task(kRows), 1, 2, P("last").c_str());
    Uint32 position = 0;
    EXPECT_EQ(std::string(list.FindRow(Task(kRows), &position)->text.begin(),
                          list.FindRow(Task(kRows))->text.end()),
              "last");
    // The newest task is the last row, so its position equals the row count, 1499. Selecting that
    // position must lead back to the same task.
    EXPECT_EQ(position, list.GetRowCount());
    list.SetItemSelected(position, true);
    EXPECT_EQ(list.GetSelectedTask(), Task(kRows));
}

// Rows gone from the middle in runs and alone, near the front and the end:
// every row left is found where the list shows it.
TEST_F(TaskListFixture, RowsGoneFromTheMiddleLeaveEveryOtherWhereItIs)
{
    constexpr int kRows = 500;
    for (int n = 1; n <= kRows; n++)
        list.AddTask(Task(n), P("Sending private message...").c_str());
    std::vector<int> left;
    for (int n = 1; n <= kRows; n++) {
        // Mixes a single row near the front, a run of 100, every seventh row and the last but one.
        // The run contains 14 multiples of 7, so 1 + 100 + (71 - 14) + 1 = 159 rows go and 341
        // stay.
        const bool gone = n == 2 || (n >= 40 && n < 140) || n % 7 == 0 || n == kRows - 1;
        if (gone)
            list.RemoveTask(Task(n));
        else
            left.push_back(n);
    }
    ASSERT_EQ(list.GetRowCount(), Uint32(left.size()));
    int wrong = 0;
    for (std::size_t i = 0; i < left.size(); i++) {
        Uint32 position = 0;
        const CMyTaskListView::SRow* row = list.FindRow(Task(left[i]), &position);
        // The tasks left were noted in list order, so index i has to be found at position i + 1.
        if (!row || row->task != Task(left[i]) || position != i + 1)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(list.FindRow(Task(kRows - 1)), nullptr);
}

TEST_F(TaskListFixture, ProgressRepaintsOnlyWhatChanged)
{
    list.AddTask(Task(1), P("Downloading").c_str());
    // The steps build on each other, so each is judged against the values before it. A change of
    // either number repaints, and so does any text that is given, even the same one; only equal
    // numbers with null text do not.
    struct Step {
        Uint32 done, total;
        const char* text; // null keeps the text
        bool repaints;
    } steps[] = {
        {10, 100, nullptr, true},   {10, 100, nullptr, false}, {10, 100, "Downloading", true},
        {20, 100, nullptr, true},   {20, 200, nullptr, true},  {20, 200, "", true},
    };
    for (const Step& s : steps) {
        const int before = owner.refreshes;
        // The string from P lasts to the end of this statement, long enough for the call. Null
        // keeps the text, but an empty string clears it, as the last step does.
        list.SetProgress(Task(1), s.done, s.total, s.text ? P(s.text).c_str() : nullptr);
        EXPECT_EQ(owner.refreshes > before, s.repaints) << s.done << "/" << s.total << " " << (s.text ? s.text : "-");
    }
    EXPECT_TRUE(list.FindRow(Task(1))->text.empty());
    EXPECT_EQ(list.FindRow(Task(1))->maximum, 200u);
    const int before = owner.refreshes;
    // Progress for a task without a row is ignored and asks for no repaint.
    list.SetProgress(Task(7), 1, 2, nullptr);
    EXPECT_EQ(owner.refreshes, before);
}

TEST_F(TaskListFixture, FinishFillsOnlyUnfinishedBars)
{
    // A bar below its total is filled up to 100 of 100, and so is one with no total yet. A bar
    // that is full or past its total, such as 300 of 200, keeps its numbers and is not repainted.
    struct Case {
        Uint32 done, total, afterDone, afterTotal;
        bool repaints;
    } cases[] = {
        {50, 100, 100, 100, true}, {100, 100, 100, 100, false}, {0, 0, 100, 100, true}, {300, 200, 300, 200, false},
    };
    int n = 1;
    for (const Case& c : cases) {
        CMyTask* t = Task(n++);
        list.AddTask(t, P("x").c_str());
        list.SetProgress(t, c.done, c.total, nullptr);
        // Read after SetProgress, which may repaint by itself, so that only Finish is measured.
        const int before = owner.refreshes;
        list.Finish(t);
        EXPECT_EQ(list.FindRow(t)->value, c.afterDone);
        EXPECT_EQ(list.FindRow(t)->maximum, c.afterTotal);
        EXPECT_EQ(owner.refreshes > before, c.repaints) << c.done << "/" << c.total;
    }
}

TEST_F(TaskListFixture, OneOfThreeFillsAThirdOfTheBar)
{
    list.AddTask(Task(1), P("").c_str());
    list.SetProgress(Task(1), 1, 3, nullptr);
    pixelart::Image img(114, 60);
    list.Draw(*img.ctx, list.GetBounds(), 32);
    // the bar is (5, 19) to (109, 32); its inner width is 100 from x 7
    const auto filled = img.At(7, 25);
    int run = 0;
    while (img.At(7 + run, 25) == filled)
        ++run;
    // 100 * 1 / 3 is rounded down to 33, so x 7 to 39 are filled and 40 is the first that is not.
    EXPECT_EQ(run, 33);
    EXPECT_NE(img.At(7 + 99, 25), filled);
    EXPECT_EQ(img.At(50, 38), 0x000000u) << "the black line under the row";
}

TEST_F(TaskListFixture, SelectionChangesUpdateTheButtons)
{
    OffscreenScreen screen; // the tasks window is a real window
    // Declared after the screen, so the window is destroyed while the screen still exists.
    ButtonsWin win;
    list.SetWindow(&win);
    list.AddTask(Task(1), P("a").c_str());
    list.AddTask(Task(2), P("b").c_str());
    list.SetItemSelected(2, true);
    EXPECT_EQ(list.GetSelectedTask(), Task(2));
    // Taken after the selection, which may update the buttons itself, so that the later check sees
    // only the removal.
    const int before = win.updates;
    list.RemoveTask(Task(2));
    EXPECT_GT(win.updates, before);
    // Removing the selected row leaves nothing selected; the selection does not move on to Task 1.
    EXPECT_EQ(list.GetSelectedTask(), nullptr);
}

TEST_F(TaskListFixture, AnEmptyListFillsItsScroller)
{
    CScrollerView scroller(nullptr, {0, 0, 120, 200});
    CMyTaskListView inside(&scroller, {0, 0, 100, 10});
    // The view's own height of 10 does not count while it is empty: it takes the scroller's 200
    // less 2.
    EXPECT_EQ(inside.GetFullHeight(), 198);
    inside.AddTask(Task(1), P("a").c_str());
    // With a row in it the list is as high as its rows, here 39, and no longer fills the scroller.
    EXPECT_EQ(inside.GetFullHeight(), 39);
}

} // namespace
