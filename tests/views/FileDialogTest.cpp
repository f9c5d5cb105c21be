// The program's open and save dialogs on the off-screen display over a real
// temporary folder, driven by keys and clicks injected while they wait.
#include "../support/ManualLoop.h"
#include "../support/ModalSteps.h"
#include "../support/OffscreenScreen.h"
#include "../support/TempFolder.h"

#include "framework/base/UFileSys.h"
#include "framework/base/UPString.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CFileDialog.h"
#include "framework/views/CFolderEntriesView.h"
#include "framework/views/CTextView.h"
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Display = platform::display::OffscreenDisplay;

std::string Name(const CFolderEntriesView::SEntry* e)
{
    return e ? std::string(e->name.begin(), e->name.end()) : "";
}

// Entries are numbered from 1, so the loop runs up to and including the item count.
std::vector<std::string> Names(CFolderEntriesView* list)
{
    std::vector<std::string> out;
    for (Uint32 i = 1; i <= list->GetItemCount(); ++i)
        out.push_back(Name(list->GetEntry(i)));
    return out;
}

// Takes ownership of ref: the path is copied out before the ref is disposed, so a caller must not
// use the ref again. A null ref, which is how the dialogs answer that nothing was chosen, gives an
// empty string, so one comparison serves both outcomes.
std::string PathOf(SFileRef* ref)
{
    std::string path = ref ? std::string(ref->path, ref->length) : "";
    UFileSys::Dispose(ref);
    return path;
}

// The dialog calls return only once the user has chosen or cancelled, so a test queues its input
// with Steps first and then makes the call; the queued functions run inside it.
struct FileDialogTest : ::testing::Test {
    ManualLoop loop;
    OffscreenScreen screen;
    TempFolder folder{"mirolan-dialog-"};
    StFileRef folderRef;
    // Holds on to the loop and the display, so it is declared after both and is destroyed before
    // them.
    ModalSteps driver{loop, screen.display};

    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        UApplication::Init();
        // A fatal failure here keeps the test body from running, so no dialog is opened on an
        // empty path.
        ASSERT_FALSE(folder.path.empty());
        folderRef.Reset(UFileSys::NewRefFromPath(folder.path.data(), Uint32(folder.path.size())));
    }
    // Windows a failed test left open are deleted first, while the font provider is still set and
    // the loop can still be drained.
    void TearDown() override
    {
        CWindow::DeleteAll();
        ManualLoop::Drain();
        platform::graphics::SetFontProvider(nullptr);
    }
    Display& display() { return screen.display; }
    static platform::display::WindowId Id(CWindow* w) { return ModalSteps::Id(w); }
    static CWindow* Front() { return ModalSteps::Front(); }

    struct Step {
        bool onAlert = false; // else on the dialog
        std::function<void(CWindow*)> run;
    };
    // Turns each Step into a window test and an action for the driver. A window matches when "is
    // not a CFileDialog" equals onAlert, so a step meant for the alert is not run on the dialog,
    // nor the other way round. Call this before the modal call it is to drive.
    void Steps(std::vector<Step> steps)
    {
        std::vector<ModalSteps::Step> out;
        for (Step& s : steps) {
            // Copied so that the closure does not refer to s, which is gone when this function
            // returns, before the steps run.
            const bool alert = s.onAlert;
            out.push_back({[alert](CWindow* w) { return (dynamic_cast<CFileDialog*>(w) == nullptr) == alert; },
                           std::move(s.run)});
        }
        driver.Run(std::move(out));
    }
    void Steps(std::function<void(CWindow*)> one) { Steps(std::vector<Step>{Step{false, std::move(one)}}); }
    void Key(CWindow* w, Uint16 code, char32_t c, unsigned modifiers = 0) { driver.Key(w, code, c, modifiers); }
    void Type(CWindow* w, const std::string& text) { driver.Type(w, text); }
    void Click(CWindow* w, Int32 x, Int32 y) { driver.Click(w, x, y); }
    // Replaces what the name field holds.
    void Retype(CWindow* w, const std::string& text)
    {
        Key(w, kKeyCodeEnd, 0);
        for (Uint32 n = dynamic_cast<CFileDialog*>(w)->GetNameField()->GetTextLength(); n > 0; --n)
            Key(w, 145, 8); // Backspace
        Type(w, text);
    }
    // Row n (from 1) of the entries, inside the scroller's bevel.
    void ClickRow(CWindow* w, Uint32 row) { Click(w, 100, 42 + Int32(row - 1) * 18 + 9); }
    // One byte is enough: the tests look at names and at whether a file exists, not at contents.
    void Touch(const std::string& rel) { folder.Write(rel, {'x'}); }
};

