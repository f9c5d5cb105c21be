// The client's task road end to end: a real CMyApplication with its session
// over loopback TCP to the test peer, on a main loop whose timers run on a
// manual clock, with recording stand-ins for the windows the road reaches
// (tasks, online users, public chat) and for the alerts.
#pragma once

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/CMyTask.h"
#include "client/views/CMyTaskListView.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/toolbar/CMyTasksWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "tests/client/TempProgramFolder.h"
#include "tests/peer/LoginScript.h"
#include "tests/support/ManualLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace taskroad {

using namespace std::chrono_literals;

inline std::string Text(CPstr p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string(); }

inline void SetPstr(Uint8* out, const std::string& s)
{
    out[0] = Uint8(s.size());
    UMemory::Copy(out + 1, s.data(), Uint32(s.size()));
}

struct FakeScroller : CScrollerView {
    bool atBottom = true;
    int scrolls = 0;
    void ScrollToBottom() override { ++scrolls; atBottom = true; }
    bool IsScrolledToBottom() const override { return atBottom; }
};

struct FakeTextView : CTextView {
    std::string text;
    Uint16 state = 0;
    Uint32 GetTextLength() const override { return Uint32(text.size()); }
    void SetText(const void* t, Uint32 n) override { text.assign(static_cast<const char*>(t), n); }
    void InsertText(Int32 offset, const void* t, Uint32 n, Uint8) override
    {
        std::string more(static_cast<const char*>(t), n);
        if (offset < 0 || Uint32(offset) >= text.size())
            text += more;
        else
            text.insert(Uint32(offset), more);
    }
    Uint16 GetState() const override { return state; }
    void SizeToFullHeight() override {}    SHandle DetachTextHandle() override
    {
        SHandle h = text.empty() ? nullptr : UMemory::NewHandleCopy(text.data(), Int32(text.size()));
        text.clear();
        return h;
    }
};

struct FakeUserListView : CMyUserListView {
    struct Row {
        Uint16 id;
        Int16 icon;
        Uint16 flags;
        std::string name;
    };
    std::vector<Row> rows;
    int notConnected = 0;
    int setUsers = 0;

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
    // Reads each field 300 as the view does: u16 id, u16 icon, u16 flags, u16 length, name.
    void SetUsers(UFieldData* fields) override
    {
        ++setUsers;
        for (Uint32 i = 1; i <= UFieldData::GetFieldCount(fields); i++) {
            if (UFieldData::GetFieldIDByIndex(fields, i) != 300)
                continue;
            Uint8 b[8 + 255];
            Uint32 n = UFieldData::ReadFieldByIndex(fields, i, b, sizeof b);
            if (n < 8)
                continue;
            Uint32 length = Uint32(b[6] << 8 | b[7]);
            if (length > n - 8)
                length = n - 8;
            rows.push_back({Uint16(b[0] << 8 | b[1]), Int16(b[2] << 8 | b[3]), Uint16(b[4] << 8 | b[5]),
                            std::string(reinterpret_cast<char*>(b + 8), length)});
        }
    }
    void AddUser(Uint16 id, Int16 icon, Uint16 flags, CPstr name) override { rows.push_back({id, icon, flags, Text(name)}); }
    bool UpdateUser(Uint16 id, Int16 icon, Uint16 flags, CPstr name, Pstr outOldName) override
    {
        Row* r = Find(id);
        if (!r)
            return false;
        if (outOldName)
            SetPstr(outOldName, r->name.substr(0, 31));
        *r = {id, icon, flags, Text(name)};
        return true;
    }
    bool RemoveUser(Uint16 id, Pstr outName) override
    {
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->id == id) {
                if (outName)
                    SetPstr(outName, it->name);
                rows.erase(it);
                return true;
            }
        return false;
    }
    void SetNotConnected() override
    {
        ++notConnected;
        rows.clear();
    }
    std::vector<Uint16> statuses;
    void SetStatus(Uint16 status) override { statuses.push_back(status); }
    void GetColumnPercents(Uint8& a, Uint8& b) const override { a = b = 50; }
    void SetColumnPercents(Uint8, Uint8) override {}
};

