// The message windows' tests: the client against the test peer (its board,
// broadcasts and private messages installed), with real windows on the
// off-screen display that the test types and clicks into.
#pragma once

#include "tests/commands/CommandFixture.h"

#include "client/windows/chat/CMyBroadcastWin.h"
#include "client/windows/chat/CMyCouldNotSendPrivMsgWin.h"
#include "client/windows/chat/CMyEnterMsgWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMySendPrivMsgWin.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "platform/display_offscreen.h"
#include "tests/peer/DemoMessages.h"
#include "tests/support/FixedMetricFonts.h"

// A window that keeps the ids of the hits its views report, in place of
// handing them on; id 0 (a field's first edit, which every modal loop
// passes over) is left out.
struct HitLog {
    std::vector<Uint32> ids;
};
template <class W>
struct HitsOf : W, HitLog {
    using W::W;
    void Hit(const SHitRecord& hit) override
    {
        if (hit.id)
            ids.push_back(hit.id);
    }
};

// Measured with fixed metrics, so that sizes are the same on every machine.
struct MessageWindowTest : FixedMetricFonts, CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        peer::DemoMessages::Options o;
        o.board = "fetched\r";
        o.greetingDelay = std::chrono::milliseconds(0);
        peer::DemoMessages(o).Install(server);
    }
    static platform::display::OffscreenDisplay& Display()
    {
        return *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
    static platform::display::WindowId Id(CWindow& w) { return w.GetRecord()->window; }
    // A key as the user presses it, taken in before this returns.
    void Key(CWindow& w, Uint16 code, char32_t c = 0, unsigned modifiers = 0)
    {
        Display().KeyDown(Id(w), code, c, modifiers);
        Display().KeyUp(Id(w), code, c, modifiers);
        PumpFor(std::chrono::milliseconds(20));
    }
    void TypeKeys(CWindow& w, const std::string& text)
    {
        for (char c : text)
            Key(w, c == ' ' ? Uint16(kKeyCodeSpace) : Uint16(Uint8(c)), char32_t(Uint8(c)));
    }
    // Lets a button's 150 ms flash end.
    void AfterFlash()
    {
        Advance(200);
        PumpFor(std::chrono::milliseconds(20));
        UApplication::ProcessMessages();
    }
    static SRect Content(CWindow& w)
    {
        SRect r;
        w.GetBounds(r);
        return r;
    }
    static CView* ViewWithID(CWindow& w, Uint32 id)
    {
        auto* panel = static_cast<CContainerView*>(w.GetView());
        CView* v = nullptr;
        for (Uint32 i = 0; panel->GetNextView(v, i);)
            if (v->GetID() == id)
                return v;
        return nullptr;
    }
    static std::string Rect(const SRect& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    static std::string Size(CWindow& w)
    {
        SRect r = Content(w);
        return std::to_string(r.Width()) + "x" + std::to_string(r.Height());
    }
    static SHandle NewText(const std::string& s)
    {
        SHandle h = UMemory::NewHandle(0);
        UMemory::SetHandleData(h, s.data(), Int32(s.size()));
        return h;
    }
    static SColor TextColor(CTextView* v)
    {
        const SFontDesc* f = v->GetEngine()->font;
        return f ? SColor{f->color[0], f->color[1], f->color[2]} : SColor{};
    }
    static Int32 FontSize(CTextView* v) { return v->GetEngine()->font ? v->GetEngine()->font->size : 0; }
    static std::string LabelText(CLabelView* label)
    {
        SHandle h = label->GetText();
        std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
        if (!s.empty())
            UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
        return s;
    }
};