constexpr CPstr kReport = "report.final.txt"_pstr;

TEST_F(FileDialogTest, SavingAddsTheDefaultExtensionAndMakesTypedNamesValid)
{
    static constexpr CPstr kPrompt = "Save Bookmark"_pstr;
    // No steps are queued: without installed procs the call has to answer none by itself.
    EXPECT_EQ(PathOf(UFileSys::UserSaveFile(folderRef.Get(), kReport, kPrompt)), "") << "none before Install";
    CFileDialog::Install();
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"summary", "summary.txt"}, // the default name's extension after its last '.'
        {"notes.md", "notes.md"},   // a name with its own keeps it
        {"a:b", "a-b.txt"},         // what no file name may hold
        {"trail. ", "trail--.txt"}, // nor end with
    };
    // The last case shows two rules at once. The '.' and the space that end "trail. " each become
    // '-', and that final '.' does not count as an extension, so ".txt" is still added and gives
    // "trail--.txt".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Capturing by reference is sound because the step runs inside the UserSaveFile call
        // below, while c is still alive.
        Steps([&](CWindow* w) {
            auto* d = dynamic_cast<CFileDialog*>(w);
            EXPECT_EQ(display().GetTitle(Id(w)), "Save Bookmark");
            EXPECT_EQ(d->GetFolder(), folder.path);
            // Element 0 of a Pascal string is its length, here 16.
            EXPECT_EQ(d->GetNameField()->GetTextLength(), kReport[0]) << "the default name proposed";
            Type(w, c.typed); // over the proposed name, selected
            Key(w, kKeyCodeReturn, '\r');
        });
        EXPECT_EQ(PathOf(UFileSys::UserSaveFile(folderRef.Get(), kReport, kPrompt)), folder.At(c.saved));
        EXPECT_EQ(CWindow::GetFront(kWindowLayerModal), nullptr) << "the dialog is gone";
        // Empties the loop so that nothing left over from this dialog reaches the next case's.
        ManualLoop::Drain();
    }
    // The procs are shared by the whole process; clearing them restores the state that the first
    // expectation of this test relies on.
    UFileSys::SetFileDialogProcs(nullptr, nullptr);
}