struct FakeUserListWin : CMyUserListWin {
    FakeUserListView list;
    FakeScroller scroller;
    int buttonUpdates = 0;
    CMyUserListView* GetUserList() override { return &list; }
    CScrollerView* GetUserScroller() override { return &scroller; }
    void UpdateButtons() override { ++buttonUpdates; }
    void DisableButtons() override {}
};

struct FakePublicChatWin : CMyPublicChatWin {
    FakeTextView text;
    FakeTextView entry;
    FakeScroller scroller;
    CTextView* GetChatText() override { return &text; }
    CScrollerView* GetChatScroller() override { return &scroller; }
    CTextView* GetEntryText() override { return &entry; }
    void SetTextFont(const SMyFontInfo&) override {}
};

// Every row the road ever showed, in the order they were added.
struct FakeTaskListView : CMyTaskListView {
    struct Row {
        CMyTask* task = nullptr;
        std::string text;
        Uint32 done = 0, total = 0;
        bool finished = false;
        bool removed = false;
        std::vector<std::pair<Uint32, Uint32>> progress; // every change, in order
    };
    std::vector<Row> rows;

    Row* Find(CMyTask* t)
    {
        for (Row& r : rows)
            if (r.task == t && !r.removed)
                return &r;
        return nullptr;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        for (const Row& r : rows)
            v.push_back(r.text);
        return v;
    }
    void AddTask(CMyTask* t, CPstr text) override
    {
        Row r;
        r.task = t;
        r.text = Text(text);
        rows.push_back(r);
    }
    void RemoveTask(CMyTask* t) override
    {
        if (Row* r = Find(t))
            r->removed = true;
    }
    void SetProgress(CMyTask* t, Uint32 done, Uint32 total, CPstr text) override
    {
        if (Row* r = Find(t)) {
            r->done = done;
            r->total = total;
            if (r->progress.empty() || r->progress.back() != std::make_pair(done, total))
                r->progress.emplace_back(done, total);
            if (text)
                r->text = Text(text);
        }
    }
    void Finish(CMyTask* t) override
    {
        if (Row* r = Find(t))
            r->finished = true;
    }
    Uint32 GetRowCount() const override
    {
        Uint32 n = 0;
        for (const Row& r : rows)
            n += !r.removed;
        return n;
    }
};

struct FakeTasksWin : CMyTasksWin {
    FakeTaskListView list;
    CMyTask* selected = nullptr;
    CMyTaskListView* GetTaskList() override { return &list; }
    CMyTask* GetSelectedTask() override { return selected; }
    void UpdateButtons() override {}
};

struct FakeAlerts : CAlertServices {
    struct Shown {
        Int16 id = 0;            // RunResource; 0 for the others
        std::string title, text;
    };
    std::vector<Shown> shown;
    Int16 RunResource(Int16 id, CPstr parameter) override
    {
        shown.push_back({id, "", Text(parameter)});
        return 1;
    }
    Int16 RunRecord(const SAlertRecord& r) override
    {
        shown.push_back({0, Text(r.title), std::string(static_cast<const char*>(r.message), r.messageLength)});
        return 1;
    }
    Int16 RunCustom(CPstr title, const void* m, Uint16 n, Uint32, Int16, Int16, Uint8) override
    {
        shown.push_back({0, Text(title), std::string(static_cast<const char*>(m), n)});
        return 1;
    }
    CWindow* ShowCustom(CPstr title, const void* m, Uint16 n, Uint32 v, Int16 k, Int16 s, Uint8 f) override
    {
        RunCustom(title, m, n, v, k, s, f);
        return nullptr;
    }
    Int16 WaitForButton(CWindow*) override { return 1; }
    // The error alert of the framework ("ERROR") arrives here too.
    inline static FakeAlerts* sCurrent = nullptr;
    static void ErrorAlertProc(const char* caption, const Uint8* text, Uint32 length)
    {
        if (sCurrent)
            sCurrent->shown.push_back({0, caption ? caption : "", std::string(reinterpret_cast<const char*>(text), length)});
    }
    bool HasText(const std::string& needle) const
    {
        for (const Shown& s : shown)
            if (s.text.find(needle) != std::string::npos || s.title.find(needle) != std::string::npos)
                return true;
        return false;
    }
    bool HasResource(Int16 id) const
    {
        for (const Shown& s : shown)
            if (s.id == id)
                return true;
        return false;
    }
};

