// The file windows' navigation, new folders and item information.
#include "FileCommandFixture.h"
#include "ItemsWinFakes.h"
#include "NameDialogFakes.h"

#include "client/app/CMyCacheList.h"
#include "client/windows/files/CMyFileExplWin.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "framework/views/CTextView.h"

#include <algorithm>

namespace {

// The modifiers value the tests pass for a held Alt key; 0 stands for no modifier.
constexpr Uint16 kAlt = 2;

// Tests leave their windows open, both those they open themselves and those the commands make, and
// TearDown deletes them by kind. A test may therefore stop at a failed ASSERT without closing
// anything first.
struct FileWindowCommandTest : FileCommandTest {
    void SetUp() override
    {
        FileCommandTest::SetUp();
        // The dialog's script, count and prompt are static and outlive a test. Reset empties them
        // and sets the watch for the next dialog, so made counts from 0 in this test.
        NewFolderDialog::Reset();
    }
    void TearDown() override
    {
        // The windows go before the base class takes its own fixture down. A RecordingFileWin is a
        // CMyItemsWin too, so this pass also deletes the ones a test opened.
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        ForEachWindow<CMyFileInfoWin>([](CMyFileInfoWin* w) { delete w; });
        FileCommandTest::TearDown();
    }
    static std::string Title(CWindow* w)
    {
        char b[256];
        // GetTitle fills b and returns the length, which bounds the string. Both happen before the
        // constructor reads b, so the buffer needs no initial value.
        return std::string(b, UWindow::GetTitle(w->GetRecord(), b, sizeof(b)));
    }
    // The fields as the user left them: what SetInfo showed, then typed over.
    static void Fill(CMyFileInfoWin* info, const std::string& name, const std::string& comment, bool nameEdited,
                     bool commentEdited)
    {
        // SetInfo supplies the value of a field the user left alone. An edited field gets its
        // value from Type instead, so the text and the edited state arrive together.
        info->SetInfo(P(nameEdited ? "" : name).data(), P(commentEdited ? "" : comment).data(), P("").data(), 0);
        if (nameEdited)
            Type(info->GetNameField(), name);
        if (commentEdited)
            Type(info->GetCommentField(), comment);
    }
    // Setting the text is followed by the field's option 2, which Fill wants just for the fields a
    // case calls edited. A field that SetInfo alone filled never passes through here.
    static void Type(CTextView* field, const std::string& text)
    {
        field->SetText(text.data(), Uint32(text.size()));
        field->SetOption2(true);
    }
    static SRect Bounds(CWindow* w)
    {
        SRect r;
        w->GetBounds(r);
        return r;
    }
    // The file windows the commands made: every one but those the test opened.
    std::vector<CMyItemsWin*> Made(std::initializer_list<CMyItemsWin*> opened)
    {
        std::vector<CMyItemsWin*> made;
        // The list counts from 1, so the loop includes GetCount() itself. The cast relies on the
        // list holding nothing but file windows.
        for (Uint32 i = 1; i <= app->fileWinList.GetCount(); ++i) {
            auto* w = static_cast<CMyItemsWin*>(app->fileWinList.GetItem(i));
            if (std::find(opened.begin(), opened.end(), w) == opened.end())
                made.push_back(w);
        }
        return made;
    }
    // The listings of path the peer was asked for (the root: none given),
    // once the first has arrived and the link has passed everything after it.
    size_t Listings(const peer::Bytes& path)
    {
        // Each comparison yields 0 or 1 and is added to n. For a subfolder, field 202 must be
        // present before its bytes are compared; for the root its absence is the match.
        auto count = [&] {
            size_t n = 0;
            for (auto& t : server.RequestsOfType(200))
                n += path.empty() ? !t.fields.Has(202) : t.fields.Has(202) && t.fields.Data(202) == path;
            return n;
        };
        // The result of the wait is not checked here. If no listing arrives, the function returns
        // 0 and the caller's comparison with 1 reports it.
        PumpUntil([&] { return count() > 0; });
        RequestsThroughMarker(200);
        return count();
    }
};

} // namespace

