#include "client/windows/servers/CMyServerList.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/CMyServerWindow.h"
#include "client/windows/servers/CMyTrackServWindow.h"
#include "client/windows/servers/MyServerTags.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"
#include "platform/secrets.h"

#include <cstring>

namespace {

void CopyText(Uint8* out, CPstr text)
{
    const Uint8 n = text ? text[0] : 0;
    out[0] = n;
    if (n)
        std::memcpy(out + 1, text + 1, n);
}

bool SameText(CPstr a, CPstr b)
{
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

const Uint8 kEmpty[1] = {0};

} // namespace

CMyServerList::CMyServerList(CWindow* parent)
{
    mWindow = new CMyServerWindow(parent);
    try {
        mTree = mWindow->GetTree();
        mSearchTimer = UTimer::New(&CMyServerList::SearchTimerProc, this);

        SMyServerInfo* root = MyServerRows::New(401, "Bookmarks"_pstr, "Bookmarks"_pstr, false);
        if (!mRows.Insert(0, root)) {
            MyServerRows::Dispose(root);
            Fail(kErrorClassMemory, kErrorOutOfMemory);
        }
        mTree->OfferDescription(root->description);
        mTree->InsertItem(0, root, true);
        try {
            ScanBookmarks();
        } catch (...) {
            // an unreadable folder leaves the root empty; the next refresh tries again
        }
    } catch (...) {
        Dispose();
        throw;
    }
}

CMyServerList::~CMyServerList()
{
    Dispose();
}

void CMyServerList::Dispose()
{
    delete mWindow; // the tree goes with it and only frees its nodes
    mWindow = nullptr;
    mTree = nullptr;
    if (mSearchTimer) {
        UTimer::Dispose(mSearchTimer);
        mSearchTimer = nullptr;
    }
    while (mTrackers.GetCount() > 0)
        delete static_cast<SMyTrackerInfo*>(mTrackers.RemoveItemAt(mTrackers.GetCount()));
    for (Uint32 i = 1; i <= mRows.GetCount(); i++)
        MyServerRows::Dispose(GetRow(i));
    mRows.Clear();
}

void CMyServerList::ShowWindow()
{
    if (mWindow->IsCollapsed())
        mWindow->Restore();
    if (mWindow->IsVisible())
        mWindow->BringToFront(true);
    else
        mWindow->SetVisible(1);
    mWindow->SetAutoBounds(kPlaceKeepInside, 0);
}

bool CMyServerList::CloseWindow(CWindow* window)
{
    if (!window)
        return false;
    if (window == mWindow) {
        mWindow->SetVisible(0);
        return true;
    }
    if (dynamic_cast<CMyTrackServWindow*>(window)) {
        delete window;
        return true;
    }
    return false;
}

bool CMyServerList::HandleCommand(Uint32 command, const void*)
{
    if (command != kTagAddTracker)
        return false;
    mTree->DeselectAll();
    auto* window = new CMyTrackServWindow(gApp ? gApp->mainWindow.Get() : nullptr, 0);
    window->SetVisible(1);
    return true;
}

bool CMyServerList::HandleHit(CWindow* window, const SHitRecord* hit)
{
    if (!hit)
        return false;
    auto* tracker = dynamic_cast<CMyTrackServWindow*>(window);
    switch (hit->tag) {
    case kTagAddTracker:
        return HandleCommand(kTagAddTracker, nullptr);
    case kTagServerSearch:
        if (window != mWindow)
            return false;
        UTimer::Stop(mSearchTimer);
        if (hit->type == kHitAction)
            ApplySearch();
        else
            UTimer::Start(mSearchTimer, 1000, false);
        if (CTextView* field = mWindow->GetSearchField())
            field->SetOption2(false);
        return true;
    case kTagServerTree:
        if (window != mWindow)
            return false;
        // a double click, Return or Enter; the tree reports nothing else that acts
        if (hit->type != kHitAction && hit->type != kHitAltAction)
            return true;
        if (!EditSelectedTracker() && gApp)
            gApp->ConnectToSelectedServer(
                Uint8((hit->value & kModifierAlt) || hit->type == kHitAltAction ? 1 : 0));
        return true;
    // The tracker window's own tags mean nothing from any other window.
    case kTagTrackerGuest:
    case kTagTrackerAccount:
        if (!tracker)
            return false;
        tracker->SetAccountEnabled(hit->tag == kTagTrackerAccount);
        return true;
    case kTagTrackerSave:
        if (!tracker)
            return false;
        SaveTracker(tracker);
        return true;
    case kTagTrackerExpand:
        if (!tracker)
            return false;
        tracker->ToggleExpanded();
        return true;
    case kTagTrackerCancel:
        if (!tracker)
            return false;
        delete tracker;
        return true;
    case kCloseHitID:
        if (window && window == mWindow) {
            mWindow->SetVisible(0);
            return true;
        }
        if (tracker) {
            delete tracker;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CMyServerList::SaveTracker(CMyTrackServWindow* window)
{
    Uint8 name[256], address[256], login[256], password[256];
    window->GetTexts(name, address, login, password);
    if (address[0] == 0) {
        if (gApp)
            gApp->ShowAlert("Need Address"_pstr, "Please enter the address of this tracker."_pstr, kAlertIconStop, kAlertSoundBeep);
        return;
    }
    const Uint16 flag = window->IsAccount() ? 1 : 0;
    // the window's own tracker, whatever the tree shows now
    const Uint16 id = window->GetTrackerID();
    if (id != 0 && FindTracker(id)) {
        switch (UpdateTracker(id, name, kEmpty, address, login, password, flag, window->IsPasswordUnread())) {
        case kPasswordNotMoved:
            // the window stays for the password; empty now means none
            window->SetPasswordUnread(false);
            if (gApp)
                gApp->ShowAlert("Password Not Moved"_pstr,
                                "The password store did not answer, so the stored password could not follow the new address or login. Please enter the password again."_pstr,
                                kAlertIconCaution, kAlertSoundBeep);
            return;
        case kOldPasswordLeft:
            if (gApp)
                gApp->ShowAlert("Old Password Kept"_pstr,
                                "The password store did not answer, so the tracker's former password could not be removed from it; it stays in the store."_pstr,
                                kAlertIconCaution, kAlertSoundBeep);
            break;
        case kSaved:
            break;
        }
    } else
        AddTracker(name, kEmpty, address, login, password, flag, NewTrackerID());
    delete window;
}

void CMyServerList::GetColumnWidths(Uint16& outFirst, Uint16& outSecond) const
{
    outFirst = mTree->GetTabWidth(1);
    outSecond = mTree->GetTabWidth(2);
}

void CMyServerList::InsertTopRow(SMyServerInfo* row)
{
    if (!mRows.Insert(0, row)) {
        MyServerRows::Dispose(row);
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
    mTree->OfferDescription(row->description);
    mTree->InsertItem(0, row, true);
}

Uint16 CMyServerList::AddTracker(CPstr name, CPstr spare, CPstr address, CPstr login, CPstr password,
                                 Uint16 useLogin, Uint16 trackerID)
{
    auto* t = new SMyTrackerInfo;
    CopyText(t->name, name);
    CopyText(t->spare, spare);
    CopyText(t->address, address);
    CopyText(t->login, login);
    CopyText(t->password, password);
    t->useLogin = useLogin ? 1 : 0;
    t->trackerID = trackerID;
    t->passwordState = kTrackerPasswordKnown;
    mTrackers.AddItem(t);
    if (t->password[0])
        StorePut(t);
    AddTrackerRow(t);
    return trackerID;
}

void CMyServerList::AddTrackerRow(const SMyTrackerInfo* tracker)
{
    SMyServerInfo* row = MyServerRows::New(232, tracker->name, tracker->address, false);
    row->trackerID = tracker->trackerID;
    InsertTopRow(row);
}

void CMyServerList::AddAllTrackerRows()
{
    for (Uint32 i = 1; i <= mTrackers.GetCount(); i++)
        AddTrackerRow(static_cast<SMyTrackerInfo*>(mTrackers.GetItem(i)));
}

CMyServerList::ESaveOutcome CMyServerList::UpdateTracker(Uint16 trackerID, CPstr name, CPstr spare, CPstr address,
                                                         CPstr login, CPstr password, Uint16 useLogin,
                                                         bool passwordUnread)
{
    SMyTrackerInfo* t = FindTracker(trackerID);
    if (!t)
        return kSaved;
    const bool moved = !SameText(t->address, address) || !SameText(t->login, login);
    // An empty password over one never shown or never loaded is no change:
    // the stored one stays, and follows the address and login.
    Uint8 stored[256];
    bool unreadable = false;
    if (password[0] == 0 && (passwordUnread || t->passwordState == kTrackerPasswordInStore)) {
        LoadPassword(t);
        unreadable = t->passwordState == kTrackerPasswordInStore;
        CopyText(stored, t->password);
        password = stored;
    }
    // a store that still cannot be read is left as it is
    const bool changed = !unreadable && (moved || !SameText(t->password, password));
    // the store keeps something under the old key when it took or gave the
    // password; one it never took (pending), or no store at all, keeps nothing
    const bool wasStored = Store() && (t->passwordState == kTrackerPasswordInStore ||
                                       (t->passwordState == kTrackerPasswordKnown && t->password[0] != 0));
    bool removeRefused = false;
    // the entry follows the tracker's address and login
    if (changed && moved)
        removeRefused = !StoreRemove(t->address, t->login);
    CopyText(t->name, name);
    CopyText(t->spare, spare);
    CopyText(t->address, address);
    CopyText(t->login, login);
    CopyText(t->password, password);
    t->useLogin = useLogin ? 1 : 0;
    if (changed) {
        t->passwordState = kTrackerPasswordKnown;
        if (t->password[0])
            StorePut(t);
        else if (!moved)
            removeRefused = !StoreRemove(t->address, t->login);
    }
    UpdateTrackerRow(t);
    // what the store keeps stayed under the old key, out of the record's reach
    if (unreadable && moved)
        return kPasswordNotMoved;
    return removeRefused && wasStored ? kOldPasswordLeft : kSaved;
}

void CMyServerList::UpdateTrackerRow(const SMyTrackerInfo* tracker)
{
    const Uint32 entry = FindTrackerEntry(tracker->trackerID);
    if (entry == 0)
        return;
    SMyServerInfo* row = GetRow(entry);
    MyServerRows::SetText(row->name, tracker->name, false);
    MyServerRows::SetText(row->description, tracker->address, false);
    MyServerRows::SetText(row->lowerName, tracker->name, false);
    MyServerRows::SetText(row->lowerDescription, tracker->address, false);
    if (Uint32 node = mTree->FindTopRow(tracker->trackerID))
        mTree->RefreshNode(node);
}

bool CMyServerList::EditSelectedTracker()
{
    const Uint16 id = SelectedTrackerID();
    if (id == 0)
        return false;
    SMyTrackerInfo* t = FindTracker(id);
    if (!t)
        return true;
    LoadPassword(t);
    auto* window = new CMyTrackServWindow(gApp ? gApp->mainWindow.Get() : nullptr, id);
    window->SetTitle(t->name);
    window->SetTexts(t->name, t->address, t->login, t->password);
    window->SetPasswordUnread(t->passwordState == kTrackerPasswordInStore);
    if (t->useLogin)
        window->SetAccount(true);
    window->SetVisible(1);
    return true;
}

void CMyServerList::AddDefaultTrackers()
{
    if (mTrackers.GetCount() != 0 || !gApp)
        return;
    const CPtrList& defaults = gApp->defaultTrackers;
    for (Uint32 i = 1; i <= defaults.GetCount(); i++) {
        const Uint8* block = static_cast<const Uint8*>(defaults.GetItem(i));
        Uint8 name[256], address[256];
        UPString::CopyMax(name, block, 63);
        UPString::CopyMax(address, block + 64, 63);
        AddTracker(name, kEmpty, address, kEmpty, kEmpty, 0, NewTrackerID());
    }
}

void CMyServerList::AddServerRow(Uint32 parentEntry, Uint32 parentRow, CPstr name, CPstr description,
                                 Uint32 address, Uint16 port, Uint16 users, Uint16 trackerID)
{
    SMyServerInfo* row = MyServerRows::New(parentEntry == 1 ? 408 : 233, name, description, true);
    row->addressOrCount = address;
    row->port = port;
    row->users = users;
    row->trackerID = trackerID;
    char status[16];
    const Uint32 n = UText::Format(status, sizeof(status), "%hu", users);
    status[n < sizeof(status) ? n : sizeof(status) - 1] = 0;
    MyServerRows::SetStatusText(row, status);
    if (!mRows.Insert(parentEntry, row)) {
        MyServerRows::Dispose(row);
        return;
    }
    if (mArrivalWords) {
        if (!MyServerSearch::Matches(*mArrivalWords, row->lowerName, row->lowerDescription))
            return;
    } else {
        Uint8 text[256];
        mWindow->GetSearchText(text);
        if (text[0] != 0 && !MatchesSearch(text, row))
            return;
    }
    mTree->OfferDescription(row->description);
    mTree->InsertItem(parentRow, row, false);
}

void CMyServerList::RemoveTrackerRows(Uint16 trackerID, bool withTopRow)
{
    for (Uint32 node = mTree->FindTopRow(trackerID); node != 0; node = mTree->FindTopRow(trackerID)) {
        if (withTopRow) {
            mTree->RemoveItem(node, true);
        } else {
            mTree->RemoveChildren(node);
            break;
        }
    }
    const Uint32 entry = FindTrackerEntry(trackerID);
    if (entry != 0) {
        const Uint32 end = mRows.GetRunEnd(entry);
        for (Uint32 i = entry + 1; i < end; i++)
            MyServerRows::Dispose(GetRow(i));
        SMyServerInfo* top = GetRow(entry);
        if (withTopRow) {
            mRows.Remove(entry, true);
            MyServerRows::Dispose(top);
        } else {
            mRows.RemoveChildren(entry);
            top->addressOrCount = 0;
        }
    }
    UpdateCount();
}

void CMyServerList::RemoveOrphanRows()
{
    bool again = true;
    while (again) {
        again = false;
        Uint32 pos = 0;
        void* item = nullptr;
        while (mRows.GetNext(&item, &pos, true)) {
            const SMyServerInfo* row = static_cast<const SMyServerInfo*>(item);
            if (row->trackerID == 0)
                continue;
            bool kept = false;
            for (Uint32 i = 1; i <= mTrackers.GetCount() && !kept; i++) {
                const SMyTrackerInfo* t = static_cast<const SMyTrackerInfo*>(mTrackers.GetItem(i));
                kept = t->trackerID == row->trackerID && SameText(t->name, row->name) &&
                       SameText(t->address, row->description);
            }
            if (!kept) {
                RemoveTrackerRows(row->trackerID, true);
                again = true;
                break;
            }
        }
    }
    UpdateCount();
}

SMyTrackerInfo* CMyServerList::FindTracker(Uint16 trackerID) const
{
    for (Uint32 i = 1; i <= mTrackers.GetCount(); i++) {
        auto* t = static_cast<SMyTrackerInfo*>(mTrackers.GetItem(i));
        if (t->trackerID == trackerID)
            return t;
    }
    return nullptr;
}

Uint32 CMyServerList::FindTrackerEntry(Uint16 trackerID) const
{
    Uint32 pos = 0;
    void* item = nullptr;
    while (mRows.GetNext(&item, &pos, true))
        if (static_cast<const SMyServerInfo*>(item)->trackerID == trackerID)
            return pos;
    return 0;
}

void CMyServerList::UpdateCount()
{
    if (!mWindow || !mWindow->GetCounter())
        return;
    const Uint32 shown = mTree->GetNodeCount() - mTree->GetTopCount();
    const Uint32 total = mRows.GetCount() - mRows.GetTopCount();
    char text[64];
    const Uint32 n = UText::Format(text, sizeof(text), "%lu/%lu", shown, total);
    CLabelView* counter = mWindow->GetCounter();
    counter->SetText(text, n);
    counter->Refresh(counter->GetBounds());
}

Uint16 CMyServerList::SelectedTrackerID(bool* outRootSelected) const
{
    SMyServerInfo* item = nullptr;
    const Uint32 node = mTree->GetFirstSelectedItem(&item);
    if (outRootSelected)
        *outRootSelected = node == 1;
    if (node == 0 || node == 1 || mTree->GetItemLevel(node) != 1 || !item)
        return 0;
    return item->trackerID;
}
