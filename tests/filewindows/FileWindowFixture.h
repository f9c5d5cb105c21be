// The application logged in to a test peer that serves a real folder, with
// files windows made on the off-screen display and downloads going into a
// temporary program folder. Time runs on the manual clock.
#pragma once

#include "client/app/CMyApplication.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyTask.h"
#include "client/views/CMyFileListView.h"
#include "client/views/CMyFileTreeView.h"
#include "client/windows/files/CMyFileListWin.h"
#include "framework/base/UApplication.h"
#include "framework/net/UTransport.h"
#include "framework/ui/SHitRecord.h"
#include "tests/peer/TransferPeer.h"
#include "tests/support/AgreementAnswer.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Runs the whole client application in the test process against a peer that serves a temporary
// folder. SetUp fills that folder, starts the peer, connects and pumps the loop until the login
// has settled; TearDown takes the same pieces down, the application first. A test then opens a
// window, sends it hit records through the application's HandleViewHit, and pumps until the effect
// shows in the window, in the peer's requests or on disk. The window finders and row readers serve
// both the list and the tree tests.
struct FileWindowTest : ::testing::Test, ManualLoop {
    TempFolder remote, local;
    // Built from remote.path, so it must stay declared after remote: members are initialised in
    // declaration order.
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;
    CMyApplication* app = nullptr;
    FakeAlerts alerts;

    void SetUp() override
    {
        UTransport::Init();
        alerts.InstallErrorAlerts();
        CAlertServices::Install(&alerts);
        AgreementAnswer::Install();
        UMyDataFolder::SetProgramFolder(local.path);
        files.Server().OnRequest(107, peer::Reply::Ok(peer::FieldList().AddInteger(160, 149)));
        // These give the root four entries: Docs, notes.txt, Pictures and Readme. Tests count on
        // the exact number, so another file here changes what they wait for.
        Put(remote, "Readme", "read me first");
        Put(remote, "notes.txt", "some notes");
        Put(remote, "Docs/a.txt", "abc");
        Put(remote, "Docs/Inner/b.txt", "bee");
        Put(remote, "Pictures/p.jpg", "not really a jpeg");
        port = files.Start();
        app = new CMyApplication();
        gApp = app;
        UApplication::ResetQuitFlag();
        // Connect takes raw pointers, so both strings are locals that live through the pumping
        // below.
        auto address = P("127.0.0.1:" + std::to_string(port));
        auto empty = P("");
        app->Connect(address.data(), nullptr, empty.data(), empty.data(), 0, 0);
        // A failed ASSERT here leaves SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn() && files.Server().RequestsOfType(300).size() == 1; }));
        ASSERT_TRUE(PumpUntil([&] { return Unfinished() == 0; }));
        // Set only once the login's tasks are finished, so each test starts from this version and
        // these rights.
        app->serverVersion = 190;
        SetAccess({0, 1, 2, 5, 6, 28, 29, 31, 38, 39});
    }

    void TearDown() override
    {
        // gApp still points at the application while its destructor runs and is cleared
        // afterwards. The peer stops only once its client is gone.
        delete app;
        app = nullptr;
        gApp = nullptr;
        Drain();
        files.Stop();
        UMyDataFolder::SetProgramFolder("");
        CAlertServices::Install(nullptr);
        AgreementAnswer::Uninstall();
        FakeAlerts::RemoveErrorAlerts();
        UApplication::ResetQuitFlag();
    }

