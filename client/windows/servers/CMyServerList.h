// The servers part's controller: the Servers window, the trackers the user
// keeps, each tracker's listed servers and the bookmark files, as one row
// store (depth-first, the Bookmarks root first) of which the tree shows
// every top-level row and the child rows that pass the search text.
//   CMyServerList.cpp           rows, trackers, commands and hits
//   CMyServerListRefresh.cpp    refresh and listings
//   CMyServerListSearch.cpp     the search filter
//   CMyServerListBookmarks.cpp  the bookmark folder and the selected server
//   CMyServerListPrefs.cpp      the preferences block and the secret store
#pragma once

#include "client/views/CHierArray.h"
#include "client/windows/servers/MyServerSearch.h"
#include "client/windows/servers/SMyServerInfo.h"
#include "client/windows/servers/SMyTrackerInfo.h"
#include "framework/base/CPtrList.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

#include <functional>
#include <memory>

namespace platform::secrets {
class Store;
}

class CMyServerTreeView;
class CMyServerWindow;
class CMyTrackServWindow;
class CWindow;
struct SHitRecord;
struct STimer;

class CMyServerList {
public:
    typedef std::function<std::unique_ptr<platform::secrets::Store>()> TStoreOpener;

    explicit CMyServerList(CWindow* parent);
    ~CMyServerList();
    CMyServerList(const CMyServerList&) = delete;
    CMyServerList& operator=(const CMyServerList&) = delete;

    // Where passwords are kept; opened the first time one is needed.
    static void SetStoreOpener(TStoreOpener opener);

    void ShowWindow();
    bool CloseWindow(CWindow* window);
    bool HandleCommand(Uint32 command, const void* keyData);
    bool HandleHit(CWindow* window, const SHitRecord* hit);
    void GetColumnWidths(Uint16& outFirst, Uint16& outSecond) const;

    Uint16 AddTracker(CPstr name, CPstr spare, CPstr address, CPstr login, CPstr password, Uint16 useLogin,
                      Uint16 trackerID);
    void AddTrackerRow(const SMyTrackerInfo* tracker);
    void AddAllTrackerRows();
    // What a tracker's Save could not do with the password the store keeps.
    enum ESaveOutcome {
        kSaved,
        kPasswordNotMoved, // it stays under the old address or login, out of reach
        kOldPasswordLeft,  // the store would not remove the one the tracker no longer uses
    };
    // passwordUnread: the tracker window could not show the stored password,
    // so an empty password is one the user never touched. kPasswordNotMoved
    // when the address or login changed while the store still would not give
    // that password: it must be typed again.
    ESaveOutcome UpdateTracker(Uint16 trackerID, CPstr name, CPstr spare, CPstr address, CPstr login,
                               CPstr password, Uint16 useLogin, bool passwordUnread = false);
    void UpdateTrackerRow(const SMyTrackerInfo* tracker);
    bool EditSelectedTracker();
    void AddDefaultTrackers();
    void AddServerRow(Uint32 parentEntry, Uint32 parentRow, CPstr name, CPstr description, Uint32 address,
                      Uint16 port, Uint16 users, Uint16 trackerID);
    void RemoveTrackerRows(Uint16 trackerID, bool withTopRow);
    void RemoveOrphanRows();
    SMyTrackerInfo* FindTracker(Uint16 trackerID) const;
    Uint32 FindTrackerEntry(Uint16 trackerID) const;
    void UpdateCount();

    // Refresh and listings.
    void RefreshAll();
    void RefreshSelected(Uint16 modifiers);
    void RefreshTracker(Uint16 trackerID);
    Uint32 AddTrackerServers(Uint16 trackerID, const void* entries, Int32 length);
    void UpdateTrackerCount(Uint16 trackerID);
    void SetTrackerStatus(Uint16 trackerID, CPstr text);

    // The search filter.
    static void SearchTimerProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size);
    void SearchTimer();
    void ApplySearch();
    void FilterRows(CPstr text);
    static bool MatchesSearch(CPstr text, const SMyServerInfo* row);

    // Bookmarks and the selected server.
    bool ScanBookmarks();
    void DeleteSelected();
    bool GetSelectedServer(Pstr outName, Pstr outAddress, Pstr outLogin, Pstr outPassword);

    // The preferences block.
    Uint32 WriteTrackers(SFileRef* file, Uint32 offset);
    Uint32 ReadTrackers(SFileRef* file, Uint32 offset, Uint16 column1, Uint16 column2);

    // The tracker's password, asked of the store when not known yet; empty
    // when the store has none or refuses.
    void LoadPassword(SMyTrackerInfo* tracker);

    CMyServerWindow* GetWindow() const { return mWindow; }
    CMyServerTreeView* GetTree() const { return mTree; }
    const CPtrList& GetTrackers() const { return mTrackers; }
    const CHierArray& GetRows() const { return mRows; }
    SMyServerInfo* GetRow(Uint32 entry) const { return static_cast<SMyServerInfo*>(mRows.GetItem(entry)); }
    Uint16 GetNextTrackerID() const { return mNextTrackerID; }
    // The id for a new tracker; the counter then grows by one.
    Uint16 NewTrackerID() { return mNextTrackerID++; }
    STimer* GetSearchTimerRecord() const { return mSearchTimer; }

private:
    void Dispose();
    Uint16 SelectedTrackerID(bool* outRootSelected = nullptr) const;
    void StartListing(SMyTrackerInfo* tracker);
    void ExpandTopRow(Uint16 trackerID);
    void InsertTopRow(SMyServerInfo* row);
    void SaveTracker(CMyTrackServWindow* window);
    void RemoveTrackerAt(Uint32 index);
    SFileRef* BookmarkFileRef(const SMyServerInfo* row);
    platform::secrets::Store* Store();
    void StorePut(const SMyTrackerInfo* tracker);
    // False when the store would not answer.
    bool StoreRemove(CPstr address, CPstr login);

    CMyServerWindow* mWindow = nullptr;
    CMyServerTreeView* mTree = nullptr;
    CPtrList mTrackers;
    CHierArray mRows;
    Uint16 mNextTrackerID = 1;
    STimer* mSearchTimer = nullptr;
    std::unique_ptr<platform::secrets::Store> mStore;
    bool mStoreOpened = false;
    // The search words while a block of rows arrives, read once for all of them.
    const MyServerSearch::SWords* mArrivalWords = nullptr;
};
