// The servers controller: the tree after start-up, listing records, the
// refresh table against the peer's tracker, bookmarks, the tracker window,
// Delete's enabling and connecting from a row.
#include "ServerListFixture.h"

#include "client/app/CMyBookmarkFile.h"
#include "client/windows/servers/CMyTrackServWindow.h"
#include "framework/base/UFileSys.h"
#include "framework/views/CCheckBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CPasswordTextView.h"

namespace {

std::vector<Uint8> Record(std::vector<Uint8> head, const std::string& name, const std::string& description,
                          bool withDescriptionLength = true)
{
    std::vector<Uint8> r = std::move(head);
    r.resize(10, 0);
    r.push_back(Uint8(name.size()));
    r.insert(r.end(), name.begin(), name.end());
    if (withDescriptionLength) {
        r.push_back(Uint8(description.size()));
        r.insert(r.end(), description.begin(), description.end());
    }
    return r;
}

} // namespace

// Row 1 is the Bookmarks root with the folder's bookmark files (".mbm" in any
// case, other files and folders skipped), then the trackers in their order.
TEST_F(ServerListTest, TheTreeAfterStartUp)
{
    WriteBookmark("Home.mbm", "10.0.0.1");
    WriteBookmark("Work.MBM", "10.0.0.2");
    WriteBookmark("notes.txt", "10.0.0.3");
    fs::create_directories(programFolder.path + "/Bookmarks/folder.mbm");
    MakeList();
    const Uint16 first = AddTracker("First", "one.example");
    const Uint16 second = AddTracker("Second", "two.example");
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, second);
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(5u, shown.size());
    EXPECT_EQ("Bookmarks", shown[0]);
    std::vector<std::string> bookmarks{shown[1], shown[2]};
    std::sort(bookmarks.begin(), bookmarks.end());
    EXPECT_EQ((std::vector<std::string>{"  Home", "  Work"}), bookmarks);
    EXPECT_EQ("First", shown[3]);
    EXPECT_EQ("Second", shown[4]);
    EXPECT_EQ("2/2", Counter());
    SMyServerInfo* root = list->GetRow(1);
    EXPECT_EQ(0, root->trackerID);
    EXPECT_EQ(2u, root->addressOrCount);
    const SMyServerInfo* tracker = Tree().GetItem(Tree().FindTopRow(first));
    EXPECT_EQ("one.example", Str(tracker->description));
    EXPECT_EQ("one.example", Str(tracker->lowerDescription));
    EXPECT_EQ(0u, tracker->addressOrCount);
    EXPECT_EQ("", Str(tracker->status));
}

// No folder: "Bookmarks" is made, the root shows none. A leftover "Servers"
// folder takes the new name once and its bookmarks are listed. A file of
// that name leaves the root empty.
TEST_F(ServerListTest, TheBookmarkFolderIsMadeOrRenamed)
{
    MakeList();
    EXPECT_TRUE(fs::is_directory(programFolder.path + "/Bookmarks"));
    EXPECT_EQ("", Str(list->GetRow(1)->status)) << "a new folder is not listed";
    EXPECT_EQ("0/0", Counter());
    list.reset();
    app->serverList = nullptr;
    fs::remove_all(programFolder.path + "/Bookmarks");
    fs::create_directories(programFolder.path + "/Servers");
    Uint8 bytes[CMyBookmarkFile::kSize];
    auto a = P("10.1.1.1"), none = P("");
    CMyBookmarkFile::Encode(a.data(), none.data(), none.data(), bytes);
    std::ofstream(programFolder.path + "/Servers/Old.mbm", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    MakeList();
    EXPECT_FALSE(fs::exists(programFolder.path + "/Servers"));
    EXPECT_TRUE(fs::exists(programFolder.path + "/Bookmarks/Old.mbm"));
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "  Old"}), Shown());

    // a file where the folder should be: start-up goes on with no bookmarks
    list.reset();
    app->serverList = nullptr;
    fs::remove_all(programFolder.path + "/Bookmarks");
    std::ofstream(programFolder.path + "/Bookmarks") << "not a folder";
    EXPECT_NO_THROW(MakeList());
    EXPECT_EQ((std::vector<std::string>{"Bookmarks"}), Shown());
}

