// Small stand-ins for the windows, views and alerts the client core feeds,
// each recording what it was given, shared by every client test.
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
#include "client/windows/tasks/CMyTasksWin.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A length-prefixed string and back.
inline std::basic_string<Uint8> P(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}

inline std::string Str(CPstr p)
{
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// A window's title as the window layer holds it.
inline std::string TitleOf(CWindow& w)
{
    char title[256];
    return std::string(title, UWindow::GetTitle(w.GetRecord(), title, sizeof title));
}

// Minimises a window as the user would (it is shown first), or restores it.
inline void SetCollapsed(CWindow& w, bool collapsed)
{
    auto* display = static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    if (collapsed) {
        w.SetVisible(2);
        display->Minimise(w.GetRecord()->window);
    } else {
        display->Restore(w.GetRecord()->window);
    }
}

inline void SetPstr(Uint8* out, const std::string& s)
{
    out[0] = Uint8(std::min<size_t>(s.size(), 255));
    UMemory::Copy(out + 1, s.data(), out[0]);
}

// A real text view as the windows make them (growing with its text), with
// the test's reading and writing of its bytes.
struct TestTextView : CTextView {
    TestTextView() : CTextView(nullptr, {0, 0, 400, 20}, 0) { SetSizing(kGrowToFit); }
    std::string Text() const
    {
        std::string s(GetTextLength(), '\0');
        if (!s.empty())
            UMemory::ReadFromHandle(UEditText::GetTextHandle(GetEngine()), 0, s.data(), Uint32(s.size()));
        return s;
    }
    void Set(const std::string& s) { SetText(s.data(), Uint32(s.size())); }
};

// A real scroller over a plain document of the given height, seen through
// 96 px.
struct DocumentScroller : CScrollerView {
    explicit DocumentScroller(Int32 documentHeight) : CScrollerView(nullptr, {0, 0, 200, 100})
    {
        new CView(this, {0, 0, 180, documentHeight});
    }
    Int32 Position()
    {
        Int32 h = 0, v = 0;
        GetScrollPosition(h, v);
        return v;
    }
};

// The real user list, recording what the client core gave it: rows mirror
// the calls (the icon as the core passed it), beside the view's own rows.
struct FakeUserList : CMyUserListView {
    struct Row {
        Uint16 id;
        Int16 icon;
        Uint16 flags;
        std::string name;
    };
    std::vector<Row> rows;
    int notConnected = 0;
    int setUsers = 0;
    std::vector<std::pair<Uint16, int>> statuses; // with the count of SetUsers before it

    FakeUserList() : CMyUserListView(nullptr, {0, 0, 200, 300}) {}
    Row* Find(Uint16 id)
    {
        for (Row& r : rows)
            if (r.id == id)
                return &r;
        return nullptr;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> n;
        for (const Row& r : rows)
            n.push_back(r.name);
        return n;
    }
    void SetUsers(UFieldData* fields) override
    {
        ++setUsers;
        CMyUserListView::SetUsers(fields);
        SMyUserListEntry e;
        for (Uint32 i = 1; i <= UFieldData::GetFieldCount(fields); i++)
            if (MyUserItems::ReadEntry(fields, i, e))
                rows.push_back({e.userID, e.iconID, e.flags, std::string(reinterpret_cast<char*>(e.name), e.nameLength)});
    }
    void AddUser(Uint16 id, Int16 icon, Uint16 flags, CPstr name) override
    {
        CMyUserListView::AddUser(id, icon, flags, name);
        rows.push_back({id, icon, flags, Str(name)});
    }
    bool UpdateUser(Uint16 id, Int16 icon, Uint16 flags, CPstr name, Pstr outOldName) override
    {
        if (!CMyUserListView::UpdateUser(id, icon, flags, name, outOldName))
            return false;
        if (Row* r = Find(id))
            *r = {id, icon, flags, Str(name)};
        return true;
    }
    bool RemoveUser(Uint16 id, Pstr outName) override
    {
        if (!CMyUserListView::RemoveUser(id, outName))
            return false;
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->id == id) {
                rows.erase(it);
                break;
            }
        return true;
    }
    void SetNotConnected() override
    {
        ++notConnected;
        CMyUserListView::SetNotConnected();
        rows.clear();
    }
    void SetStatus(Int32 status) override
    {
        CMyUserListView::SetStatus(status);
        statuses.emplace_back(Uint16(status), setUsers);
    }
};

