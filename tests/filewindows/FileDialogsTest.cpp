// The new-folder dialog run by its command, answered from inside its modal
// wait as a user would, and the information window's Save: enabled by the
// first edit, sending only what was edited.
#include "FileWindowFixture.h"

#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyNewFolderWin.h"
#include "framework/base/UMemory.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CTextView.h"
#include "platform/display_offscreen.h"
#include "tests/support/ModalSteps.h"

namespace {

constexpr Uint16 kBackspace = 145;

struct FileDialogsTest : FileWindowTest {
    // The cast is unchecked and relies on the fixture running with the offscreen display.
    platform::display::OffscreenDisplay& Display()
    {
        return *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
    // Tells the driver which window a step is meant for. CreateEnabled casts without checking, so
    // it may be used only on a window that passed this test.
    static bool IsDialog(CWindow* w) { return dynamic_cast<CMyNewFolderWin*>(w) != nullptr; }
    static bool CreateEnabled(CWindow* w) { return static_cast<CMyNewFolderWin*>(w)->GetCreateButton()->IsEnabled(); }
};

} // namespace

TEST_F(FileDialogsTest, NewFolderCreatesOnlyWithANameAndSendsAtMost255Bytes)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    const auto docs = peer::PathList({"Docs"});
    ModalSteps driver(*this, Display());
    std::vector<bool> enabled;
    const std::string longName(300, 'n');
    // The steps are set up first because DoNewFolder does not return until the dialog closes.
    // Steps two to five read the button before acting, so a reading shows the effect of the step
    // before: off while empty, on after "x", off after Backspace, on after the long name.
    driver.Run({
        {IsDialog, [&](CWindow* w) { driver.Key(w, kKeyCodeReturn, '\r'); }}, // empty: Return does nothing
        {IsDialog, [&](CWindow* w) { enabled.push_back(CreateEnabled(w)), driver.Type(w, "x"); }},
        {IsDialog, [&](CWindow* w) { enabled.push_back(CreateEnabled(w)), driver.Key(w, kBackspace, 8); }},
        {IsDialog, [&](CWindow* w) { enabled.push_back(CreateEnabled(w)), driver.Type(w, longName); }},
        {IsDialog, [&](CWindow* w) { enabled.push_back(CreateEnabled(w)), driver.Key(w, kKeyCodeReturn, '\r'); }},
    });
    app->DoNewFolder(win, docs.data(), Uint32(docs.size()));
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), enabled);
    EXPECT_FALSE(IsWindowOpen<CMyNewFolderWin>());
    std::optional<peer::Transaction> request;
    // Asks without waiting and lets PumpUntil repeat the question, so the program's own loop keeps
    // running and can send the request.
    ASSERT_TRUE(PumpUntil([&] { return (request = files.Server().WaitForRequest(205, 0ms)).has_value(); }));
    EXPECT_EQ(std::string(255, 'n'), request->fields.Text(201));
    EXPECT_EQ(docs, request->fields.Data(202));
}

TEST_F(FileDialogsTest, EscapeCancelsTheNewFolderDialog)
{
    CMyFileListWin* win = ShowRoot();
    ASSERT_TRUE(win);
    ModalSteps driver(*this, Display());
    driver.Run({
        {IsDialog, [&](CWindow* w) { driver.Type(w, "abc"); }},
        {IsDialog, [&](CWindow* w) { driver.Key(w, kKeyCodeEscape, 0x1B); }},
    });
    app->DoNewFolder(win, nullptr, 0);
    EXPECT_FALSE(IsWindowOpen<CMyNewFolderWin>());
    // Gives a request sent by mistake time to reach the server before its absence is checked.
    PumpFor(20ms);
    EXPECT_TRUE(files.Server().RequestsOfType(205).empty());
}

TEST_F(FileDialogsTest, SaveIsEnabledByTheFirstEditAndSendsOnlyEditedFields)
{
    const auto docs = peer::PathList({"Docs"});
    // Opens a filled-in window as if the server had answered. The path is handed over as a fresh
    // copy, so docs stays intact for the comparison later.
    auto open = [&] {
        auto* info = new CMyFileInfoWin(nullptr, false);
        info->TakePath(static_cast<Uint8*>(UMemory::NewCopy(docs.data(), Uint32(docs.size()))), Uint32(docs.size()));
        info->SetItemName(P("a.txt").data());
        info->SetInfo(P("a.txt").data(), P("old words").data(), P("Text\rttxt\r<1K (3 bytes)\r\r").data(), 404);
        info->SetVisible(1);
        return info;
    };
    // A key in the comment field (Escape counts) enables Save through the dispatcher.
    CMyFileInfoWin* info = open();
    EXPECT_FALSE(info->GetSaveButton()->IsEnabled());
    SKeyEvent escape;
    escape.keyCode = kKeyCodeEscape;
    info->GetCommentField()->KeyDown(escape);
    ASSERT_TRUE(PumpUntil([&] { return info->GetSaveButton()->IsEnabled(); }));
    // An edit in the comment must not mark the name as changed, or the save would send both.
    EXPECT_FALSE(info->IsNameEdited());

    // A cleared comment is one zero byte; the untouched name is not sent.
    info->GetCommentField()->SetText(nullptr, 0);
    app->DoSaveFileInfo(info);
    EXPECT_FALSE(IsWindowOpen<CMyFileInfoWin>()) << "a good save closes the window";
    std::optional<peer::Transaction> request;
    ASSERT_TRUE(PumpUntil([&] { return (request = files.Server().WaitForRequest(207, 0ms)).has_value(); }));
    // Field 201 still tells the server which file is meant, by its present name; a changed name
    // would be in field 211, which has to be absent.
    EXPECT_EQ("a.txt", request->fields.Text(201));
    EXPECT_EQ(docs, request->fields.Data(202));
    EXPECT_EQ(peer::Bytes{0}, request->fields.Data(210));
    EXPECT_FALSE(request->fields.Has(211));

    // Without the right to comment files, the window stays with its edits.
    SetAccess({2});
    // The first window was closed by its successful save, so the pointer must be set to a new one
    // before it is used again.
    info = open();
    info->GetNameField()->SetOption2(true);
    app->DoSaveFileInfo(info);
    EXPECT_TRUE(IsWindowOpen<CMyFileInfoWin>());
    // The count is still the one request from the first save, so the refused save sent nothing.
    EXPECT_EQ(1u, files.Server().RequestsOfType(207).size());
    // The refused save left this window open, so the test has to delete it itself.
    delete info;
}