// Records of a listing block: what the reader takes and what it drops.
TEST_F(ServerListTest, ListingRecordsBecomeRows)
{
    MakeList();
    const Uint16 id = AddTracker("T", "t.example");
    struct Case {
        const char* what;
        std::vector<Uint8> bytes;
        Uint32 taken;
        std::vector<std::string> names;
    } cases[] = {
        {"11 bytes", std::vector<Uint8>(11, 0), 0, {}},
        {"exactly 12 bytes, empty texts", Record({}, "", ""), 1, {""}},
        {"a name to the last byte", Record({}, "Cut", "", false), 0, {}},
        {"a description ending at the end", Record({10, 0, 0, 1, 0x15, 0x7C, 0, 7}, "Abc", "About"), 1, {"Abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->RemoveTrackerRows(id, false);
        EXPECT_EQ(c.taken, list->AddTrackerServers(id, c.bytes.data(), Int32(c.bytes.size())));
        EXPECT_EQ(c.names, StoredChildren(id));
        if (c.taken == 0) {
            EXPECT_EQ("0/0", Status(id));
        }
    }
    const SMyServerInfo* row = list->GetRow(list->FindTrackerEntry(id) + 1);
    EXPECT_EQ(0x0A000001u, row->addressOrCount);
    EXPECT_EQ(5500, row->port);
    EXPECT_EQ(7, row->users);
    EXPECT_EQ("abc", Str(row->lowerName));
    EXPECT_EQ("7", Str(row->status));
    // a block for a tracker that is gone is dropped
    const std::vector<Uint8> one = Record({}, "X", "Y");
    EXPECT_EQ(0u, list->AddTrackerServers(999, one.data(), Int32(one.size())));
    EXPECT_EQ(0u, list->AddTrackerServers(id, one.data(), -5));
}

// The refresh operations against the peer's tracker: what each selection
// lists, and the statuses, counts and rows it leaves.
TEST_F(ServerListTest, RefreshAsATable)
{
    MakeList();
    ServeListing({Listed("Alpha", "first"), Listed("Beta", "second")});
    const Uint16 a = AddTracker("A", TrackerAddress());
    const Uint16 b = AddTracker("B", TrackerAddress());
    struct Case {
        const char* what;
        std::function<void()> select;
        Uint16 modifiers;
        size_t listings; // tracker connections made
    } cases[] = {
        {"nothing selected: every tracker", [&] { Select(0); }, 0, 2},
        {"a server selected: every tracker", [&] { Select(NodeNamed("Alpha")); }, 0, 2},
        {"the root: the bookmarks only", [&] { Select(1); }, 0, 0},
        {"a tracker: that one", [&] { Select(Tree().FindTopRow(b)); }, 0, 1},
        {"Alt with a tracker: every tracker", [&] { Select(Tree().FindTopRow(b)); }, kModifierAlt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        const size_t before = tracker.ConnectionCount();
        list->RefreshSelected(c.modifiers);
        if (c.listings) {
            EXPECT_TRUE(c.listings == 2 ? Status(a) == "Connecting..." : Status(b) == "Connecting...");
            ASSERT_TRUE(PumpUntil([&] { return tracker.ConnectionCount() == before + c.listings; }));
        }
        ASSERT_TRUE(ListingDone(a) && ListingDone(b));
        EXPECT_EQ(before + c.listings, tracker.ConnectionCount());
        EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), StoredChildren(b));
        EXPECT_EQ(2u, list->GetRow(list->FindTrackerEntry(b))->addressOrCount);
    }
    EXPECT_EQ("4/4", Counter());
    EXPECT_EQ(0, storeUse[0]) << "guest trackers never open the secret store";
    EXPECT_EQ(2, Tree().GetDisclosure(Tree().FindTopRow(a)));
    // the counts are drawn, never stored: the row's own text returns at count 0
    EXPECT_EQ("Connecting...", Status(b));
    list->RemoveTrackerRows(b, false);
    EXPECT_EQ(0u, list->GetRow(list->FindTrackerEntry(b))->addressOrCount);
    EXPECT_EQ("Connecting...", Status(b));

    // twice quickly: one listing
    list->RefreshTracker(b);
    ASSERT_TRUE(ListingDone(b));
    Select(Tree().FindTopRow(a));
    const size_t before = tracker.ConnectionCount();
    list->RefreshSelected(0);
    list->RefreshSelected(0);
    ASSERT_TRUE(ListingDone(a));
    EXPECT_EQ(before + 1, tracker.ConnectionCount());
}

// Expanding a tracker never listed lists it; one whose servers are in the
// store (even all hidden by the search) lists nothing; a tracker deleted
// while its listing runs gets nothing back.
TEST_F(ServerListTest, ExpandingAndDeletingMidListing)
{
    MakeList();
    ServeListing({Listed("Alpha", "first")});
    const Uint16 a = AddTracker("A", TrackerAddress());
    const Uint32 node = Tree().FindTopRow(a);
    Tree().SetDisclosure(node, 2); // posts the refresh request
    ASSERT_TRUE(PumpUntil([&] { return tracker.ConnectionCount() == 1; }));
    ASSERT_TRUE(ListingDone(a));
    EXPECT_EQ(1u, StoredChildren(a).size());

    SetSearch("nothing matches this");
    list->ApplySearch();
    Tree().SetDisclosure(Tree().FindTopRow(a), 1);
    Tree().SetDisclosure(Tree().FindTopRow(a), 2);
    PumpFor(20ms);
    EXPECT_EQ(1u, tracker.ConnectionCount()) << "the store still holds its servers";
    EXPECT_EQ("0/1", Counter());

    // deleted mid-listing
    SetSearch("");
    list->ApplySearch();
    peer::TrackerServer::Script slow;
    slow.reply = peer::TrackerReply({peer::ListBlock(2, {Listed("Late", "x"), Listed("Later", "y")})});
    slow.pacing = {5ms, 8, 1ms};
    tracker.SetScript(slow);
    Select(Tree().FindTopRow(a));
    list->RefreshSelected(0);
    ASSERT_TRUE(PumpUntil([&] { return tracker.ConnectionCount() == 2; }));
    Select(Tree().FindTopRow(a));
    list->DeleteSelected();
    ASSERT_TRUE(ListingDone(a));
    EXPECT_EQ(0u, Tree().FindTopRow(a));
    EXPECT_EQ(0u, list->FindTrackerEntry(a));
    EXPECT_EQ((std::vector<std::string>{"Bookmarks"}), Shown());
}

// A bookmark keeps its file's real name: deleting "Work.MBM" moves that file
// to the trash; a listed server selected makes Delete do nothing.
TEST_F(ServerListTest, DeletingBookmarksAndTrackers)
{
    WriteBookmark("Work.MBM", "10.0.0.2");
    WriteBookmark("Home.mbm", "10.0.0.1");
    MakeList();
    const Uint16 t = AddTracker("T", "t.example");
    Select(NodeNamed("Work"));
    list->DeleteSelected();
    EXPECT_FALSE(fs::exists(programFolder.path + "/Bookmarks/Work.MBM"));
    EXPECT_TRUE(fs::exists(programFolder.path + "/xdg/Trash/files/Work.MBM"));
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "  Home", "T"}), Shown());

    const std::vector<Uint8> one = Record({}, "Listed", "Y");
    list->AddTrackerServers(t, one.data(), Int32(one.size()));
    Select(NodeNamed("Listed"));
    list->DeleteSelected();
    EXPECT_EQ(4u, Shown().size());

    // a bookmark removed by another program meanwhile: file not found, nothing else changes
    fs::remove(programFolder.path + "/Bookmarks/Home.mbm");
    Select(NodeNamed("Home"));
    try {
        list->DeleteSelected();
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(kErrorClassFile, e.errClass);
        EXPECT_EQ(kErrorFileNotFound, e.code);
    }

    Select(Tree().FindTopRow(t));
    list->DeleteSelected();
    EXPECT_EQ(nullptr, list->FindTracker(t));
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "  Home"}), Shown());
}

