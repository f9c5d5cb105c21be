/*
 * Runs preview tasks against the fixture's file server and checks what ends up in a real preview
 * window. Each test writes its files and sets any transfer faults first, then Start() makes a
 * window and puts the task's scan at it, and pumping drives the task until the wanted state.
 * Windows enter a static list when built and leave it when destroyed, so a test can tell from the
 * list alone whether its window is still open. The tasks may be deleted while pumping, so a test
 * that expects this asks Listed() before it reads one.
 */
#include "TransferFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "tests/support/BmpBytes.h"

#include <cctype>

namespace {

// The real preview window, taken by the task as the free window to reuse;
// a movie it cannot open without a movie player is taken all the same.
struct FakePreview : CMyViewFileWin {
    // In order of creation, so back() is the newest window. Shared by all the tests, hence it must
    // be empty again after each one.
    static inline std::vector<FakePreview*> made;
    bool movie = false;
    Uint32 transferSize = 0, refNum = 0;

    FakePreview() : CMyViewFileWin(nullptr) { made.push_back(this); }
    // A window leaves the list whoever deletes it. TearDown's loop ends only because of this, and
    // no dangling pointer stays behind.
    ~FakePreview() override { made.erase(std::remove(made.begin(), made.end(), this), made.end()); }
    bool BeginView(CMyViewFileTask* t, const void* key, Uint32 keyLength, CPstr name, Uint32 type, Uint32 creator,
                   Uint32 fileSize, Uint32 size, Uint32 ref, bool newWindow) override
    {
        movie = type == FourCC("MooV");
        transferSize = size;
        refNum = ref;
        const bool opened =
            CMyViewFileWin::BeginView(t, key, keyLength, name, type, creator, fileSize, size, ref, newWindow);
        // The base result stands for other types. A movie counts as taken even when the base class
        // could not open it, so that the task can go on to its movie stage.
        return opened || movie;
    }
    // What the window keeps of the file: the copy Save As saves.
    peer::Bytes Copy()
    {
        Uint32 type = 0;
        // The handle belongs to this method from here on and is disposed below. Without one the
        // result is empty, the same as for an empty file.
        SHandle all = GetTempFile().ReadAll(type);
        if (!all)
            return {};
        peer::Bytes out;
        {
            // The inner block ends the lock before the handle is disposed.
            StHandleLocker lock(all);
            const auto* p = static_cast<const Uint8*>(lock.Data());
            out.assign(p, p + UMemory::GetHandleSize(all));
        }
        UMemory::DisposeHandle(all);
        return out;
    }
    std::string Shown()
    {
        CTextView* text = GetTextView();
        if (!text)
            return "";
        // Sized by the view's text length first, then cut to the number of bytes GetText really
        // copied.
        std::string out(text->GetTextLength(), '\0');
        out.resize(UEditText::GetText(text->GetEngine(), out.data(), Uint32(out.size())));
        return out;
    }
};

class ViewFileTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
    }
    void TearDown() override
    {
        // Each delete shortens the list through the destructor. This goes before the base
        // TearDown, so that the windows are gone before the fixture takes down its own parts.
        while (!FakePreview::made.empty())
            delete FakePreview::made.back();
        TransferTest::TearDown();
    }
    // newWindow false: one of the idle windows; otherwise a fresh one is made for it.
    CMyViewFileTask* Start(const std::string& name, Uint32 type, bool newWindow = true)
    {
        // The scan for a free window goes on from where it stopped: a new
        // window, the last, is the next it meets.
        if (newWindow) {
            new FakePreview();
            // The position counts from 0: with three windows it becomes 2, the one just made. With
            // newWindow false it stays where the last scan left it.
            CMyViewFileTask::sScanPosition = CMyViewFileWin::Count() - 1;
        }
        peer::Bytes path = peer::PathList({"docs"});
        return new CMyViewFileTask(path.data(), Uint32(path.size()), P(name).data(), P(name).data(), type,
                                   FourCC("ttxt"), false, false);
    }
};

TEST_F(ViewFileTest, TextAndPicturesArriveRawInTheWindow)
{
    peer::Bytes text = Pattern(20000, 1), picture = peer::ToBytes(BmpBytes(120, 100));
    remote.Write("docs/read.txt", text);
    remote.Write("docs/pic.bmp", picture);
    peer::TransferFaults f;
    f.closeWhenSent = true; // everything, then the close at once
    // Six more bytes after the file's own. Were they kept, the comparison with Copy() would fail.
    f.trailing = peer::ToBytes("beyond");
    files.SetFaults(f);
    struct Case {
        const char* name;
        Uint32 type;
        const peer::Bytes& data;
    };
    // Both passes run under the same faults, and each gets a fresh window, so made.back() is the
    // current one.
    for (const Case& c : {Case{"read.txt", FourCC("TEXT"), text}, Case{"pic.bmp", FourCC("BMP "), picture}}) {
        SCOPED_TRACE(c.name);
        CMyViewFileTask* task = Start(c.name, c.type);
        ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
        ASSERT_FALSE(FakePreview::made.empty());
        FakePreview* w = FakePreview::made.back();
        EXPECT_EQ(w->Copy(), c.data) << "what the server announced, nothing beyond";
        if (c.type == FourCC("TEXT"))
            EXPECT_EQ(w->Shown(), std::string(c.data.begin(), c.data.end()));
        else
            EXPECT_FALSE(w->HasDecoder()) << "the picture is final";
        EXPECT_EQ(w->refNum, task->refNum);
        auto request = files.Server().RequestsOfType(202).back();
        // Text and pictures both ask with 2 in field 204; a movie's request must lack the field.
        EXPECT_EQ(request.fields.Integer(204), 2u);
        EXPECT_EQ(request.fields.Text(201), c.name);
        // The task may be gone after this, so everything read from it comes before.
        Advance(600); // reaped; a finished preview leaves its window open
        EXPECT_EQ(FakePreview::made.back(), w);
    }
}

