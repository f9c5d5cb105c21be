// The account windows against the test peer: a logged-in client with every
// right (server 184), the peer's account table, the real windows, and a
// script that plays the user at the next modal dialog of a type.
#pragma once

#include "tests/commands/CommandFixture.h"

#include "client/windows/admin/CMyAdminUserAccessView.h"
#include "client/windows/admin/CMyAdminUserTreeView.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/net/UFieldData.h"
#include "tests/peer/AccountTable.h"

// Plays script at the first window of type T once it waits for a hit.
template <class T>
void PlayAtNext(DialogScript& script)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&script, poll] {
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (dynamic_cast<T*>(w) && w->IsWaiting()) {
                script.Play(w);
                *poll = nullptr; // breaks the cycle
                return;
            }
        platform::MainLoop().Post([poll] {
            if (*poll)
                (*poll)();
        });
    };
    platform::MainLoop().Post([poll] { (*poll)(); });
}

inline std::string Text(const Uint8* bytes, Uint32 n)
{
    return std::string(reinterpret_cast<const char*>(bytes), n);
}
inline std::string LoginOf(const SMyAdminUserInfo* row)
{
    return row ? Text(row->edited.Login(), row->edited.LoginLength()) : "";
}

// A field list of the client from the peer's encoding, and back.
inline UFieldData* ListOf(const peer::FieldList& fields)
{
    peer::Bytes b = fields.Encode();
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(b.data(), Int32(b.size())), 0);
    return list;
}
inline peer::Bytes BytesOf(UFieldData* list)
{
    SHandle h = UFieldData::GetHandle(list);
    const Uint32 n = UMemory::GetHandleSize(h);
    const Uint8* p = UMemory::Lock(h);
    peer::Bytes b(p, p + n);
    UMemory::Unlock(h);
    return b;
}
// One account of a list reply as the peer encodes it.
inline peer::FieldList AccountEntry(const std::string& name, const std::string& login, const std::string& password,
                                    peer::Bytes access = peer::Bytes(8))
{
    peer::FieldList f;
    f.AddText(102, name).Add(105, peer::Complement(login));
    if (!password.empty())
        f.Add(106, peer::Complement(password));
    return f.Add(110, access);
}

struct AdminTest : CommandTest {
    peer::AccountTable accounts{{{"Ann", "ann", "pw", {0x80}}, {"Bob", "bob", "", {0, 0x40}}}};

    void SetUp() override
    {
        CommandTest::SetUp();
        accounts.Install(server);
        LogInToPeer();
        app->serverVersion = 184;
        GrantAll();
    }
    void TearDown() override
    {
        if (CMyAdminWin* w = app->adminWindow)
            delete w;
        CommandTest::TearDown();
    }
    // Opens the window with the peer's list and waits for it.
    CMyAdminWin* OpenWithList()
    {
        Hit(nullptr, kCmdAdminAccounts);
        EXPECT_TRUE(PumpUntil([&] { return app->adminWindow.Get() != nullptr; }));
        return app->adminWindow;
    }
    // The window made from a list reply (null: no list), as the reply would.
    CMyAdminWin* OpenWith(const std::vector<peer::FieldList>* entries)
    {
        if (!entries) {
            app->ShowAccountList(nullptr);
            return app->adminWindow;
        }
        peer::FieldList reply;
        for (const peer::FieldList& e : *entries)
            reply.Add(300, e.Encode());
        UFieldData* list = ListOf(reply);
        app->ShowAccountList(list);
        UFieldData::Dispose(list);
        return app->adminWindow;
    }
    CMyAdminUserTreeView* Tree() { return app->adminWindow ? app->adminWindow->GetTree() : nullptr; }
    // The rows after the root, by login.
    std::vector<std::string> Logins()
    {
        std::vector<std::string> out;
        for (Uint32 r = 2; Tree() && r <= Tree()->GetNodeCount(); r++)
            out.push_back(LoginOf(Tree()->GetItem(r)));
        return out;
    }
    Uint32 RowOf(const std::string& login)
    {
        auto p = P(login);
        return Tree()->FindAccount(p.data());
    }
    void Select(std::initializer_list<Uint32> rows)
    {
        Tree()->DeselectAll();
        for (Uint32 r : rows)
            Tree()->SelectItem(r, true);
    }
};