// Delete is enabled by a tracker or a bookmark, disabled by the root or a
// listed server; clearing the selection leaves it.
TEST_F(ServerListTest, DeleteButtonFollowsTheSelection)
{
    WriteBookmark("Home.mbm", "10.0.0.1");
    MakeList();
    const Uint16 t = AddTracker("T", "t.example");
    const std::vector<Uint8> one = Record({}, "Listed", "Y");
    list->AddTrackerServers(t, one.data(), Int32(one.size()));
    CIconButtonView* del = list->GetWindow()->GetDeleteButton();
    EXPECT_FALSE(del->IsEnabled());
    struct Case {
        const char* row;
        bool enabled;
    } cases[] = {{"T", true}, {"Bookmarks", false}, {"Home", true}, {"Listed", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        if (*c.row)
            Select(NodeNamed(c.row));
        else
            Select(NodeNamed("T")), Tree().DeselectAll();
        EXPECT_EQ(*c.row ? c.enabled : true, del->IsEnabled());
    }
}

// A larger window keeps Delete and the counter at their distance from the
// right edge and widens the search field and the tree; 300 x 150 at least.
TEST_F(ServerListTest, TheWindowFollowsItsSize)
{
    MakeList();
    CMyServerWindow* w = list->GetWindow();
    EXPECT_EQ(300, w->GetRecord()->minWidth);
    EXPECT_EQ(150, w->GetRecord()->minHeight);
    SRect r;
    w->GetBounds(r);
    EXPECT_EQ(330, r.right - r.left);
    EXPECT_EQ(334, r.bottom - r.top);
    w->SetWindowBounds({r.left, r.top, r.right + 170, r.bottom + 66});
    const CView* search = dynamic_cast<const CView*>(w->GetSearchField()->GetHandler());
    ASSERT_NE(nullptr, search);
    struct Case {
        const char* what;
        SRect bounds, want;
    } cases[] = {
        {"Delete", w->GetDeleteButton()->GetBounds(), {473, 3, 497, 27}},
        {"counter", w->GetCounter()->GetBounds(), {392, 8, 445, 24}},
        {"search field", search->GetBounds(), {140, 2, 386, 28}},
        {"tree's scroller", w->GetScroller()->GetBounds(), {-2, 30, 502, 402}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.want.left, c.bounds.left);
        EXPECT_EQ(c.want.top, c.bounds.top);
        EXPECT_EQ(c.want.right, c.bounds.right);
        EXPECT_EQ(c.want.bottom, c.bounds.bottom);
    }
}

// The selected server: a listed one by its address (":port" unless 5500)
// with no login; a bookmark with what its file holds.
TEST_F(ServerListTest, TheSelectedServer)
{
    WriteBookmark("Home.mbm", "home.example:6000", "me", "secret");
    MakeList();
    const Uint16 t = AddTracker("T", "t.example");
    std::vector<Uint8> bytes = Record({10, 0, 0, 9, 0x15, 0x7C}, "Std", "");
    const std::vector<Uint8> other = Record({192, 168, 1, 2, 0x17, 0x70}, "Odd", "");
    bytes.insert(bytes.end(), other.begin(), other.end());
    list->AddTrackerServers(t, bytes.data(), Int32(bytes.size()));
    Uint8 name[256], address[256], login[256], password[256];
    Select(NodeNamed("Std"));
    ASSERT_TRUE(list->GetSelectedServer(name, address, login, password));
    EXPECT_EQ("10.0.0.9", Str(address));
    EXPECT_EQ("", Str(login));
    Select(NodeNamed("Odd"));
    ASSERT_TRUE(list->GetSelectedServer(name, address, login, password));
    EXPECT_EQ("192.168.1.2:6000", Str(address));
    EXPECT_EQ("Odd", Str(name));
    Select(NodeNamed("Home"));
    ASSERT_TRUE(list->GetSelectedServer(name, address, login, password));
    EXPECT_EQ("Home", Str(name));
    EXPECT_EQ("home.example:6000", Str(address));
    EXPECT_EQ("me", Str(login));
    EXPECT_EQ("secret", Str(password));
    Select(Tree().FindTopRow(t));
    EXPECT_FALSE(list->GetSelectedServer(name, address, login, password));
    EXPECT_EQ("", Str(address));
}

// A double click connects: a listed server with an empty login, a bookmark
// with its login and password; the peer sees the login (107).
TEST_F(ServerListTest, ADoubleClickConnects)
{
    WriteBookmark("Peer.mbm", "127.0.0.1:" + std::to_string(port), "guest", "pw");
    MakeList();
    const Uint16 t = AddTracker("T", TrackerAddress());
    ServeListing({Listed("The peer", "demo", port, 1)});
    Select(Tree().FindTopRow(t));
    list->RefreshSelected(0);
    ASSERT_TRUE(ListingDone(t));
    Select(NodeNamed("The peer"));
    EXPECT_TRUE(Hit(list->GetWindow(), kTagServerTree, kHitAction, 0));
    ASSERT_TRUE(PumpUntil([&] { return !server.RequestsOfType(107).empty(); }));
    auto login = server.WaitForRequest(107);
    ASSERT_TRUE(login.has_value());
    const auto* field = login->fields.Find(105);
    EXPECT_TRUE(!field || field->data.empty());
    ASSERT_TRUE(PumpUntil([&] { return app->IsConnected(); }));
    app->Disconnect();
    PumpFor(10ms);

    Select(NodeNamed("Peer"));
    EXPECT_TRUE(Hit(list->GetWindow(), kTagServerTree, kHitAction, 0));
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(107).size() == 2; }));
    auto second = server.WaitForRequest(107, std::chrono::milliseconds(5000), 1);
    ASSERT_TRUE(second.has_value());
    ASSERT_NE(nullptr, second->fields.Find(105));
    EXPECT_EQ(peer::Complement("guest"), second->fields.Find(105)->data);
    EXPECT_EQ(peer::Complement("pw"), second->fields.Find(106)->data);
}