TEST_F(ViewFileTest, AMovieIsAskedLikeADownloadAndFollowsTheWindowsProgress)
{
    remote.Write("docs/film.mov", Pattern(3000));
    CMyViewFileTask* task = Start("film.mov", FourCC("MooV"));
    // Waits for the stage, not the end: with no transfer of its own, the task finishes only when
    // progress is reported to it.
    ASSERT_TRUE(PumpUntil([&] { return task->stage == CMyViewFileTask::kStageMovie; }));
    EXPECT_FALSE(files.Server().RequestsOfType(202).back().fields.Has(204));
    EXPECT_EQ(task->transfer, nullptr);
    ASSERT_EQ(FakePreview::made.size(), 1u);
    // The data handler's progress finds the window by its temporary file's
    // name, in any case, and moves its task.
    Uint8 temp[32] = {};
    ASSERT_TRUE(FakePreview::made[0]->GetTempFile().GetTempName(temp, sizeof temp));
    // Has to come before the name is lowercased, as this search minds the case.
    EXPECT_NE(std::string::npos, FakePreview::made[0]->GetMovieReference().find("tempfile=" + Str(temp)));
    // Byte 0 is the length, so the characters run from 1 to temp[0].
    for (Uint32 i = 1; i <= temp[0]; ++i)
        temp[i] = Uint8(std::tolower(temp[i]));
    // A name that no window has must leave the task's count alone.
    CMyViewFileWin::ReportStreamProgress(P("other.tmp").data(), 0, task->transferSize);
    EXPECT_EQ(0u, task->received);
    CMyViewFileWin::ReportStreamProgress(temp, 0, task->transferSize / 2);
    EXPECT_EQ(task->transferSize / 2, task->received);
    EXPECT_FALSE(task->IsFinished());
    // Reaching the full size is what finishes the task; at half of it the task was still running.
    CMyViewFileWin::ReportStreamProgress(temp, 0, task->transferSize);
    EXPECT_TRUE(task->IsFinished());
}

TEST_F(ViewFileTest, AnEmptyFileOpensNoConnection)
{
    remote.Write("docs/empty.txt", {});
    CMyViewFileTask* task = Start("empty.txt", FourCC("TEXT"));
    ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
    // A little more pumping, so that a connection opened late would still be seen.
    PumpFor(20ms);
    EXPECT_TRUE(files.Transfers().Sessions().empty());
    ASSERT_EQ(FakePreview::made.size(), 1u);
    EXPECT_TRUE(FakePreview::made[0]->HasNoTask()) << "the free window was never given the file";
    EXPECT_FALSE(FakePreview::made[0]->IsVisible());
}

TEST_F(ViewFileTest, ClosedEarlyTheTaskEndsAndItsWindowGoes)
{
    remote.Write("docs/cut.txt", Pattern(100000));
    peer::TransferFaults f;
    // The connection drops with 70000 of the 100000 bytes still to come.
    f.closeAfter = 30000;
    files.SetFaults(f);
    CMyViewFileTask* task = Start("cut.txt", FourCC("TEXT"));
    // Only the pointer is looked up, never followed, since the task may already be deleted.
    ASSERT_TRUE(PumpUntil([&] { return !Listed(task); }));
    EXPECT_TRUE(FakePreview::made.empty());
    EXPECT_EQ(alerts.Resources(), std::vector<Int16>{kAlertTransferError});
}

TEST_F(ViewFileTest, AStepWhileTheConnectionIsMadeWaitsForIt)
{
    peer::Bytes text = Pattern(5000, 3);
    remote.Write("docs/slow.txt", text);
    CMyViewFileTask* task = Start("slow.txt", FourCC("TEXT"));
    // Stops the pump in the short time between starting the connection and having it.
    ASSERT_TRUE(PumpUntil([&] { return task->stage == CMyViewFileTask::kStageConnecting; }));
    // Something else wakes the task before its connection is made.
    ASSERT_NE(UTransport::GetState(task->transfer), 3);
    EXPECT_NO_THROW(task->Process());
    // Listed() goes first: should the task have failed and been deleted, IsFinished() is not
    // called on it. The next line tells which of the two ended the wait.
    ASSERT_TRUE(PumpUntil([&] { return !Listed(task) || task->IsFinished(); }));
    ASSERT_TRUE(Listed(task));
    EXPECT_TRUE(alerts.shown.empty());
    ASSERT_FALSE(FakePreview::made.empty());
    EXPECT_EQ(FakePreview::made.back()->Shown(), std::string(text.begin(), text.end()));
}

TEST_F(ViewFileTest, IdleWindowsAreReusedInTurn)
{
    remote.Write("docs/t.txt", Pattern(100));
    FakePreview* a = new FakePreview();
    FakePreview* b = new FakePreview();
    CMyViewFileTask::sScanPosition = 0;
    std::vector<FakePreview*> used;
    for (int i = 0; i < 3; i++) {
        // No new window and no reset of the scan position, so each round goes on from the one
        // before: a, b, then round to a.
        CMyViewFileTask* task = Start("t.txt", FourCC("TEXT"), false);
        ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
        used.push_back(static_cast<FakePreview*>(task->window));
        // Done before the clock advances, while the task and its window pointer can still be read.
        task->window->DetachTask(); // the user is done with it: idle again
        Advance(600);
    }
    EXPECT_EQ(used, (std::vector<FakePreview*>{a, b, a}));
    EXPECT_EQ(FakePreview::made.size(), 2u);
}

} // namespace