TEST_F(FileDialogTest, TheDefaultNameIsProposedAndAnExistingFileReplacedOnlyWhenTheUserSaysSo)
{
    Touch("report.final.txt");
    // The inner closure copies code and c, since it outlives this call's parameters.
    auto key = [this](Uint16 code, char32_t c) { return [this, code, c](CWindow* w) { Key(w, code, c); }; };
    // Return on the dialog brings up the alert, because the proposed name already exists. Return
    // there replaces and ends both windows; Escape there only goes back to the dialog, so the
    // second case needs a third step, another Escape, to end with nothing chosen.
    struct Case {
        const char* name;
        std::vector<Step> input;
        bool chosen;
    } cases[] = {
        {"replace",
         {{false, key(kKeyCodeReturn, '\r')},
          {true,
           [this](CWindow* w) {
               EXPECT_EQ(display().GetTitle(Id(w)), "Replace File");
               Key(w, kKeyCodeReturn, '\r');
           }}},
         true},
        {"keep, then cancel",
         {{false, key(kKeyCodeReturn, '\r')}, {true, key(kKeyCodeEscape, 0x1B)}, {false, key(kKeyCodeEscape, 0x1B)}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is copied, as the cases are const and Steps consumes its argument.
        Steps(c.input);
        std::string chosen = PathOf(CFileDialog::RunSave(folderRef.Get(), kReport, nullptr));
        EXPECT_EQ(chosen, c.chosen ? folder.At("report.final.txt") : "");
        EXPECT_TRUE(fs::exists(folder.At("report.final.txt"))) << "the dialog only chooses";
        ManualLoop::Drain();
    }
}

TEST_F(FileDialogTest, FoldersComeFirstHiddenOnesStayOutAndTheUserWalksInAndOut)
{
    fs::create_directories(folder.At("b/inner"));
    fs::create_directories(folder.At("A"));
    Touch("z.txt");
    Touch("B.txt");
    Touch(".hidden");
    Touch("b/inner/deep.txt");
    auto dialog = [](CWindow* w) { return dynamic_cast<CFileDialog*>(w); };
    // Most steps end with the input that changes the folder, and the next one checks the result.
    Steps(std::vector<Step>{
        {false,
         [&](CWindow* w) {
             EXPECT_EQ(display().GetTitle(Id(w)), "Open");
             // Plain byte order would put "B.txt" before "b"; here both folders precede both
             // files, and ".hidden" is missing.
             EXPECT_EQ(Names(dialog(w)->GetEntries()), (std::vector<std::string>{"A", "b", "B.txt", "z.txt"}));
             // Row 2 is b, clicked at y = 42 + 18 + 9 = 69, halfway down its 18-pixel row.
             ClickRow(w, 2);
             Key(w, kKeyCodeReturn, '\r'); // into b
         }},
        {false,
         [&](CWindow* w) {
             EXPECT_EQ(dialog(w)->GetFolder(), folder.At("b"));
             EXPECT_EQ(Names(dialog(w)->GetEntries()), std::vector<std::string>{"inner"});
             // Return needs a selected entry; inner is the only one, so a single Down reaches it.
             Key(w, kKeyCodeDown, 0);
             Key(w, kKeyCodeReturn, '\r'); // into inner
         }},
        {false,
         [&](CWindow* w) {
             EXPECT_EQ(Names(dialog(w)->GetEntries()), std::vector<std::string>{"deep.txt"});
             Click(w, 410, 20); // Parent
         }},
        {false,
         [&](CWindow* w) {
             EXPECT_EQ(dialog(w)->GetFolder(), folder.At("b"));
             EXPECT_EQ(Name(dialog(w)->GetEntries()->GetSelectedEntry()), "inner") << "the folder left stays in sight";
             // This leads back to the first folder with its four rows, so row 4, clicked in the
             // next step, is z.txt.
             Click(w, 410, 20);
         }},
        {false, [&](CWindow* w) { ClickRow(w, 4); }},
        {false, [&](CWindow* w) { Click(w, 400, 304); }}, // Open on z.txt
    });
    EXPECT_EQ(PathOf(CFileDialog::RunOpen(folderRef.Get())), folder.At("z.txt"));
}

TEST_F(FileDialogTest, CancelAndNothingChosenAnswerNone)
{
    Touch("one.txt");
    // The fixture is passed in as an argument, so the inputs in the table need no captures.
    struct Case {
        const char* name;
        std::function<void(FileDialogTest&, CWindow*)> input;
    } cases[] = {
        {"Escape", [](FileDialogTest& f, CWindow* w) { f.Key(w, kKeyCodeEscape, 0x1B); }},
        {"Cancel", [](FileDialogTest& f, CWindow* w) { f.Click(w, 300, 304); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps([this, &c](CWindow* w) { c.input(*this, w); });
        EXPECT_EQ(PathOf(CFileDialog::RunOpen(folderRef.Get())), "");
        EXPECT_EQ(CWindow::GetFront(kWindowLayerModal), nullptr);
        ManualLoop::Drain();
    }
}

// Both refusals leave the dialog open, which the later steps prove by going on with it until
// one.txt is chosen.
TEST_F(FileDialogTest, NothingSelectedOrANameThatDoesNotConvertBeepsAndWaits)
{
    Touch("one.txt");
    Touch("\xE6\x97\xA5.txt"); // no Mac Roman character for it
    int bells = 0;
    // The bell count is read before the click, and the next step expects exactly one more. It is
    // read afresh on each use, so both refusals are measured separately.
    auto open = [&](CWindow* w) {
        bells = display().Bells();
        Click(w, 400, 304);
    };
    auto beeped = [&](CWindow*) { EXPECT_EQ(display().Bells(), bells + 1); };
    Steps(std::vector<Step>{{false, open},
                            {false,
                             [&](CWindow* w) {
                                 beeped(w);
                                 // The character that does not convert is listed as '?', which
                                 // sorts before 'o' and so puts this file in row 1. It can be
                                 // selected, but opening it beeps.
                                 EXPECT_EQ(Names(dynamic_cast<CFileDialog*>(w)->GetEntries()),
                                           (std::vector<std::string>{"?.txt", "one.txt"}));
                                 ClickRow(w, 1);
                             }},
                            {false, open},
                            {false,
                             [&](CWindow* w) {
                                 beeped(w);
                                 // A name that converts is accepted by the same button, which ends
                                 // the dialog.
                                 ClickRow(w, 2);
                                 Click(w, 400, 304);
                             }}});
    EXPECT_EQ(PathOf(CFileDialog::RunOpen(folderRef.Get())), folder.At("one.txt"));
}

TEST_F(FileDialogTest, ANameOverTheHostsLimitIsRefusedAndTheDialogStays)
{
    // "ü" is one character typed and two bytes on the disk: 128 of them and
    // ".txt" are 260 bytes, one name past the host's 255; 125 are 254.
    auto typeUmlauts = [&](CWindow* w, int count) {
        // In the field's encoding 128 characters and ".txt" are only 132 bytes, so a limit checked
        // on the typed length would let the name through; it has to be checked on the converted
        // one.
        const std::string umlauts(count, '\x9F'); // Mac Roman, as the field holds it
        dynamic_cast<CFileDialog*>(w)->GetNameField()->SetText(umlauts.data(), Uint32(umlauts.size()));
    };
    // The same 125 characters in UTF-8, two bytes each, as the returned path spells them.
    std::string fits;
    for (int i = 0; i < 125; ++i)
        fits += "\xC3\xBC";
    Steps(std::vector<Step>{{false,
                             [&](CWindow* w) {
                                 typeUmlauts(w, 128);
                                 Key(w, kKeyCodeReturn, '\r');
                             }},
                            {false,
                             [&](CWindow* w) {
                                 typeUmlauts(w, 125); // still asking

                                 Key(w, kKeyCodeReturn, '\r');
                             }}});
    // Supplies the ".txt" that the typed names lack; its own name part is replaced.
    static constexpr CPstr kName = "a.txt"_pstr;
    EXPECT_EQ(PathOf(CFileDialog::RunSave(folderRef.Get(), kName, nullptr)), folder.At(fits + ".txt"));
}

TEST_F(FileDialogTest, AnotherDialogHoldingTheWindowsAnswersNoneAtOnce)
{
    UWindow::Suspend(1);
    // No steps are queued, so a dialog that did open would get no input to end it.
    EXPECT_EQ(PathOf(CFileDialog::RunOpen(folderRef.Get())), "");
    EXPECT_EQ(CWindow::GetFront(kWindowLayerModal), nullptr);
    // The suspended state belongs to the process, not to this fixture, so it is changed back
    // before the next test.
    UWindow::Suspend(2);
}

} // namespace
