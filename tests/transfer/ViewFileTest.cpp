#include "TransferFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/toolbar/CMyPreviewTarget.h"

namespace {

struct FakePreview : CMyPreviewTarget {
    static inline std::vector<FakePreview*> made;
    CMyViewFileTask* task = nullptr;
    peer::Bytes text, image;
    bool movie = false;
    bool streamEnded = false;
    Uint32 transferSize = 0, refNum = 0;

    FakePreview()
    {
        made.push_back(this);
        Enter(this);
    }
    ~FakePreview() override
    {
        Leave(this);
        if (task)
            task->ReleaseWindow();
        made.erase(std::remove(made.begin(), made.end(), this), made.end());
    }
    bool BeginView(CMyViewFileTask* t, const void*, Uint32, CPstr, Uint32 type, Uint32, Uint32, Uint32 size,
                   Uint32 ref, bool) override
    {
        task = t;
        movie = type == FourCC("MooV");
        transferSize = size;
        refNum = ref;
        return true;
    }
    void AddTextData(const void* d, Uint32 n) override
    {
        text.insert(text.end(), static_cast<const Uint8*>(d), static_cast<const Uint8*>(d) + n);
    }
    void AddImageData(const void* d, Uint32 n) override
    {
        image.insert(image.end(), static_cast<const Uint8*>(d), static_cast<const Uint8*>(d) + n);
    }
    void SetTextFont(const SMyFontInfo&) override {}
    void DetachTask() override { task = nullptr; }
    bool HasNoTask() override { return task == nullptr; }
    bool CanClose() override { return true; }
    void BeginClose() override {}
    bool EndMovieStream() override
    {
        streamEnded = movie;
        return movie;
    }
};

class ViewFileTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        CMyPreviewTarget::SetMaker([](CWindow*) -> CMyPreviewTarget* { return new FakePreview(); });
    }
    void TearDown() override
    {
        while (!FakePreview::made.empty())
            delete FakePreview::made.back();
        CMyPreviewTarget::SetMaker(nullptr);
        TransferTest::TearDown();
    }
    CMyViewFileTask* Start(const std::string& name, Uint32 type, bool newWindow = true)
    {
        peer::Bytes path = peer::PathList({"docs"});
        return new CMyViewFileTask(path.data(), Uint32(path.size()), P(name).data(), P(name).data(), type,
                                   FourCC("ttxt"), false, newWindow);
    }
};

TEST_F(ViewFileTest, TextAndPicturesArriveRawInTheWindow)
{
    peer::Bytes text = Pattern(20000, 1), picture = Pattern(50000, 2);
    remote.Write("docs/read.txt", text);
    remote.Write("docs/pic.gif", picture);
    peer::TransferFaults f;
    f.closeWhenSent = true; // everything, then the close at once
    f.trailing = peer::ToBytes("beyond");
    files.SetFaults(f);
    struct Case {
        const char* name;
        Uint32 type;
        const peer::Bytes& data;
    };
    for (const Case& c : {Case{"read.txt", FourCC("TEXT"), text}, Case{"pic.gif", FourCC("GIFf"), picture}}) {
        SCOPED_TRACE(c.name);
        CMyViewFileTask* task = Start(c.name, c.type);
        ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
        ASSERT_FALSE(FakePreview::made.empty());
        FakePreview* w = FakePreview::made.back();
        EXPECT_EQ(c.type == FourCC("TEXT") ? w->text : w->image, c.data);
        EXPECT_EQ(w->refNum, task->refNum);
        auto request = files.Server().RequestsOfType(202).back();
        EXPECT_EQ(request.fields.Integer(204), 2u);
        EXPECT_EQ(request.fields.Text(201), c.name);
        Advance(600); // reaped; a finished preview leaves its window open
        EXPECT_EQ(FakePreview::made.back(), w);
    }
}

TEST_F(ViewFileTest, AMovieIsAskedLikeADownloadAndFollowsTheWindowsProgress)
{
    remote.Write("docs/film.mov", Pattern(3000));
    CMyViewFileTask* task = Start("film.mov", FourCC("MooV"));
    ASSERT_TRUE(PumpUntil([&] { return task->stage == CMyViewFileTask::kStageMovie; }));
    EXPECT_FALSE(files.Server().RequestsOfType(202).back().fields.Has(204));
    EXPECT_EQ(task->transfer, nullptr);
    ASSERT_EQ(FakePreview::made.size(), 1u);
    task->SetProgress(0, task->transferSize / 2);
    EXPECT_FALSE(task->IsFinished());
    task->SetProgress(0, task->transferSize);
    EXPECT_TRUE(task->IsFinished());
}

TEST_F(ViewFileTest, AnEmptyFileOpensNoConnection)
{
    remote.Write("docs/empty.txt", {});
    CMyViewFileTask* task = Start("empty.txt", FourCC("TEXT"));
    ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
    PumpFor(20ms);
    EXPECT_TRUE(files.Transfers().Sessions().empty());
    EXPECT_TRUE(FakePreview::made.empty());
}

TEST_F(ViewFileTest, ClosedEarlyTheTaskEndsAndItsWindowGoes)
{
    remote.Write("docs/cut.txt", Pattern(100000));
    peer::TransferFaults f;
    f.closeAfter = 30000;
    files.SetFaults(f);
    CMyViewFileTask* task = Start("cut.txt", FourCC("TEXT"));
    ASSERT_TRUE(PumpUntil([&] { return !Listed(task); }));
    EXPECT_TRUE(FakePreview::made.empty());
    EXPECT_EQ(alerts.Resources(), std::vector<Int16>{kAlertTransferError});
}

TEST_F(ViewFileTest, AStepWhileTheConnectionIsMadeWaitsForIt)
{
    peer::Bytes text = Pattern(5000, 3);
    remote.Write("docs/slow.txt", text);
    CMyViewFileTask* task = Start("slow.txt", FourCC("TEXT"));
    ASSERT_TRUE(PumpUntil([&] { return task->stage == CMyViewFileTask::kStageConnecting; }));
    // Something else wakes the task before its connection is made.
    ASSERT_NE(UTransport::GetState(task->transfer), 3);
    EXPECT_NO_THROW(task->Process());
    ASSERT_TRUE(PumpUntil([&] { return !Listed(task) || task->IsFinished(); }));
    ASSERT_TRUE(Listed(task));
    EXPECT_TRUE(alerts.shown.empty());
    ASSERT_FALSE(FakePreview::made.empty());
    EXPECT_EQ(FakePreview::made.back()->text, text);
}

TEST_F(ViewFileTest, IdleWindowsAreReusedInTurn)
{
    remote.Write("docs/t.txt", Pattern(100));
    FakePreview* a = new FakePreview();
    FakePreview* b = new FakePreview();
    CMyViewFileTask::sScanPosition = 0;
    std::vector<FakePreview*> used;
    for (int i = 0; i < 3; i++) {
        CMyViewFileTask* task = Start("t.txt", FourCC("TEXT"), false);
        ASSERT_TRUE(PumpUntil([&] { return task->IsFinished(); }));
        used.push_back(static_cast<FakePreview*>(task->window));
        task->window->DetachTask(); // the user is done with it: idle again
        Advance(600);
    }
    EXPECT_EQ(used, (std::vector<FakePreview*>{a, b, a}));
    EXPECT_EQ(FakePreview::made.size(), 2u);
}

} // namespace