// The tracker window: new and empty, Guest marked, fields disabled, the
// focus in the name field; the expand toggle moving Save and Cancel; the
// radio ring; Escape cancels, Return saves; a 300-character
// name is saved as 255; an empty address keeps the window with an alert.
TEST_F(ServerListTest, TheTrackerWindow)
{
    MakeList();
    EXPECT_TRUE(list->HandleCommand(kTagAddTracker, nullptr));
    auto* w = dynamic_cast<CMyTrackServWindow*>(CWindow::GetFront(kWindowLayerDocument));
    Uint64 serial = w ? w->GetSerial() : 0;
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(PumpUntil([&] { return w->GetState() == kStateActive; }));
    EXPECT_EQ(0, w->GetTrackerID());
    SRect r;
    w->GetBounds(r);
    EXPECT_EQ(115, r.bottom - r.top);
    EXPECT_EQ(276, r.right - r.left);
    EXPECT_FALSE(w->GetLoginField()->IsEnabled());
    EXPECT_FALSE(w->GetPasswordField()->IsEnabled());
    EXPECT_EQ(kMarkOn, w->GetGuestButton()->GetMark());
    char title[32] = {};
    const Uint32 titleLength = UWindow::GetTitle(w->GetRecord(), title, sizeof title);
    EXPECT_EQ("New Account", std::string(title, titleLength));
    // the name field has the focus; Save and Cancel follow the bottom edge
    auto* nameFrame = dynamic_cast<CView*>(w->GetNameField()->GetHandler());
    auto* panel = nameFrame ? dynamic_cast<CContainerView*>(nameFrame->GetHandler()) : nullptr;
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(nameFrame, panel->GetFocusView());
    ASSERT_NE(nullptr, panel->GetDefaultButton());
    ASSERT_NE(nullptr, panel->GetCancelButton());
    EXPECT_EQ(88, panel->GetDefaultButton()->GetBounds().top);
    EXPECT_EQ(112, panel->GetCancelButton()->GetBounds().bottom);
    EXPECT_TRUE(Hit(w, kTagTrackerExpand));
    w->GetBounds(r);
    EXPECT_EQ(282, r.bottom - r.top);
    EXPECT_EQ(255, panel->GetDefaultButton()->GetBounds().top);
    EXPECT_EQ(279, panel->GetCancelButton()->GetBounds().bottom);
    EXPECT_TRUE(Hit(w, kTagTrackerExpand));
    w->GetBounds(r);
    EXPECT_EQ(115, r.bottom - r.top);
    EXPECT_EQ(88, panel->GetDefaultButton()->GetBounds().top);

    // the ring: a click on Account marks it and unmarks Guest
    EXPECT_TRUE(Hit(w, kTagTrackerExpand));
    SMouseEvent click;
    click.x = 30;
    click.y = 164;
    click.button = kMouseButtonPrimary;
    w->HandleMouseMove(click);
    w->HandleMouseDown(click);
    w->HandleMouseUp(click);
    EXPECT_EQ(kMarkOn, w->GetAccountButton()->GetMark());
    EXPECT_EQ(kMarkClear, w->GetGuestButton()->GetMark());
    EXPECT_TRUE(Hit(w, kTagTrackerAccount));
    EXPECT_TRUE(w->GetLoginField()->IsEnabled());
    w->GetLoginField()->SetText("kept", 4);
    click.y = 140;
    w->HandleMouseMove(click);
    w->HandleMouseDown(click);
    w->HandleMouseUp(click);
    EXPECT_EQ(kMarkOn, w->GetGuestButton()->GetMark());
    EXPECT_EQ(kMarkClear, w->GetAccountButton()->GetMark());
    EXPECT_TRUE(Hit(w, kTagTrackerGuest));
    EXPECT_FALSE(w->GetLoginField()->IsEnabled());
    EXPECT_TRUE(Hit(w, kTagTrackerExpand));

    // the window's tags mean nothing from another window
    EXPECT_FALSE(Hit(list->GetWindow(), kTagTrackerCancel));
    EXPECT_FALSE(Hit(list->GetWindow(), kTagTrackerSave));
    EXPECT_TRUE(CWindow::IsLive(w, serial));

    EXPECT_TRUE(Hit(w, kTagTrackerSave));
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_TRUE(CWindow::IsLive(w, serial)) << "an empty address keeps the window";
    EXPECT_EQ(0u, list->GetTrackers().GetCount());

    const std::string longName(300, 'n');
    w->GetNameField()->SetText(longName.data(), Uint32(longName.size()));
    w->GetAddressField()->SetText("t.example", 9);
    EXPECT_TRUE(Hit(w, kTagTrackerSave));
    EXPECT_FALSE(CWindow::IsLive(w, serial));
    ASSERT_EQ(1u, list->GetTrackers().GetCount());
    const auto* t = static_cast<const SMyTrackerInfo*>(list->GetTrackers().GetItem(1));
    EXPECT_EQ(255, t->name[0]);
    EXPECT_EQ("kept", Str(t->login));
    EXPECT_EQ(0, t->useLogin);

    // Escape presses Cancel
    list->HandleCommand(kTagAddTracker, nullptr);
    w = dynamic_cast<CMyTrackServWindow*>(CWindow::GetFront(kWindowLayerDocument));
    serial = w ? w->GetSerial() : 0;
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(PumpUntil([&] { return w->GetState() == kStateActive; }));
    SKeyEvent escape;
    escape.keyCode = kKeyCodeEscape;
    w->HandleKeyDown(escape);
    for (int i = 0; i < 100 && CWindow::IsLive(w, serial); i++)
        Advance(20);
    EXPECT_FALSE(CWindow::IsLive(w, serial));
    EXPECT_EQ(1u, list->GetTrackers().GetCount());

    // Return in the name field, which has the focus, presses Save
    list->HandleCommand(kTagAddTracker, nullptr);
    w = dynamic_cast<CMyTrackServWindow*>(CWindow::GetFront(kWindowLayerDocument));
    serial = w ? w->GetSerial() : 0;
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(PumpUntil([&] { return w->GetState() == kStateActive; }));
    w->GetNameField()->SetText("Typed", 5);
    w->GetAddressField()->SetText("typed.example", 13);
    SKeyEvent ret;
    ret.keyCode = kKeyCodeReturn;
    ret.character = '\r';
    w->HandleKeyDown(ret);
    for (int i = 0; i < 100 && CWindow::IsLive(w, serial); i++)
        Advance(20);
    EXPECT_FALSE(CWindow::IsLive(w, serial));
    ASSERT_EQ(2u, list->GetTrackers().GetCount());
    EXPECT_EQ("Typed", Str(static_cast<const SMyTrackerInfo*>(list->GetTrackers().GetItem(2))->name));
}

