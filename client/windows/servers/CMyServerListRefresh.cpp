// Refresh and listings: one tracker-list task per tracker at a time; each
// block of records it receives becomes rows under the tracker's row.
#include "client/windows/servers/CMyServerList.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/servers/SMyTrackerServerEntry.h"
#include "framework/base/UPString.h"

namespace {

const Uint8 kEmpty[1] = {0};

bool Listing(Uint16 trackerID)
{
    return gApp && gApp->IsTrackerListing(trackerID);
}

} // namespace

void CMyServerList::StartListing(SMyTrackerInfo* tracker)
{
    CPstr login = kEmpty, password = kEmpty;
    if (tracker->useLogin) {
        LoadPassword(tracker);
        login = tracker->login;
        password = tracker->password;
    }
    new CMyGetTrackServListTask(tracker->address, tracker->name, tracker->trackerID, login, password);
    SetTrackerStatus(tracker->trackerID, "Connecting..."_pstr);
}

void CMyServerList::ExpandTopRow(Uint16 trackerID)
{
    const Uint32 node = mTree->FindTopRow(trackerID);
    if (node && mTree->GetDisclosure(node) == 1)
        mTree->SetDisclosure(node, 2);
}

void CMyServerList::RefreshAll()
{
    RemoveOrphanRows();
    ScanBookmarks();
    for (Uint32 i = 1; i <= mTrackers.GetCount(); i++) {
        auto* t = static_cast<SMyTrackerInfo*>(mTrackers.GetItem(i));
        if (FindTrackerEntry(t->trackerID) != 0) {
            if (Listing(t->trackerID))
                continue;
            RemoveTrackerRows(t->trackerID, false);
            ExpandTopRow(t->trackerID);
        } else {
            AddTrackerRow(t);
            ExpandTopRow(t->trackerID);
        }
        StartListing(t);
    }
    UpdateCount();
}

void CMyServerList::RefreshSelected(Uint16 modifiers)
{
    if (modifiers & kModifierAlt) {
        RefreshAll();
        return;
    }
    bool root = false;
    const Uint16 id = SelectedTrackerID(&root);
    if (id == 0 && !root) {
        RefreshAll();
        return;
    }
    RemoveOrphanRows();
    UpdateCount();
    if (root) {
        ScanBookmarks();
        return;
    }
    if (Listing(id))
        return;
    RemoveTrackerRows(id, false);
    ExpandTopRow(id);
    if (SMyTrackerInfo* t = FindTracker(id))
        StartListing(t);
    UpdateCount();
}

void CMyServerList::RefreshTracker(Uint16 trackerID)
{
    if (trackerID == 0) {
        ScanBookmarks();
        return;
    }
    if (Listing(trackerID))
        return;
    if (SMyTrackerInfo* t = FindTracker(trackerID)) {
        const Uint32 entry = FindTrackerEntry(trackerID);
        if (entry != 0 && mRows.GetChildCount(entry) == 0)
            StartListing(t);
    }
    UpdateCount();
}

namespace {

class RowSink final : public CMyTrackerRecordSink {
public:
    RowSink(CMyServerList& list, Uint32 entry, Uint32 node) : mList(list), mEntry(entry), mNode(node) {}
    void AddServer(const SMyTrackerServerEntry& e) override
    {
        const Uint32 address = Uint32(e.address[0]) << 24 | Uint32(e.address[1]) << 16 | Uint32(e.address[2]) << 8 |
                               e.address[3];
        mList.AddServerRow(mEntry, mNode, e.name, e.description, address, e.port, e.users, 0);
    }

private:
    CMyServerList& mList;
    Uint32 mEntry;
    Uint32 mNode;
};

} // namespace

Uint32 CMyServerList::AddTrackerServers(Uint16 trackerID, const void* entries, Int32 length)
{
    const Uint32 entry = FindTrackerEntry(trackerID);
    const Uint32 node = mTree->FindTopRow(trackerID);
    // a listing for a tracker deleted meanwhile is dropped
    if (trackerID == 0 || !FindTracker(trackerID) || entry == 0 || node == 0)
        return 0;
    RowSink sink(*this, entry, node);
    Uint8 text[256];
    mWindow->GetSearchText(text);
    MyServerSearch::SWords words;
    MyServerSearch::Prepare(text, words);
    mArrivalWords = &words;
    Uint32 taken = 0;
    try {
        taken = MyTrackerRecords::Read(entries, length, sink);
    } catch (...) {
        mArrivalWords = nullptr;
        throw;
    }
    mArrivalWords = nullptr;
    UpdateTrackerCount(trackerID);
    mTree->RefreshNode(mTree->FindTopRow(trackerID));
    UpdateCount();
    return taken;
}

void CMyServerList::UpdateTrackerCount(Uint16 trackerID)
{
    const Uint32 entry = FindTrackerEntry(trackerID);
    if (entry == 0)
        return;
    SMyServerInfo* row = GetRow(entry);
    row->addressOrCount = mRows.GetChildCount(entry);
    if (row->addressOrCount == 0)
        MyServerRows::SetStatusText(row, "0/0");
}

void CMyServerList::SetTrackerStatus(Uint16 trackerID, CPstr text)
{
    const Uint32 node = mTree->FindTopRow(trackerID);
    if (node == 0)
        return;
    MyServerRows::SetStatus(mTree->GetItem(node), text);
    mTree->RefreshNode(node);
}
