// Windows on the off-screen display over a manual-clock loop: every window
// message and every message to the application is recorded.
#pragma once

#include "framework/base/UApplication.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"
#include "tests/base/AppFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Puts a window frame on an off-screen display and logs what arrives, so that a test can act, pump
// the loop and then ask what was sent. Make hooks WindowProc to a new window and adds it to the
// list that the all-windows callback hands out. Both procs append to one log, where a null window
// marks the application's messages, and the query methods are scans over that log. TearDown
// disposes the windows while the frame and the display are still set.
struct DisplayFixture : AppFixture {
    platform::display::OffscreenDisplay display;
    // TearDown disposes what is listed here, so a window disposed during a test has to leave the
    // list first, as Drop does.
    std::vector<SWindowRecord*> windows;
    struct SLogged {
        SWindowRecord* window;
        Uint32 id;
        std::vector<Uint8> data;
    };
    std::vector<SLogged> log;
    // What the receiver of message 4 does: take the rect or leave it.
    bool takeUpdateRect = true;

    void SetUp() override
    {
        AppFixture::SetUp();
        UGraphics::Init();
        UWindow::SetDisplay(&display);
        UWindow::InitFrame();
        UWindow::SetAllWindowsProc([this] { return windows; });
        UApplication::SetMessageHandler(&AppProc, this);
        // Messages caused by the set-up are delivered and then forgotten, so counts in a test
        // start at zero.
        Pump();
        log.clear();
    }
    void TearDown() override
    {
        for (SWindowRecord* w : windows)
            UWindow::Dispose(w);
        windows.clear();
        UWindow::SetAllWindowsProc(nullptr);
        UWindow::EndFrame();
        UWindow::SetDisplay(nullptr);
        AppFixture::TearDown();
    }

    static void WindowProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<DisplayFixture*>(object);
        auto* w = static_cast<SWindowRecord*>(ref);
        const auto* bytes = static_cast<const Uint8*>(data);
        // Null data is logged as no bytes, whatever size says.
        self->log.push_back({w, id, std::vector<Uint8>(bytes, bytes + (data ? size : 0))});
        if (id == kMsgDraw && self->takeUpdateRect) {
            SRect r;
            UWindow::GetUpdateRect(w, r);
        }
    }
    static void AppProc(void* object, void*, Uint32 id, const void* data, Uint32 size)
    {
        auto* self = static_cast<DisplayFixture*>(object);
        const auto* bytes = static_cast<const Uint8*>(data);
        self->log.push_back({nullptr, id, std::vector<Uint8>(bytes, bytes + (data ? size : 0))});
    }

    SWindowRecord* Make(Uint16 layer, SRect content = {100, 100, 300, 250}, Uint16 options = 0,
                        SWindowRecord* parent = nullptr)
    {
        SWindowRecord* w = UWindow::New(content, layer, options, 0, parent);
        UWindow::SetMessageProc(w, &WindowProc, this);
        windows.push_back(w);
        return w;
    }
    void Drop(SWindowRecord* w)
    {
        // Out of the list first, so the all-windows callback can't hand out w while it is being
        // disposed.
        windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
        UWindow::Dispose(w);
    }
    void Pump()
    {
        // Later passes can handle what an earlier one queued.
        for (int i = 0; i < 3; ++i)
            UApplication::ProcessMessages();
    }
    int Count(SWindowRecord* w, Uint32 id) const
    {
        return int(std::count_if(log.begin(), log.end(), [&](const SLogged& m) { return m.window == w && m.id == id; }));
    }
    int CountApp(Uint32 id) const { return Count(nullptr, id); }
    std::vector<Uint32> Ids(SWindowRecord* w) const
    {
        std::vector<Uint32> ids;
        for (const SLogged& m : log)
            if (m.window == w)
                ids.push_back(m.id);
        return ids;
    }
    // Later matches overwrite earlier ones. Messages shorter than T are passed over, and no match
    // gives a zeroed T, so use Count to tell zero from absent. T must be trivially copyable.
    template <typename T>
    T Last(SWindowRecord* w, Uint32 id) const
    {
        T value{};
        for (const SLogged& m : log)
            if (m.window == w && m.id == id && m.data.size() >= sizeof(T))
                std::memcpy(&value, m.data.data(), sizeof(T));
        return value;
    }
    std::vector<SWindowRecord*> List() const
    {
        std::vector<SWindowRecord*> list;
        for (SWindowRecord* r = UWindow::GetFirst(); r; r = r->next)
            list.push_back(r);
        return list;
    }
};