// Save changes the tracker the window was opened for, whatever is selected
// since; a window whose tracker is gone adds one.
TEST_F(ServerListTest, SaveUpdatesTheWindowsOwnTracker)
{
    MakeList();
    const Uint16 a = AddTracker("A", "a.example", "alogin", "apass", 1);
    const Uint16 b = AddTracker("B", "b.example");
    auto* w = EditTracker(a);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(kMarkOn, w->GetAccountButton()->GetMark());
    EXPECT_TRUE(w->GetLoginField()->IsEnabled());
    Uint8 name[256], address[256], login[256], password[256];
    w->GetTexts(name, address, login, password);
    EXPECT_EQ("apass", Str(password));

    Select(Tree().FindTopRow(b)); // another row selected meanwhile
    w->GetNameField()->SetText("A2", 2);
    EXPECT_TRUE(Hit(w, kTagTrackerSave));
    EXPECT_EQ("A2", Str(list->FindTracker(a)->name));
    EXPECT_EQ("B", Str(list->FindTracker(b)->name));
    EXPECT_EQ(1, list->FindTracker(a)->useLogin);
    EXPECT_EQ(2u, list->GetTrackers().GetCount());
    EXPECT_EQ("A2", Str(Tree().GetItem(Tree().FindTopRow(a))->name));

    // a server row selected and an empty window: a new tracker, not a copy
    Select(Tree().FindTopRow(b));
    ASSERT_TRUE(list->EditSelectedTracker());
    w = dynamic_cast<CMyTrackServWindow*>(CWindow::GetFront(kWindowLayerDocument));
    Select(Tree().FindTopRow(b));
    list->DeleteSelected();
    w->GetNameField()->SetText("B again", 7);
    EXPECT_TRUE(Hit(w, kTagTrackerSave));
    ASSERT_EQ(2u, list->GetTrackers().GetCount());
    EXPECT_EQ("B again", Str(static_cast<const SMyTrackerInfo*>(list->GetTrackers().GetItem(2))->name));
}

