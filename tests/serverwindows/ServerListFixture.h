// The servers controller over the client fixture: a real controller and
// window on the off-screen display, the peer's tracker, an in-memory secret
// store the test can look into, and the trash in a private data folder.
#pragma once

#include "tests/client/ClientFixture.h"

#include "client/windows/servers/CMyServerList.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/servers/CMyTrackServWindow.h"
#include "client/windows/servers/MyServerTags.h"
#include "client/app/CMyBookmarkFile.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"
#include "platform/secrets.h"
#include "tests/peer/TrackerServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

// Hands the controller a store that outlives it, so a test reads what it kept.
struct SharedStore final : platform::secrets::Store {
    // Borrowed, not deleted here: the controller can destroy its wrapper and the fixture's store
    // keeps its entries.
    platform::secrets::Store* inner;
    // Points at the fixture's two counters. The opener raises the first, Get raises the second.
    int* opens;
    SharedStore(platform::secrets::Store* s, int* o) : inner(s), opens(o) {}
    platform::secrets::Error Get(const platform::secrets::Key& k, std::string& p, bool& f) override
    {
        // Counted before the lookup, so one that finds nothing or fails counts too. Put and Remove
        // are not counted.
        ++opens[1];
        return inner->Get(k, p, f);
    }
    platform::secrets::Error Put(const platform::secrets::Key& k, const std::string& p) override
    {
        return inner->Put(k, p);
    }
    platform::secrets::Error Remove(const platform::secrets::Key& k) override { return inner->Remove(k); }
};

// A store over another that refuses everything while locked, as a locked
// keyring the user does not unlock.
struct LockableStore final : platform::secrets::Store {
    platform::secrets::Store* inner;
    // Read at each call, so a test that flips its flag locks or unlocks a store already handed
    // out.
    const bool* locked;
    LockableStore(platform::secrets::Store* s, const bool* l) : inner(s), locked(l) {}
    platform::secrets::Error Get(const platform::secrets::Key& k, std::string& p, bool& found) override
    {
        // Cleared before the lock is looked at, so a refused Get also reports nothing found and
        // leaves p untouched.
        found = false;
        return *locked ? platform::secrets::kRefused : inner->Get(k, p, found);
    }
    platform::secrets::Error Put(const platform::secrets::Key& k, const std::string& p) override
    {
        return *locked ? platform::secrets::kRefused : inner->Put(k, p);
    }
    platform::secrets::Error Remove(const platform::secrets::Key& k) override
    {
        return *locked ? platform::secrets::kRefused : inner->Remove(k);
    }
};

struct ServerListTest : ClientTest {
    peer::TrackerServer tracker;
    std::uint16_t trackerPort = 0;
    // Declared before the list, so it is destroyed after it; the wrappers the controller holds
    // point into it.
    std::unique_ptr<platform::secrets::Store> store = platform::secrets::NewMemoryStore();
    int storeUse[2] = {0, 0}; // opened, asked
    std::unique_ptr<CMyServerList> list;
    std::string savedData;
    // Tells an unset variable from one set to an empty text, so TearDown can bring back either
    // state.
    bool hadData = false;

