// The command tests' fixture: the client against the test peer, with the
// command dialogs as real off-screen windows that a script answers, and
// the bell, the flash and the alerts recorded in the order they came.
#pragma once

#include "tests/client/ClientFixture.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/windows/chat/CMyBroadcastWin.h"
#include "client/windows/chat/CMyEnterMsgWin.h"
#include "client/windows/options/CMyLoginWin.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/base/CUIServices.h"
#include "tests/support/DialogScript.h"

#include <memory>

// What the user heard and saw, in order: "beep", "flash", "alert:<text>".
inline std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// The display's bell, counted by the off-screen display.
inline int Bells()
{
    return static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay())->Bells();
}

struct FlashRecorder : CUIServices {
    void FlashMain() override { Events().push_back("flash"); }
};

// Alerts that, held while the toolbar is minimised, are real hidden
// windows, so the restore runs them in turn.
struct OrderedAlerts : FakeAlerts {
    std::vector<std::string> waited; // texts, in the order they were run after a restore
    std::map<CWindow*, std::string> held;
    std::map<CWindow*, Uint64> serials; // of the held windows, which the restore may delete
    // Runs while a modal alert is up, as the loop would.
    std::function<void()> whileUp;
    Int16 RunCustom(CPstr t, const void* m, Uint16 n, Uint32 s, Int16 kind, Int16 sound, Uint8 f) override
    {
        Events().push_back("alert:" + std::string(static_cast<const char*>(m), n));
        const Int16 answer = FakeAlerts::RunCustom(t, m, n, s, kind, sound, f);
        if (auto run = std::move(whileUp)) {
            whileUp = nullptr;
            run();
        }
        return answer;
    }
    CWindow* ShowCustom(CPstr t, const void* m, Uint16 n, Uint32 s, Int16 kind, Int16 sound, Uint8 f) override
    {
        FakeAlerts::ShowCustom(t, m, n, s, kind, sound, f);
        Events().push_back("held:" + std::string(static_cast<const char*>(m), n));
        auto* w = new CWindow({100, 100, 300, 200}, kWindowLayerModal);
        held[w] = std::string(static_cast<const char*>(m), n);
        serials[w] = w->GetSerial();
        return w;
    }
    Int16 WaitForButton(CWindow* w) override
    {
        waited.push_back(held[w]);
        return 1;
    }
    Int16 RunResource(Int16 id, CPstr p) override
    {
        Events().push_back("alert:" + std::to_string(id));
        return FakeAlerts::RunResource(id, p);
    }
};

// A text field of a dialog, as the user fills it.
inline void Type(CTextView* field, const std::string& text)
{
    field->SetText(text.data(), Uint32(text.size()));
}

// What a text field holds.
inline std::string FieldText(CTextView* field)
{
    SHandle h = UEditText::GetTextHandle(field->GetEngine());
    std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
    if (!s.empty())
        UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
    return s;
}

// The user at the real connect window: the script plays each one the
// connect command makes.
struct LoginUser {
    static inline DialogScript script;
    static inline int made = 0;
    static CMyLoginWin& Win(CWindow& w) { return static_cast<CMyLoginWin&>(w); }
    // Replaces the three fields' texts, as typing would.
    static void Fill(CWindow& w, const std::string& server, const std::string& login = "",
                     const std::string& password = "")
    {
        CMyLoginWin& win = Win(w);
        Type(win.GetServerField(), server);
        Type(win.GetLoginField(), login);
        win.GetPasswordField()->SetText(password.data(), Uint32(password.size()));
    }
};

// A command's own dialog, the real window, played by a script from the
// moment it waits for a hit.
template <class T>
struct ScriptedDialog {
    static inline DialogScript script;
    static inline int made = 0;
    static void Arm()
    {
        script.Clear();
        made = 0;
        script.WatchFor<T>(&made);
    }
};
using FakeBroadcastWin = ScriptedDialog<CMyBroadcastWin>;
using FakeEnterMsgWin = ScriptedDialog<CMyEnterMsgWin>;

struct CommandTest : ClientTest {
    OrderedAlerts ordered;
    FlashRecorder flash;

    void SetUp() override
    {
        ClientTest::SetUp();
        CAlertServices::Install(&ordered);
        CUIServices::Install(&flash);
        Events().clear();
        LoginUser::script.Clear();
        LoginUser::made = 0;
        LoginUser::script.PlayEach<CMyLoginWin>(&LoginUser::made);
        FakeBroadcastWin::Arm();
        FakeEnterMsgWin::Arm();
    }
    void TearDown() override
    {
        LoginUser::script.Clear();
        FakeBroadcastWin::script.Clear();
        FakeEnterMsgWin::script.Clear();
        for (auto& [w, text] : ordered.held)
            if (CWindow::IsLive(w, ordered.serials[w]))
                delete w;
        CUIServices::Install(nullptr);
        ClientTest::TearDown();
    }

    void Hit(CWindow* window, Uint32 id, Uint32 type = kHitAction)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = type;
        app->HandleViewHit(window, &hit);
    }
    void GrantAll() { std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0xFF); }
    void Revoke(Uint32 bit) { app->accessBits[bit / 8] &= Uint8(~(0x80 >> (bit % 8))); }

    // Every request of the type the peer saw up to a marker chat line sent after it.
    std::vector<peer::Transaction> RequestsThroughMarker(std::uint16_t type)
    {
        static const Uint8 kMarker[] = "#marker";
        auto markers = [&] {
            size_t n = 0;
            for (auto& t : server.RequestsOfType(105))
                n += t.data == peer::FieldList().AddText(101, "#marker").Encode();
            return n;
        };
        const size_t before = markers();
        StFieldData fields;
        UFieldData::AddField(fields, kFieldData, kMarker, 7);
        UTransactSession::SendTransaction(app->session, kTranChatSend, fields);
        EXPECT_TRUE(PumpUntil([&] { return markers() > before; }));
        return server.RequestsOfType(type);
    }
};
