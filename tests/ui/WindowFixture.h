// Window objects on the off-screen display over a manual-clock loop, with an
// application object that records the hits reaching it and a view that
// records what its window hands it.
#pragma once

#include "framework/base/CApplication.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UGraphics.h"
#include "tests/base/AppFixture.h"
#include "tests/support/OffscreenScreen.h"

#include <string>
#include <vector>

struct RecordingApp : CApplication {
    struct SSeen {
        CWindow* window;
        SHitRecord hit;
    };
    std::vector<SSeen> hits;
    void HandleViewHit(CWindow* window, const SHitRecord* hit) override { hits.push_back({window, *hit}); }
};

// Fills what it is asked to draw with its colour and writes down every call.
struct RecordingView : CView {
    std::vector<std::string>& log;
    SColor color{0x1100, 0x2200, 0x3300};
    bool failDraw = false;
    bool takeKeys = true;
    bool* destroyed = nullptr;

    RecordingView(CViewHandler* owner, std::vector<std::string>& calls, const SRect& bounds = {0, 0, 10, 10})
        : CView(owner, bounds), log(calls)
    {
    }
    ~RecordingView() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void Draw(SGraphicsContext& ctx, const SRect& update, Uint32) override
    {
        log.push_back("draw");
        UGraphics::SetColor(&ctx, color);
        UGraphics::FillRect(&ctx, update);
        if (failDraw)
            Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
    void AfterDraw() override { log.push_back("after draw"); }
    void MouseDown(const SMouseEvent& e) override { Mouse("down", e); }
    void MouseUp(const SMouseEvent& e) override { Mouse("up", e); }
    void MouseEnter(const SMouseEvent& e) override { Mouse("enter", e); }
    void MouseMove(const SMouseEvent& e) override { Mouse("move", e); }
    void MouseLeave(const SMouseEvent&) override { log.push_back("leave"); }
    void CaptureLost() override { log.push_back("capture lost"); }
    bool KeyDown(const SKeyEvent& e) override
    {
        log.push_back("key " + std::to_string(e.keyCode));
        return takeKeys;
    }
    void KeyUp(const SKeyEvent& e) override { log.push_back("key up " + std::to_string(e.keyCode)); }
    bool SetState(Uint16 state) override
    {
        const bool changed = CView::SetState(state);
        if (changed)
            log.push_back("state " + std::to_string(state));
        return changed;
    }

private:
    void Mouse(const char* what, const SMouseEvent& e)
    {
        log.push_back(std::string(what) + " " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
};

struct WindowFixture : AppFixture {
    OffscreenScreen screen;
    RecordingApp* app = nullptr;
    std::vector<std::string> calls;

    void SetUp() override
    {
        AppFixture::SetUp();
        app = new RecordingApp;
        UWindow::InitFrame();
        Pump();
    }
    void TearDown() override
    {
        CWindow::DeleteAll();
        delete app;
        UWindow::EndFrame();
        AppFixture::TearDown();
    }
    void Pump()
    {
        for (int i = 0; i < 4; ++i)
            UApplication::ProcessMessages();
    }
    // A shown, active document window whose view fills it.
    CWindow* Shown(SRect content = {100, 100, 160, 140}, Uint16 layer = kLayerDocument)
    {
        auto* w = new CWindow(content, layer);
        auto* v = new RecordingView(w, calls, {0, 0, content.right - content.left, content.bottom - content.top});
        v->SetVisible(true);
        w->SetVisible(1);
        Pump();
        calls.clear();
        return w;
    }
    RecordingView* ViewOf(CWindow* w) { return static_cast<RecordingView*>(w->GetView()); }
    platform::display::WindowId Id(CWindow* w) { return w->GetRecord()->window; }
};
