// Small stand-ins for the windows and views the client core feeds, each
// recording what it was given.
#pragma once

#include "client/app/SMyFontInfo.h"
#include "client/tasks/CMyTask.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/views/CMyTaskListView.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/toolbar/CMyTasksWin.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// A null pointer reads as an empty string, so callers that pass no text need no check of their
// own.
inline std::string Str(CPstr p)
{
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// Keeps the text in a plain string that tests can both read and preset. It tracks no selection,
// style or layout.
struct FakeTextView : CTextView {
    std::string text;
    Uint16 state = 3;
    int grown = 0;
    Uint32 GetTextLength() const override { return Uint32(text.size()); }
    // A null t must come with n of 0, because it is replaced by an empty literal with nothing more
    // to read.
    void SetText(const void* t, Uint32 n) override { text.assign(static_cast<const char*>(t ? t : ""), n); }
    // A negative offset appends, and one past the end is pulled back to it: inserting at 9 in
    // "hello" acts like inserting at 5.
    void InsertText(Int32 offset, const void* t, Uint32 n, Uint8) override
    {
        std::string s(static_cast<const char*>(t), n);
        if (offset < 0)
            text += s;
        else
            text.insert(std::min<size_t>(size_t(offset), text.size()), s);
    }
    Uint16 GetState() const override { return state; }
    // DetachTextHandle moves the text out: it returns a new handle and leaves the view empty. The
    // fake keeps no reference to that handle, so the caller has to release it. An empty view
    // returns null instead of an empty handle.
    void SizeToFullHeight() override { ++grown; }    SHandle DetachTextHandle() override
    {
        SHandle h = text.empty() ? nullptr : UMemory::NewHandleCopy(text.data(), Int32(text.size()));
        text.clear();
        return h;
    }
};

struct FakeScroller : CScrollerView {
    // A test sets this to false to play a reader who has scrolled up; ScrollToBottom sets it back
    // to true.
    bool atBottom = true;
    int scrolled = 0;
    void ScrollToBottom() override { ++scrolled; atBottom = true; }
    bool IsScrolledToBottom() const override { return atBottom; }
};

// Holds the rows in memory and follows the add, update and remove calls by user id, so a test can
// compare the resulting list directly.
struct FakeUserList : CMyUserListView {
    struct Row { Uint16 id; Int16 icon; Uint16 flags; std::string name; };
    std::vector<Row> rows;
    bool notConnected = false;
    int setUsers = 0;
    // The field data is not parsed. The call only counts and clears, so rows afterwards holds just
    // what AddUser brings later.
    void SetUsers(UFieldData* f) override { ++setUsers; rows.clear(); }
    void AddUser(Uint16 id, Int16 icon, Uint16 flags, CPstr name) override { rows.push_back({id, icon, flags, Str(name)}); }
    // Returns false for an unknown id and adds no row for it.
    bool UpdateUser(Uint16 id, Int16 icon, Uint16 flags, CPstr name, Pstr old) override
    {
        for (Row& r : rows)
            if (r.id == id) {
                // The old name has to be copied out before the row is overwritten below. The
                // buffer needs room for 256 bytes: the length and up to 255 characters.
                if (old) {
                    old[0] = Uint8(std::min<size_t>(r.name.size(), 255));
                    std::copy_n(r.name.data(), old[0], old + 1);
                }
                r = {id, icon, flags, Str(name)};
                return true;
            }
        return false;
    }
    bool RemoveUser(Uint16 id, Pstr name) override
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) {
                // Copied before the erase, which destroys the stored name.
                if (name) {
                    name[0] = Uint8(rows[i].name.size());
                    std::copy_n(rows[i].name.data(), name[0], name + 1);
                }
                rows.erase(rows.begin() + long(i));
                return true;
            }
        return false;
    }
    void SetNotConnected() override { notConnected = true; rows.clear(); }
    // The count places each status in relation to the lists: a status stored with 0 came before
    // the first SetUsers call.
    std::vector<std::pair<Uint16, int>> statuses; // with the count of SetUsers before it
    void SetStatus(Uint16 status) override { statuses.emplace_back(status, setUsers); }
    void GetColumnPercents(Uint8& a, Uint8& b) const override { a = b = 0; }
    void SetColumnPercents(Uint8, Uint8) override {}
};

// The getters hand out this object's own members, so whatever the client core writes can be read
// straight from the fake. Those pointers are good only as long as the window lives.
struct FakePublicChat : CMyPublicChatWin {
    FakeTextView text;
    FakeTextView entry;
    FakeScroller scroller;
    std::string title;
    CTextView* GetChatText() override { return &text; }
    CScrollerView* GetChatScroller() override { return &scroller; }
    CTextView* GetEntryText() override { return &entry; }
    void SetTextFont(const SMyFontInfo&) override {}
    void SetTitle(CPstr t) override { title = Str(t); }
};

struct FakePrivateChat : CMyPrivateChatWin {
    FakeTextView text;
    FakeTextView entry;
    FakeScroller scroller, userScroller;
    FakeUserList users;
    std::string subject;
    int buttonUpdates = 0;
    // The ID is set during construction, so the window never exists without one.
    explicit FakePrivateChat(Uint32 id) { SetChatID(id); }
    CTextView* GetChatText() override { return &text; }
    CScrollerView* GetChatScroller() override { return &scroller; }
    CTextView* GetEntryText() override { return &entry; }
    CMyUserListView* GetUserList() override { return &users; }
    CScrollerView* GetUserScroller() override { return &userScroller; }
    // Records the subject alone; no window title is built from it.
    void SetSubject(CPstr s) override { subject = Str(s); }
    void SetTextFont(const SMyFontInfo&) override {}
    void UpdateButtons() override { ++buttonUpdates; }
};