// Alt inverts the option: the current window is reused exactly when the two agree, both off or
// both on. The four cases cover every combination.
TEST_F(FileWindowCommandTest, AltAndTheOptionDecideWhetherTheWindowIsReused)
{
    struct Case {
        bool option;
        Uint16 modifiers;
        bool reused;
    } cases[] = {{false, 0, true}, {false, kAlt, false}, {true, 0, false}, {true, kAlt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " Alt " << c.modifiers);
        // Listings counts over the whole record, and every case asks for the same path. Without
        // this, the second case would count 2 instead of 1.
        server.ClearRecord();
        app->cacheList->Clear(); // each case lists the folder afresh
        app->options.opt = c.option ? kOptSeparateFolderWindows : 0;
        // The test's own window is a list window, so a command-made window of the explorer class
        // shows that the layout option was followed.
        app->options.fileLayout = kLayoutExplorer;
        RecordingFileWin* current = RecordingFileWin::OpenAt(PathBytes({"Docs"}));
        // A known corner makes the new window's place predictable: 100 + 20 gives the 120 expected
        // below for both left and top.
        current->SetWindowBounds({100, 100, 500, 400});
        const peer::Bytes docs = PathBytes({"Docs"});
        app->DoOpenFolderWin(current, P("Old").data(), docs.data(), Uint32(docs.size()), c.modifiers);
        const std::vector<CMyItemsWin*> made = Made({current});
        // When a new window was due but none was made, shown becomes null and the ASSERT ends the
        // test before an empty vector is indexed.
        CMyItemsWin* shown = c.reused ? current : (made.empty() ? nullptr : made[0]);
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(c.reused, made.empty());
        EXPECT_EQ(PathBytes({"Docs", "Old"}), PathOf(shown));
        EXPECT_EQ("Old", Title(shown));
        EXPECT_EQ(1u, Listings(PathBytes({"Docs", "Old"})));
        if (c.reused) {
            EXPECT_EQ(1, current->loads);
        } else {
            EXPECT_EQ(0, current->loads);
            EXPECT_NE(nullptr, dynamic_cast<CMyFileExplWin*>(shown)) << "the layout of the option";
            EXPECT_EQ(120, Bounds(shown).left) << "20 pixels right and down of the current window";
            EXPECT_EQ(120, Bounds(shown).top);
            EXPECT_EQ("Docs", current->Level()) << "the current window keeps its folder";
        }
        // A window left on Docs/Old would simply come forward in the next case, with no load.
        // Leftovers would also be counted by Made, which leaves out just the windows given to it.
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
    }
}

TEST_F(FileWindowCommandTest, AFolderAlreadyShownComesForward)
{
    RecordingFileWin* old = RecordingFileWin::OpenAt(PathBytes({"Docs", "Old"}));
    RecordingFileWin* current = RecordingFileWin::OpenAt(PathBytes({"Docs"}));
    const peer::Bytes docs = PathBytes({"Docs"});
    // Since Alt inverts the option, running both modifiers covers the reuse path and the
    // new-window path whatever the option holds. An open window of the folder takes precedence
    // over both.
    for (Uint16 modifiers : {Uint16(0), kAlt}) {
        app->DoOpenFolderWin(current, P("Old").data(), docs.data(), Uint32(docs.size()), modifiers);
        EXPECT_EQ(old, CWindow::GetFront(kWindowLayerDocument));
        // The second pass proves something only if old is no longer in front, so current is raised
        // again.
        current->BringToFront(true);
    }
    EXPECT_TRUE(Made({old, current}).empty());
    EXPECT_EQ("Docs", current->Level());
    // The counters never go down, so a sum of 0 means neither window loaded.
    EXPECT_EQ(0, current->loads + old->loads);
}

