// The file windows' navigation, new folders and item information.
#include "FileCommandFixture.h"
#include "ItemsWinFakes.h"
#include "NameDialogFakes.h"

#include "client/windows/files/CMyFileInfoWin.h"

namespace {

constexpr Uint16 kAlt = 2;

struct FakeInfoWin : CMyFileInfoWin {
    std::string name, comment;
    bool nameEdited = false, commentEdited = false;
    void SetInfo(CPstr, CPstr, CPstr, Int16) override {}
    void GetFields(Pstr n, Pstr c, bool& ne, bool& ce) override
    {
        SetPstr(n, name);
        SetPstr(c, comment);
        ne = nameEdited;
        ce = commentEdited;
    }
};

struct FileWindowCommandTest : FileCommandTest {
    void SetUp() override
    {
        FileCommandTest::SetUp();
        FakeItemsWin::made.clear();
        CMyItemsWin::SetMaker(&FakeItemsWin::Make);
        FakeNewFolderWin::Reset();
        CMyNewFolderWin::SetMaker(&FakeNewFolderWin::Make);
        CMyFileInfoWin::SetMaker([](CWindow*, bool) -> CMyFileInfoWin* { return new FakeInfoWin; });
    }
    void TearDown() override
    {
        CMyItemsWin::SetMaker(nullptr);
        CMyNewFolderWin::SetMaker(nullptr);
        CMyFileInfoWin::SetMaker(nullptr);
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        ForEachWindow<CMyFileInfoWin>([](CMyFileInfoWin* w) { delete w; });
        FileCommandTest::TearDown();
    }
    static std::string Title(CWindow* w)
    {
        char b[256];
        return std::string(b, UWindow::GetTitle(w->GetRecord(), b, sizeof(b)));
    }
    static SRect Bounds(CWindow* w)
    {
        SRect r;
        w->GetBounds(r);
        return r;
    }
};

} // namespace

TEST_F(FileWindowCommandTest, AltAndTheOptionDecideWhetherTheWindowIsReused)
{
    struct Case {
        bool option;
        Uint16 modifiers;
        bool reused;
    } cases[] = {{false, 0, true}, {false, kAlt, false}, {true, 0, false}, {true, kAlt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " Alt " << c.modifiers);
        FakeItemsWin::made.clear();
        app->options.opt = c.option ? kOptSeparateFolderWindows : 0;
        app->options.fileLayout = kLayoutExplorer;
        FakeItemsWin* current = FakeItemsWin::OpenAt(kItemsFiles, PathBytes({"Docs"}));
        current->SetWindowBounds({100, 100, 500, 400});
        const peer::Bytes docs = PathBytes({"Docs"});
        app->DoOpenFolderWin(current, P("Old").data(), docs.data(), Uint32(docs.size()), c.modifiers);
        FakeItemsWin* shown = c.reused ? current : (FakeItemsWin::made.empty() ? nullptr : FakeItemsWin::made[0]);
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(c.reused, FakeItemsWin::made.empty());
        EXPECT_EQ(PathBytes({"Docs", "Old"}), peer::Bytes(shown->path, shown->path + shown->size));
        EXPECT_EQ("Old", Title(shown));
        EXPECT_EQ(1, shown->loads);
        if (!c.reused) {
            EXPECT_EQ(kLayoutExplorer, shown->layout);
            EXPECT_EQ(120, Bounds(shown).left) << "20 pixels right and down of the current window";
            EXPECT_EQ(120, Bounds(shown).top);
            EXPECT_EQ("Docs", current->Level()) << "the current window keeps its folder";
        }
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
    }
}

TEST_F(FileWindowCommandTest, AFolderAlreadyShownComesForward)
{
    FakeItemsWin* old = FakeItemsWin::OpenAt(kItemsFiles, PathBytes({"Docs", "Old"}));
    FakeItemsWin* current = FakeItemsWin::OpenAt(kItemsFiles, PathBytes({"Docs"}));
    const peer::Bytes docs = PathBytes({"Docs"});
    for (Uint16 modifiers : {Uint16(0), kAlt}) {
        app->DoOpenFolderWin(current, P("Old").data(), docs.data(), Uint32(docs.size()), modifiers);
        EXPECT_EQ(old, CWindow::GetFront(kWindowLayerDocument));
        current->BringToFront(true);
    }
    EXPECT_TRUE(FakeItemsWin::made.empty());
    EXPECT_EQ("Docs", current->Level());
    EXPECT_EQ(0, current->loads + old->loads);
}