    void SetUp() override
    {
        ClientTest::SetUp();
        trackerPort = tracker.Start();
        if (const char* d = std::getenv("XDG_DATA_HOME")) {
            hadData = true;
            // Copied at once, since the setenv below may invalidate the pointer getenv gave.
            savedData = d;
        }
        setenv("XDG_DATA_HOME", (programFolder.path + "/xdg").c_str(), 1);
        // The opener captures this fixture and is set for the whole class, so it goes in before a
        // controller is made and TearDown has to replace it.
        CMyServerList::SetStoreOpener([this] {
            ++storeUse[0];
            // Each opening gets a new wrapper over the same store, so entries written through one
            // are seen through the next.
            return std::unique_ptr<platform::secrets::Store>(new SharedStore(store.get(), storeUse));
        });
    }
    // Not called by SetUp: a test first writes the bookmark files or swaps the store opener that
    // the controller should find. To make a second list, tests reset the first one and clear
    // app->serverList beforehand.
    void MakeList()
    {
        list = std::make_unique<CMyServerList>(nullptr);
        app->serverList = list.get();
    }
    void TearDown() override
    {
        // The app holds a plain pointer, so it is cleared before the list goes. The list in turn
        // goes before the client fixture is torn down.
        app->serverList = nullptr;
        list.reset();
        ClientTest::TearDown();
        tracker.Stop();
        CMyServerList::SetStoreOpener([] { return platform::secrets::OpenSessionStore(); });
        if (hadData)
            setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    std::string TrackerAddress() const { return "127.0.0.1:" + std::to_string(trackerPort); }
    Uint16 AddTracker(const std::string& name, const std::string& address, const std::string& login = "",
                      const std::string& password = "", Uint16 flag = 0)
    {
        const Uint16 id = list->NewTrackerID();
        // Named buffers, because the call takes bare pointers that must stay valid until it
        // returns.
        auto n = P(name), a = P(address), l = P(login), pw = P(password), none = P("");
        // the id the controller hands out, as Save does
        list->AddTracker(n.data(), none.data(), a.data(), l.data(), pw.data(), flag, id);
        return id;
    }

    CMyServerTreeView& Tree() { return *list->GetTree(); }
    // The top-level rows and their shown children, as "name" and "  name".
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        Uint32 node = 0;
        SMyServerInfo* item = nullptr;
        while (Tree().GetNextItem(&item, &node, false))
            out.push_back((Tree().GetItemLevel(node) > 1 ? "  " : "") + Str(item->name));
        return out;
    }
    // Reads the controller's rows, not the tree, so servers hidden by the search are included. A
    // tracker without an entry gives an empty list.
    std::vector<std::string> StoredChildren(Uint16 trackerID)
    {
        std::vector<std::string> out;
        const Uint32 entry = list->FindTrackerEntry(trackerID);
        // The run starts with the tracker's own row and its end is exclusive: with the entry at 2
        // and a run end of 5, rows 3 and 4 are read. Entry 0 means not found and stops the loop at
        // once.
        for (Uint32 i = entry + 1; entry && i < list->GetRows().GetRunEnd(entry); i++)
            out.push_back(Str(list->GetRow(i)->name));
        return out;
    }
    std::string Counter()
    {
        SHandle h = list->GetWindow()->GetCounter()->GetText();
        if (!h)
            return "";
        // The length comes from the handle's size, not from a terminator, and the bytes are copied
        // while the handle is locked.
        std::string s(reinterpret_cast<const char*>(UMemory::Lock(h)), UMemory::GetHandleSize(h));
        UMemory::Unlock(h);
        return s;
    }
    std::string Status(Uint16 trackerID)
    {
        const Uint32 node = Tree().FindTopRow(trackerID);
        return node ? Str(Tree().GetItem(node)->status) : "<none>";
    }
    // Node 0 only clears the selection, which is also what a failed NodeNamed or FindTopRow leads
    // to.
    void Select(Uint32 node)
    {
        Tree().DeselectAll();
        if (node) {
            // A server under a collapsed tracker has to be shown before its row is selected.
            Tree().ExpandParents(node);
            Tree().SelectItem(node, true);
        }
    }
    // The tracker's row selected and its window opened to edit it, or null.
    CMyTrackServWindow* EditTracker(Uint16 id)
    {
        Select(Tree().FindTopRow(id));
        if (!list->EditSelectedTracker())
            return nullptr;
        // Takes the front document window as the one just opened; the cast gives null if it is of
        // another type.
        return dynamic_cast<CMyTrackServWindow*>(CWindow::GetFront(kWindowLayerDocument));
    }
    // From now on the list opens a store that refuses while *locked.
    void OpenLockableStore(bool* locked)
    {
        CMyServerList::SetStoreOpener(
            [this, locked] { return std::unique_ptr<platform::secrets::Store>(new LockableStore(store.get(), locked)); });
    }
    // The first shown row with exactly this name, or 0. With "Alpha" listed under two open
    // trackers, the upper one is found.
    Uint32 NodeNamed(const std::string& name)
    {
        Uint32 node = 0;
        SMyServerInfo* item = nullptr;
        while (Tree().GetNextItem(&item, &node, false))
            if (Str(item->name) == name)
                return node;
        return 0;
    }
    // Calls the controller directly, with no mouse event, and returns whether it took the hit.
    bool Hit(CWindow* window, Uint32 tag, Uint32 type = kHitAction, Uint32 value = 0)
    {
        SHitRecord hit;
        hit.tag = tag;
        hit.id = tag;
        hit.type = type;
        hit.value = value;
        return list->HandleHit(window, &hit);
    }
    // Only fills the field; tests call ApplySearch afterwards to filter the rows.
    void SetSearch(const std::string& text)
    {
        list->GetWindow()->GetSearchField()->SetText(text.data(), Uint32(text.size()));
    }
    // A listing of the records, answered once by the peer's tracker.
    void ServeListing(const std::vector<peer::TrackerRecord>& records)
    {
        tracker.SetReply(peer::TrackerReply({peer::ListBlock(std::uint16_t(records.size()), records)}));
    }
    bool ListingDone(Uint16 id)
    {
        // On a timeout the && stops and gives false. Otherwise the clock moves on by kReapPeriod,
        // and the comma makes the result true whatever Advance returns.
        return PumpUntil([&] { return !app->IsTrackerListing(id); }) && (Advance(kReapPeriod), true);
    }
    // The file name is used as given, extension included, so tests can also write names the list
    // should skip.
    void WriteBookmark(const std::string& fileName, const std::string& address, const std::string& login = "",
                       const std::string& password = "")
    {
        fs::create_directories(programFolder.path + "/Bookmarks");
        Uint8 bytes[CMyBookmarkFile::kSize];
        auto a = P(address), l = P(login), pw = P(password);
        CMyBookmarkFile::Encode(a.data(), l.data(), pw.data(), bytes);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when the method returns.
        std::ofstream(programFolder.path + "/Bookmarks/" + fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    }
};

inline peer::TrackerRecord Listed(const std::string& name, const std::string& description, std::uint16_t port = 5500,
                                  std::uint16_t users = 3)
{
    peer::TrackerRecord r;
    r.name = name;
    r.description = description;
    r.port = port;
    r.users = users;
    return r;
}