struct FakeUserListWin : CMyUserListWin {
    FakeUserList users;
    FakeScroller scroller;
    int buttonUpdates = 0, disabled = 0;
    CMyUserListView* GetUserList() override { return &users; }
    CScrollerView* GetUserScroller() override { return &scroller; }
    void UpdateButtons() override { ++buttonUpdates; }
    void DisableButtons() override { ++disabled; }
};

struct FakeConnectedInfo : CMyConnectedInfoView {
    std::string line;
    void SetConnectionText(CPstr t) override { line = Str(t); }
    void Click() override {}
};

// Stands in for the toolbar by counting refreshes and keeping the last visible and enabled state
// given for each button.
struct FakeToolbar : CMyBannerToolbarWin {
    FakeConnectedInfo info;
    bool collapsed = false;
    int statusUpdates = 0, buttonUpdates = 0;
    std::map<Uint32, bool> visible, enabled;
    void SetStatusText() override { ++statusUpdates; }
    void UpdateButtons() override { ++buttonUpdates; }
    void SetButtonVisible(Uint32 c, bool v) override { visible[c] = v; }
    void SetButtonEnabled(Uint32 c, bool e) override { enabled[c] = e; }
    // A button that was never set counts as disabled. The lookup uses find because indexing would
    // add an entry, which a const method cannot do.
    bool IsButtonEnabled(Uint32 c) const override { auto i = enabled.find(c); return i != enabled.end() && i->second; }
    CMyConnectedInfoView* GetConnectedInfo() override { return &info; }
    void WindowStateChanged() override {}
    bool IsCollapsed() const override { return collapsed; }
};

// Rows are keyed by the task's address, which is compared but never followed here.
struct FakeTaskList : CMyTaskListView {
    struct Row { std::string text; Uint32 done = 0, total = 0; bool finished = false; };
    std::map<CMyTask*, Row> rows;
    // Keeps the texts of all added tasks in order, even after RemoveTask has dropped their rows.
    std::vector<std::string> added;
    // Adding the same task again starts its row afresh, with no progress and not finished.
    void AddTask(CMyTask* t, CPstr text) override { rows[t] = {Str(text)}; added.push_back(Str(text)); }
    void RemoveTask(CMyTask* t) override { rows.erase(t); }
    void SetProgress(CMyTask* t, Uint32 d, Uint32 n, CPstr text) override
    {
        auto i = rows.find(t);
        // Progress for a task without a row is ignored; indexing would bring a removed row back.
        if (i == rows.end())
            return;
        i->second.done = d;
        i->second.total = n;
        // A null text changes the numbers only and leaves the shown words alone.
        if (text)
            i->second.text = Str(text);
    }
    void Finish(CMyTask* t) override { auto i = rows.find(t); if (i != rows.end()) i->second.finished = true; }
    Uint32 GetRowCount() const override { return Uint32(rows.size()); }
};

struct FakeTasksWin : CMyTasksWin {
    FakeTaskList list;
    // Set by the test to choose what the window reports as selected; null means no selection.
    CMyTask* selected = nullptr;
    CMyTaskListView* GetTaskList() override { return &list; }
    CMyTask* GetSelectedTask() override { return selected; }
    void UpdateButtons() override {}
};

struct FakeMsgBoard : CMyOldNewsWin {
    FakeTextView text;
    CTextView* GetBoardText() override { return &text; }
    void SetTextFont(const SMyFontInfo&) override {}
};

struct FakeInvite : CMyChatInviteWin {
    std::string name;
    void SetNameText(CPstr n) override { name = Str(n); }
};

// Takes the place of real alerts: each call is recorded in shown and returns at once, so a test
// never waits for a click.
struct FakeAlerts : CAlertServices {
    // The id tells how an alert was raised: the resource's own number for RunResource, -1 for a
    // record and 0 for custom text.
    struct Alert { Int16 id; std::string title, text; Int16 kind = 0, sound = 0; bool modeless = false; };
    std::vector<Alert> shown;
    // The button reported by every call that waits for one. A test changes it beforehand to take
    // another branch.
    Int16 answer = 1;
    // Only the parameter text is kept, so a test recognises such an alert by its id.
    Int16 RunResource(Int16 id, CPstr p) override { shown.push_back({id, "", Str(p)}); return answer; }
    Int16 RunRecord(const SAlertRecord& r) override
    {
        // The message is taken by its length and needs no terminator. The sound is not copied and
        // stays 0.
        shown.push_back({-1, Str(r.title), std::string(static_cast<const char*>(r.message), r.messageLength), r.kind});
        return answer;
    }
    Int16 RunCustom(CPstr t, const void* m, Uint16 n, Uint32, Int16 kind, Int16 sound, Uint8) override
    {
        shown.push_back({0, Str(t), std::string(static_cast<const char*>(m), n), kind, sound});
        return answer;
    }
    CWindow* ShowCustom(CPstr t, const void* m, Uint16 n, Uint32, Int16 kind, Int16 sound, Uint8) override
    {
        shown.push_back({0, Str(t), std::string(static_cast<const char*>(m), n), kind, sound, true});
        // No window is made, so the caller gets null, and the modeless flag set above is what
        // marks this kind of alert.
        return nullptr;
    }
    Int16 WaitForButton(CWindow*) override { return answer; }
};