// The real window with recording texts in place of its own.
struct FakePublicChat : CMyPublicChatWin {
    FakePublicChat() : CMyPublicChatWin(nullptr) {}
    TestTextView text;
    TestTextView entry;
    DocumentScroller scroller{1000};
    CTextView* GetChatText() override { return &text; }
    CScrollerView* GetChatScroller() override { return &scroller; }
    CTextView* GetEntryText() override { return &entry; }
    void SetTextFont(const SMyFontInfo&) override {}
};

struct FakePrivateChat : CMyPrivateChatWin {
    TestTextView text;
    TestTextView entry;
    DocumentScroller scroller{1000};
    DocumentScroller userScroller{50}; // a short list is followed as it grows
    FakeUserList users;
    std::string subject;
    int buttonUpdates = 0;
    explicit FakePrivateChat(Uint32 id) : CMyPrivateChatWin(nullptr) { SetChatID(id); }
    CTextView* GetChatText() override { return &text; }
    CScrollerView* GetChatScroller() override { return &scroller; }
    CTextView* GetEntryText() override { return &entry; }
    CMyUserListView* GetUserList() override { return &users; }
    CScrollerView* GetUserScroller() override { return &userScroller; }
    void SetSubject(CPstr s) override { subject = Str(s); }
    void SetTextFont(const SMyFontInfo&) override {}
    void UpdateButtons() override { ++buttonUpdates; }
};

struct FakeUserListWin : CMyUserListWin {
    FakeUserListWin() : CMyUserListWin(nullptr) {}
    FakeUserList users;
    DocumentScroller scroller{50};
    int buttonUpdates = 0, disabled = 0;
    CMyUserListView* GetUserList() override { return &users; }
    CScrollerView* GetUserScroller() override { return &scroller; }
    void UpdateButtons() override { ++buttonUpdates; }
    void DisableButtons() override { ++disabled; }
};

// The real toolbar, counting the core's calls on it.
struct FakeToolbar : CMyBannerToolbarWin {
    int statusUpdates = 0, buttonUpdates = 0;
    std::map<Uint32, bool> visible, enabled; // what the core set, by command
    void SetStatusText() override
    {
        ++statusUpdates;
        CMyBannerToolbarWin::SetStatusText();
    }
    void UpdateButtons() override
    {
        ++buttonUpdates;
        CMyBannerToolbarWin::UpdateButtons();
    }
    void SetButtonVisible(Uint32 c, bool v) override
    {
        visible[c] = v;
        CMyBannerToolbarWin::SetButtonVisible(c, v);
    }
    void SetButtonEnabled(Uint32 c, bool e) override
    {
        enabled[c] = e;
        CMyBannerToolbarWin::SetButtonEnabled(c, e);
    }
};

// The real task list, recording what the client core gave it: the rows it
// shows now, by task, and every row it ever showed, in the order they were
// added (a removed row stays there, marked).
struct FakeTaskList : CMyTaskListView {
    struct Row {
        CMyTask* task = nullptr;
        std::string text;
        Uint32 done = 0, total = 0;
        bool finished = false;
        bool removed = false;
        std::vector<std::pair<Uint32, Uint32>> progress; // every change, in order
    };
    std::map<CMyTask*, Row> rows;
    std::vector<Row> history;
    std::vector<std::string> added; // each row's first text

    FakeTaskList() : CMyTaskListView(nullptr, {0, 0, 300, 200}) {}
    // The shown row of the task in the history, or null.
    Row* Find(CMyTask* t)
    {
        for (Row& r : history)
            if (r.task == t && !r.removed)
                return &r;
        return nullptr;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        for (const Row& r : history)
            v.push_back(r.text);
        return v;
    }
    void AddTask(CMyTask* t, CPstr text) override
    {
        CMyTaskListView::AddTask(t, text);
        Row r;
        r.task = t;
        r.text = Str(text);
        rows[t] = r;
        history.push_back(r);
        added.push_back(r.text);
    }
    void RemoveTask(CMyTask* t) override
    {
        CMyTaskListView::RemoveTask(t);
        rows.erase(t);
        if (Row* r = Find(t))
            r->removed = true;
    }
    void SetProgress(CMyTask* t, Uint32 done, Uint32 total, CPstr text) override
    {
        CMyTaskListView::SetProgress(t, done, total, text);
        Row* r = Find(t);
        auto shown = rows.find(t);
        if (!r || shown == rows.end())
            return;
        r->done = done;
        r->total = total;
        if (r->progress.empty() || r->progress.back() != std::make_pair(done, total))
            r->progress.emplace_back(done, total);
        if (text)
            r->text = Str(text);
        shown->second = *r;
    }
    void Finish(CMyTask* t) override
    {
        CMyTaskListView::Finish(t);
        if (Row* r = Find(t)) {
            r->finished = true;
            rows[t] = *r;
        }
    }
};