TEST_F(FileWindowCommandTest, GoBackClimbsToTheParentAndToTheRoot)
{
    app->options.opt = 0;
    FakeItemsWin* w = FakeItemsWin::OpenAt(kItemsFiles, PathBytes({"Docs", "Old"}));
    app->DoOpenParentFolderWin(w, 0);
    EXPECT_EQ("Docs", w->Level());
    EXPECT_EQ("Docs", Title(w));
    app->DoOpenParentFolderWin(w, 0);
    EXPECT_EQ("root", w->Level());
    EXPECT_EQ("Files", Title(w));
    EXPECT_EQ(2, w->loads);
    app->DoOpenParentFolderWin(w, 0);
    EXPECT_EQ(2, w->loads) << "the root has no parent";

    // Another window shows the root: it comes forward, this one stays.
    FakeItemsWin* sub = FakeItemsWin::OpenAt(kItemsFiles, PathBytes({"Pub"}));
    app->DoOpenParentFolderWin(sub, 0);
    EXPECT_EQ(w, CWindow::GetFront(kWindowLayerDocument));
    EXPECT_EQ("Pub", sub->Level());

    // In the new-window case the root's own command runs.
    delete w;
    app->DoOpenParentFolderWin(sub, kAlt);
    ASSERT_EQ(1u, FakeItemsWin::made.size());
    EXPECT_EQ("root", FakeItemsWin::made[0]->Level());
    EXPECT_EQ("Pub", sub->Level());
}

TEST_F(FileWindowCommandTest, NewFolderAsksForItsNameAfterTheRight)
{
    CWindow window;
    Access(182, {});
    app->DoNewFolder(&window, nullptr, 0);
    EXPECT_EQ(std::vector<std::string>{"You are not allowed to create folders."}, Alerts());
    EXPECT_EQ(0, FakeNewFolderWin::made);

    Access(182, {5});
    TypeName(FakeNewFolderWin::script, "Drafts").Press(1);
    const peer::Bytes docs = PathBytes({"Docs"});
    app->DoNewFolder(&window, docs.data(), Uint32(docs.size()));
    EXPECT_EQ("Enter a name for the new folder:", FakeNewFolderWin::prompt);
    auto sent = RequestsThroughMarker(205);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Drafts", sent[0].fields.Text(201));
    EXPECT_EQ(docs, sent[0].fields.Data(202));
}

TEST_F(FileWindowCommandTest, SavingInformationSendsOnlyTheEditedFields)
{
    struct Case {
        std::string name, comment;
        bool nameEdited, commentEdited;
        bool folder;
        std::initializer_list<Uint32> bits;
        std::string alert;         // empty: sent
        std::string sentName;      // field 211, "-" when absent
        peer::Bytes sentComment;   // field 210, empty when absent
    } cases[] = {
        {"a.txt", "new words", false, true, false, {28}, "", "-", {'n', 'e', 'w', ' ', 'w', 'o', 'r', 'd', 's'}},
        {"b.txt", "", true, false, false, {28}, "", "b.txt", {}},
        {"a.txt", "", false, true, false, {28}, "", "-", {0}},
        {"Docs", "x", false, true, true, {28}, "You are not allowed set comments for folders.", "", {}},
        {"a.txt", "x", true, false, false, {29}, "You are not allowed set comments for files.", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.comment);
        Events().clear();
        server.ClearRecord();
        Access(182, c.bits);
        auto* info = static_cast<FakeInfoWin*>(CMyFileInfoWin::New(nullptr, c.folder));
        const Uint64 serial = info->GetSerial();
        const peer::Bytes docs = PathBytes({"Docs"});
        info->TakePath(static_cast<Uint8*>(UMemory::NewCopy(docs.data(), Uint32(docs.size()))), Uint32(docs.size()));
        info->SetItemName(P("a.txt").data());
        info->name = c.name, info->comment = c.comment;
        info->nameEdited = c.nameEdited, info->commentEdited = c.commentEdited;
        app->DoSaveFileInfo(info);
        auto sent = RequestsThroughMarker(207);
        if (!c.alert.empty()) {
            EXPECT_EQ(std::vector<std::string>{c.alert}, Alerts());
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(CWindow::IsLive(info, serial)) << "the window stays";
            delete info;
            continue;
        }
        EXPECT_FALSE(CWindow::IsLive(info, serial));
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ("a.txt", sent[0].fields.Text(201)) << "the current name";
        EXPECT_EQ(docs, sent[0].fields.Data(202));
        EXPECT_EQ(c.sentName != "-", sent[0].fields.Has(211));
        if (c.sentName != "-") {
            EXPECT_EQ(c.sentName, sent[0].fields.Text(211));
        }
        EXPECT_EQ(c.sentComment, sent[0].fields.Data(210));
    }
}

TEST_F(FileWindowCommandTest, AnEmptyNameBeepsAndKeepsTheWindow)
{
    Access(182, {28});
    auto* info = static_cast<FakeInfoWin*>(CMyFileInfoWin::New(nullptr, false));
    info->SetItemName(P("a.txt").data());
    info->nameEdited = true;
    const int bells = Bells();
    app->DoSaveFileInfo(info);
    EXPECT_EQ(bells + 1, Bells());
    EXPECT_TRUE(RequestsThroughMarker(207).empty());
    delete info;
}

TEST_F(FileWindowCommandTest, GetInfoAsksForTheSelectedItem)
{
    CWindow window;
    const peer::Bytes docs = PathBytes({"Docs"});
    app->DoGetFileInfo(&window, P("a.txt").data(), docs.data(), Uint32(docs.size()));
    app->DoGetFileInfo(&window, P("").data(), docs.data(), Uint32(docs.size()));
    auto sent = RequestsThroughMarker(206);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("a.txt", sent[0].fields.Text(201));
    EXPECT_EQ(docs, sent[0].fields.Data(202));
}