// Passwords live in the store: asked only when needed, moved when the
// address or login changes, removed with the tracker.
TEST_F(ServerListTest, TrackerPasswordsInTheStore)
{
    MakeList();
    const Uint16 a = AddTracker("A", "a.example", "me", "pw1", 1);
    std::string kept;
    bool found = false;
    store->Get({"a.example", "me"}, kept, found);
    EXPECT_TRUE(found);
    EXPECT_EQ("pw1", kept);

    auto n = P("A"), ad = P("moved.example"), l = P("me"), pw = P("pw1"), none = P("");
    list->UpdateTracker(a, n.data(), none.data(), ad.data(), l.data(), pw.data(), 1);
    store->Get({"a.example", "me"}, kept, found);
    EXPECT_FALSE(found) << "the entry moved";
    store->Get({"moved.example", "me"}, kept, found);
    EXPECT_TRUE(found);
    EXPECT_EQ("pw1", kept);

    auto emptyPw = P("");
    list->UpdateTracker(a, n.data(), none.data(), ad.data(), l.data(), emptyPw.data(), 1);
    store->Get({"moved.example", "me"}, kept, found);
    EXPECT_FALSE(found) << "an emptied password leaves the store";

    list->UpdateTracker(a, n.data(), none.data(), ad.data(), l.data(), pw.data(), 1);
    Select(Tree().FindTopRow(a));
    list->DeleteSelected();
    store->Get({"moved.example", "me"}, kept, found);
    EXPECT_FALSE(found) << "deleting the tracker removes it";
}