// The real Tasks window with a recording list in place of its own and a
// selection the test sets.
struct FakeTasksWin : CMyTasksWin {
    FakeTaskList list;
    CMyTask* selected = nullptr;
    FakeTasksWin() : CMyTasksWin(nullptr) {}
    CMyTaskListView* GetTaskList() override { return &list; }
    CMyTask* GetSelectedTask() override { return selected; }
    void UpdateButtons() override {}
};

struct FakeInvite : CMyChatInviteWin {
    FakeInvite() : CMyChatInviteWin(nullptr) {}
    std::string name;
    void SetNameText(CPstr n) override { name = Str(n); }
};

// Every alert in the order shown, answered with answer. With
// InstallErrorAlerts, the framework's error alerts are recorded here too.
struct FakeAlerts : CAlertServices {
    enum From { kFromResource, kFromRecord, kFromCustom, kFromError };
    struct Alert {
        Int16 id = 0; // the layout item of RunResource; 0 for the others
        std::string title, text;
        Int16 kind = 0, sound = 0;
        bool modeless = false;
        From from = kFromCustom;
    };
    std::vector<Alert> shown;
    Int16 answer = 1;

    Int16 RunResource(Int16 id, CPstr p) override
    {
        shown.push_back({id, "", Str(p), 0, 0, false, kFromResource});
        return answer;
    }
    Int16 RunRecord(const SAlertRecord& r) override
    {
        shown.push_back({0, Str(r.title), std::string(static_cast<const char*>(r.message), r.messageLength), r.iconID,
                         r.sound, false, kFromRecord});
        return answer;
    }
    Int16 RunCustom(CPstr t, const void* m, Uint16 n, Uint32, Int16 kind, Int16 sound, Uint8) override
    {
        shown.push_back({0, Str(t), std::string(static_cast<const char*>(m), n), kind, sound, false, kFromCustom});
        return answer;
    }
    CWindow* ShowCustom(CPstr t, const void* m, Uint16 n, Uint32, Int16 kind, Int16 sound, Uint8) override
    {
        shown.push_back({0, Str(t), std::string(static_cast<const char*>(m), n), kind, sound, true, kFromCustom});
        return nullptr;
    }
    int waited = 0; // windows run by WaitForButton
    Int16 WaitForButton(CWindow*) override
    {
        ++waited;
        return answer;
    }

    // The framework's error alert ("ERROR" and its text) arrives here too
    // while this one is installed with InstallErrorAlerts.
    void InstallErrorAlerts()
    {
        sCurrent = this;
        UError::SetAlertProc(&ErrorAlertProc);
    }
    static void RemoveErrorAlerts()
    {
        sCurrent = nullptr;
        UError::SetAlertProc(nullptr);
    }

    // The layout items of the resource alerts, in order.
    std::vector<Int16> Resources() const
    {
        std::vector<Int16> ids;
        for (const Alert& a : shown)
            if (a.from == kFromResource)
                ids.push_back(a.id);
        return ids;
    }
    // The texts of the filled and custom alerts, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Alert& a : shown)
            if (a.from == kFromRecord || a.from == kFromCustom)
                texts.push_back(a.text);
        return texts;
    }
    // The texts of the framework's error alerts, in order.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (const Alert& a : shown)
            if (a.from == kFromError)
                texts.push_back(a.text);
        return texts;
    }
    bool HasText(const std::string& needle) const
    {
        for (const Alert& a : shown)
            if (a.text.find(needle) != std::string::npos || a.title.find(needle) != std::string::npos)
                return true;
        return false;
    }
    bool HasResource(Int16 id) const
    {
        for (const Alert& a : shown)
            if (a.from == kFromResource && a.id == id)
                return true;
        return false;
    }

private:
    inline static FakeAlerts* sCurrent = nullptr;
    static void ErrorAlertProc(const char* caption, const Uint8* text, Uint32 length)
    {
        if (sCurrent)
            sCurrent->shown.push_back({0, caption ? caption : "", std::string(reinterpret_cast<const char*>(text), length),
                                       0, 0, false, kFromError});
    }
};