    static void Put(const TempFolder& folder, const std::string& rel, const std::string& text)
    {
        folder.Write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    static std::string Text(const TempFolder& folder, const std::string& rel)
    {
        auto bytes = folder.Read(rel);
        return std::string(bytes.begin(), bytes.end());
    }

    void SetAccess(std::initializer_list<unsigned> bits)
    {
        // Clearing first makes a call replace the earlier rights, not add to them.
        for (Uint8& b : app->accessBits)
            b = 0;
        // Bits count from the high end of each byte: 28 goes to byte 3 as 0x80 >> 4 = 0x08, and 0,
        // 1, 2, 5 and 6 together make byte 0 0xE6.
        for (unsigned n : bits)
            app->accessBits[n / 8] |= Uint8(0x80 >> (n % 8));
    }

    Uint32 Unfinished() const
    {
        Uint32 n = 0;
        // The task list counts from 1, so the last index is GetCount() itself.
        for (Uint32 i = 1; i <= app->tasks.GetCount(); i++)
            if (!static_cast<CMyTask*>(app->tasks.GetItem(i))->IsFinished())
                n++;
        return n;
    }

    void Advance(std::uint64_t ms)
    {
        // Qualified because this method hides the base's; a plain Advance(ms) would call itself.
        ManualLoop::Advance(ms);
        UApplication::ProcessMessages();
    }

    CMyFileListWin* FileWin(Uint32 n = 1) const
    {
        // Gives null when window n has another layout, such as the tree.
        return dynamic_cast<CMyFileListWin*>(static_cast<CMyItemsWin*>(app->fileWinList.GetItem(n)));
    }

    // The root window shown and its listing arrived.
    CMyFileListWin* ShowRoot()
    {
        app->DoShowFiles();
        CMyFileListWin* win = FileWin();
        EXPECT_TRUE(win);
        // EXPECT_TRUE does not stop the test, so the null window is kept from the wait here and
        // passed on to the caller.
        if (win) {
            EXPECT_TRUE(PumpUntil([&] { return win->GetFileList()->GetItemCount() > 0; }));
        }
        return win;
    }

    // The root's window at the left, front and shown, its "Readme" row
    // selected; x and y (content coordinates) a point on the row where a
    // press begins a drag of it.
    CMyFileListWin* ShowRootForADrag(Int32& x, Int32& y)
    {
        CMyFileListWin* win = ShowRoot();
        if (!win)
            return nullptr;
        // The window is placed, shown and pumped before anything is measured, since the point is
        // worked out from its final position.
        win->SetWindowBounds({40, 40, 340, 300});
        win->SetVisible(1);
        win->BringToFront(true);
        PumpFor(std::chrono::milliseconds(20));
        EXPECT_TRUE(Select(win, "Readme"));
        CMyFileListView* list = win->GetFileList();
        SRect row;
        list->GetItemRect(list->GetFirstSelected(), row);
        Int32 h = 0, v = 0;
        list->GetScreenOrigin(h, v);
        SRect content;
        win->GetBounds(content);
        // With the list's origin at 45, the content's left at 40 and the row's left at 0, x is 35,
        // 30 pixels into the row.
        x = h - content.left + row.left + 30;
        y = v - content.top + (row.top + row.bottom) / 2;
        return win;
    }

    // The names of the window's rows, in order.
    static std::vector<std::string> Rows(CMyFileListWin* win)
    {
        std::vector<std::string> names;
        CMyFileListView* list = win->GetFileList();
        for (Uint32 i = 1; i <= list->GetItemCount(); ++i) {
            const SMyFileItem* row = list->GetRow(i);
            // The length is passed along, so the name needs no terminator.
            names.emplace_back(reinterpret_cast<const char*>(row->Name()), row->nameLength);
        }
        return names;
    }

    static bool Select(CMyFileListWin* win, const std::string& name)
    {
        return win->SelectItemByName(P(name).data());
    }

    // A double click on the selected row, as the list reports it.
    void DoubleClick(CMyFileListWin* win, Uint16 modifiers = 0)
    {
        SHitRecord hit;
        hit.id = kCmdFileListHit;
        hit.type = kHitAction;
        // The modifiers share one word with 0x2000. No row is named here, so a test calls Select
        // first.
        hit.value = Uint32(0x2000 | modifiers);
        app->HandleViewHit(win, &hit);
    }

    void Press(CWindow* win, Uint32 command, Uint16 modifiers = 0)
    {
        SHitRecord hit;
        hit.id = command;
        hit.type = kHitAction;
        hit.value = modifiers;
        // The hit is handled within this call; what the peer must answer arrives only as the test
        // pumps.
        app->HandleViewHit(win, &hit);
    }

    static std::string Title(CWindow* w) { return TitleOf(*w); }

    // The first node of a file tree of that name, in tree order; 0 for none.
    static Uint32 NodeNamed(CMyFileTreeView* tree, const std::string& name)
    {
        SMyFileItem* item = nullptr;
        Uint32 node = 0;
        // Starts from node 0, and the first match wins: a name that occurs in two unfolded folders
        // gives the upper one.
        while (tree->GetNextItem(&item, &node, false))
            if (std::string(reinterpret_cast<const char*>(item->Name()), item->nameLength) == name)
                return node;
        return 0;
    }
};