TEST_F(FileWindowCommandTest, GoBackClimbsToTheParentAndToTheRoot)
{
    // With the option off and no modifier the window itself is reused, so w climbs in place:
    // Docs/Old, then Docs, then the root, with one load for each step.
    app->options.opt = 0;
    RecordingFileWin* w = RecordingFileWin::OpenAt(PathBytes({"Docs", "Old"}));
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
    RecordingFileWin* sub = RecordingFileWin::OpenAt(PathBytes({"Pub"}));
    app->DoOpenParentFolderWin(sub, 0);
    EXPECT_EQ(w, CWindow::GetFront(kWindowLayerDocument));
    EXPECT_EQ("Pub", sub->Level());

    // In the new-window case the root's own command runs.
    delete w;
    app->DoOpenParentFolderWin(sub, kAlt);
    const std::vector<CMyItemsWin*> made = Made({sub});
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ("root", LevelOf(made[0]));
    EXPECT_EQ("Pub", sub->Level());
}

TEST_F(FileWindowCommandTest, NewFolderAsksForItsNameAfterTheRight)
{
    CWindow window;
    Access(182, {});
    app->DoNewFolder(&window, nullptr, 0);
    // The refusal is the sole alert and made stays 0, so the right is checked before a dialog is
    // built.
    EXPECT_EQ(std::vector<std::string>{"You are not allowed to create folders."}, Alerts());
    EXPECT_EQ(0, NewFolderDialog::made);

    Access(182, {5});
    // The script is queued first because the dialog is played inside DoNewFolder: it types the
    // name, then presses button 1 to create.
    TypeName(NewFolderDialog::script, "Drafts").Press(1);
    const peer::Bytes docs = PathBytes({"Docs"});
    app->DoNewFolder(&window, docs.data(), Uint32(docs.size()));
    // TypeName noted the prompt while the dialog was up, so it can be compared after the dialog
    // has gone.
    EXPECT_EQ("Enter a name for the new folder:", NewFolderDialog::prompt);
    auto sent = RequestsThroughMarker(205);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Drafts", sent[0].fields.Text(201));
    EXPECT_EQ(docs, sent[0].fields.Data(202));
}

// Right 28 lets a file's information be saved but not a folder's, and 29 alone does not do for a
// file, even when just the name was edited. A refused save alerts, sends nothing and leaves the
// window open; a successful one closes it.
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
        // Alerts() is compared as a whole list, so an alert from an earlier row would make this
        // one fail.
        Events().clear();
        server.ClearRecord();
        Access(182, c.bits);
        auto* info = new CMyFileInfoWin(nullptr, c.folder);
        // The serial must be read before the save, which may delete the window. Afterwards IsLive
        // identifies the window by pointer and serial, without reading through a pointer that may
        // dangle.
        const Uint64 serial = info->GetSerial();
        const peer::Bytes docs = PathBytes({"Docs"});
        // The window is handed a heap copy of the path, and nothing here frees that copy.
        info->TakePath(static_cast<Uint8*>(UMemory::NewCopy(docs.data(), Uint32(docs.size()))), Uint32(docs.size()));
        // The item's current name is the same in every row, whatever Fill puts in the name field.
        // In the b.txt row the request therefore carries a.txt in field 201 and b.txt in 211.
        info->SetItemName(P("a.txt").data());
        Fill(info, c.name, c.comment, c.nameEdited, c.commentEdited);
        app->DoSaveFileInfo(info);
        auto sent = RequestsThroughMarker(207);
        if (!c.alert.empty()) {
            EXPECT_EQ(std::vector<std::string>{c.alert}, Alerts());
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(CWindow::IsLive(info, serial)) << "the window stays";
            // A refused save left the window open, so it is deleted here before the next row. The
            // rest of the loop body applies to sent rows alone.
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
    // With right 28 granted, the save cannot be stopped for want of a right, so the beep comes
    // from the name.
    Access(182, {28});
    auto* info = new CMyFileInfoWin(nullptr, false);
    info->SetItemName(P("a.txt").data());
    Fill(info, "", "", true, false);
    // The count is taken just before the command and compared as a difference, so earlier bells do
    // not matter.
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
    // Two calls give one request, and its name field shows that it came from the first.
    app->DoGetFileInfo(&window, P("").data(), docs.data(), Uint32(docs.size()));
    auto sent = RequestsThroughMarker(206);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("a.txt", sent[0].fields.Text(201));
    EXPECT_EQ(docs, sent[0].fields.Data(202));
}