class TaskRoadTest : public ::testing::Test, public ManualLoop {
protected:
    void SetUp() override
    {
        static bool started = false;
        if (!started) {
            UApplication::Init();
            UTransport::Init();
            started = true;
        }
        CAlertServices::Install(&alerts);
        FakeAlerts::sCurrent = &alerts;
        UError::SetAlertProc(&FakeAlerts::ErrorAlertProc);
        app = new CMyApplication();
        gApp = app;
        app->tasksWindow = &tasksWin;
        app->userListWindow = &usersWin;
        app->publicChatWindow = &chatWin;
        app->options.soundBits = 0;
    }

    void TearDown() override
    {
        delete app;
        gApp = nullptr;
        server.Stop();
        UApplication::ProcessMessages();
        CAlertServices::Install(nullptr);
        UError::SetAlertProc(nullptr);
        FakeAlerts::sCurrent = nullptr;
    }

    // Starts the peer with the script (before anything connects).
    void StartServer()
    {
        peer::InstallLoginScript(server, script);
        port = server.Start();
    }

    // What the connect command leaves behind, then the connect task.
    void Connect(const std::string& login, const std::string& password, const std::string& name = "Test")
    {
        STransportAddress a{};
        a.type = kAddressTypeText;
        a.port = port;
        std::string host = "127.0.0.1";
        a.host.length = Uint8(host.size());
        UMemory::Copy(a.host.text, host.data(), Uint32(host.size()));
        app->serverAddress = a;
        app->serverPort = port;
        SetPstr(app->login, login);
        SetPstr(app->password, password);
        SetPstr(app->serverName, name);
        new CMyConnectTask();
    }

    // The nth request of the type, pumping the client while it is awaited.
    std::optional<peer::Transaction> Request(std::uint16_t type, size_t nth = 0,
                                            std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        if (!PumpUntil([&] { return server.RequestsOfType(type).size() > nth; }, limit))
            return std::nullopt;
        return server.RequestsOfType(type)[nth];
    }
    bool HasRequest(std::uint16_t type) const { return !server.RequestsOfType(type).empty(); }
    bool LoggedIn() const { return app->IsLoggedIn(); }
    // Connects and logs in through the whole road; for tests of what follows.
    void LogIn(const std::string& login = "guest", const std::string& password = "pw")
    {
        StartServer();
        Connect(login, password);
        if (script.serverVersion.value_or(0) >= 150) {
            ASSERT_TRUE(PumpUntil([this] { return app->agreementText != nullptr || app->noAgreement; }));
        }
        ASSERT_TRUE(PumpUntil([this] { return LoggedIn() && !server.RequestsOfType(300).empty(); }));
        ASSERT_TRUE(PumpUntil([this] { return usersWin.list.setUsers > 0; }));
    }
    TempProgramFolder programFolder; // first in, last out
    peer::MirolanServer server;
    peer::LoginScript script;
    std::uint16_t port = 0;

    FakeAlerts alerts;
    FakeTasksWin tasksWin;
    FakeUserListWin usersWin;
    FakePublicChatWin chatWin;
    CMyApplication* app = nullptr;
};

} // namespace taskroad