// The store could not be read as the tracker window opened, so its password
// field showed nothing: Save with the field left empty keeps the stored
// password (moved with a new address), a typed one replaces it.
TEST_F(ServerListTest, ASaveKeepsTheStoredPasswordTheWindowCouldNotShow)
{
    bool locked = false;
    OpenLockableStore(&locked);
    struct Case {
        const char* why;
        std::string address, typed;
        bool readMeanwhile; // a tracker listing needed it before Save
        std::string kept;
    } cases[] = {
        {"untouched", "a.example", "", false, "secret"},
        {"read meanwhile", "a.example", "", true, "secret"},
        {"new address", "b.example", "", false, "secret"},
        {"typed", "a.example", "new", false, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        app->serverList = nullptr;
        list.reset();
        MakeList();
        store->Remove({"b.example", "me"});
        store->Put({"a.example", "me"}, "secret");
        const Uint16 id = AddTracker("A", "a.example", "me", "", 1);
        SMyTrackerInfo* t = list->FindTracker(id);
        t->passwordState = kTrackerPasswordInStore; // as the preferences leave it
        locked = true;
        auto* w = EditTracker(id);
        ASSERT_NE(w, nullptr);
        Uint8 name[256], address[256], login[256], password[256];
        w->GetTexts(name, address, login, password);
        EXPECT_EQ(0, password[0]) << "nothing to show";
        locked = false;
        if (c.readMeanwhile)
            list->LoadPassword(t);
        w->GetAddressField()->SetText(c.address.data(), Uint32(c.address.size()));
        w->GetPasswordField()->SetText(c.typed.data(), Uint32(c.typed.size()));
        EXPECT_TRUE(Hit(w, kTagTrackerSave));
        std::string kept;
        bool found = false;
        store->Get({c.address, "me"}, kept, found);
        EXPECT_TRUE(found);
        EXPECT_EQ(c.kept, kept);
        if (c.address != "a.example") {
            store->Get({"a.example", "me"}, kept, found);
            EXPECT_FALSE(found) << "the entry moved";
        }
    }
}

// The store refused as the tracker window opened and still refuses at Save,
// and the address or login was edited: the stored password cannot follow, so
// the user is told to type it again and the window stays for it; typed once
// the store answers, it is there at the next load under the new key.
TEST_F(ServerListTest, ASaveThatCannotMoveTheStoredPasswordAsksForItAgain)
{
    bool locked = false;
    OpenLockableStore(&locked);
    struct Case {
        const char* why;
        std::string address, login;
        bool told;
    } cases[] = {
        {"address edited", "b.example", "me", true},
        {"login edited", "a.example", "you", true},
        {"nothing edited", "a.example", "me", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        app->serverList = nullptr;
        list.reset();
        alerts.shown.clear();
        locked = false;
        store->Remove({c.address, c.login});
        store->Put({"a.example", "me"}, "secret");
        MakeList();
        const Uint16 id = AddTracker("A", "a.example", "me", "", 1);
        list->FindTracker(id)->passwordState = kTrackerPasswordInStore; // as the preferences leave it
        locked = true;
        auto* w = EditTracker(id);
        ASSERT_NE(w, nullptr);
        const Uint64 serial = w->GetSerial();
        w->GetAddressField()->SetText(c.address.data(), Uint32(c.address.size()));
        w->GetLoginField()->SetText(c.login.data(), Uint32(c.login.size()));
        EXPECT_TRUE(Hit(w, kTagTrackerSave));
        const SMyTrackerInfo* t = list->FindTracker(id);
        EXPECT_EQ(c.address, Str(t->address));
        EXPECT_EQ(c.login, Str(t->login));
        if (!c.told) {
            EXPECT_TRUE(alerts.shown.empty());
            EXPECT_FALSE(CWindow::IsLive(w, serial));
            continue;
        }
        ASSERT_EQ(1u, alerts.shown.size());
        EXPECT_EQ("Password Not Moved", alerts.shown[0].title);
        ASSERT_TRUE(CWindow::IsLive(w, serial)) << "the window stays for the password";

        locked = false;
        w->GetPasswordField()->SetText("secret", 6);
        EXPECT_TRUE(Hit(w, kTagTrackerSave));
        EXPECT_FALSE(CWindow::IsLive(w, serial));
        // the next load finds it under the new key
        SMyTrackerInfo loaded = *list->FindTracker(id);
        loaded.passwordState = kTrackerPasswordInStore;
        loaded.password[0] = 0;
        list->LoadPassword(&loaded);
        EXPECT_EQ(kTrackerPasswordKnown, loaded.passwordState);
        EXPECT_EQ("secret", Str(loaded.password));
    }
}

// A Save that should take a stored password out of the store (moved away
// from, or emptied) while the store refuses tells that it stays there; a
// Save that only puts one in tries again at the next write and says nothing.
TEST_F(ServerListTest, ASaveTheStoreRefusesTellsOfThePasswordItKeeps)
{
    bool locked = false;
    OpenLockableStore(&locked);
    struct Case {
        const char* why;
        bool stored, lockedAtOpen;
        std::string address, typed;
        bool told;
        bool pending = false; // typed while the store refused: it never took it
    } cases[] = {
        {"typed over an unread one, address edited", true, true, "b.example", "new", true},
        {"shown, then emptied", true, false, "a.example", "", true},
        {"shown, address edited", true, false, "b.example", "secret", true},
        {"typed over an unread one", true, true, "a.example", "new", false},
        {"none kept, address edited", false, false, "b.example", "", false},
        {"one the store never took, address edited", false, false, "b.example", "pw", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        app->serverList = nullptr;
        list.reset();
        alerts.shown.clear();
        locked = false;
        store->Remove({"a.example", "me"});
        store->Remove({"b.example", "me"});
        MakeList();
        const Uint16 id = AddTracker("A", "a.example", "me", "", 1);
        if (c.stored) {
            store->Put({"a.example", "me"}, "secret");
            list->FindTracker(id)->passwordState = kTrackerPasswordInStore; // as the preferences leave it
        }
        if (c.pending) {
            SMyTrackerInfo* t = list->FindTracker(id);
            t->password[0] = 2;
            t->password[1] = 'p';
            t->password[2] = 'w';
            t->passwordState = kTrackerPasswordPending;
        }
        locked = c.lockedAtOpen;
        auto* w = EditTracker(id);
        ASSERT_NE(w, nullptr);
        const Uint64 serial = w->GetSerial();
        locked = true;
        w->GetAddressField()->SetText(c.address.data(), Uint32(c.address.size()));
        w->GetPasswordField()->SetText(c.typed.data(), Uint32(c.typed.size()));
        EXPECT_TRUE(Hit(w, kTagTrackerSave));
        EXPECT_FALSE(CWindow::IsLive(w, serial));
        const SMyTrackerInfo* t = list->FindTracker(id);
        EXPECT_EQ(c.address, Str(t->address));
        EXPECT_EQ(c.typed, Str(t->password));
        if (!c.told) {
            EXPECT_TRUE(alerts.shown.empty());
            continue;
        }
        ASSERT_EQ(1u, alerts.shown.size());
        EXPECT_EQ("Old Password Kept", alerts.shown[0].title);
        locked = false;
        std::string kept;
        bool found = false;
        store->Get({"a.example", "me"}, kept, found);
        EXPECT_TRUE(found && kept == "secret") << "it is where the alert says";
    }
}
