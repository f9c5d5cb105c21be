// Answers the modal window that waits next, as a user would once it is the
// active window: the input runs inside the wait, while the manual clock moves
// 10 ms a turn so that button flashes end.
#pragma once

#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "platform/display_offscreen.h"
#include "tests/support/ManualLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

struct DialogDriver {
    ManualLoop& loop;
    platform::display::OffscreenDisplay& display;
    CWindow* shown = nullptr;
    Uint64 shownSerial = 0;
    // Clear: the clock stops once the input ran, for tests that move it themselves.
    bool tickAfterInput = true;
    // Turns still posted when the driver goes end there.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    DialogDriver(ManualLoop& l, platform::display::OffscreenDisplay& d) : loop(l), display(d) {}
    ~DialogDriver() { *alive = false; }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    static CContainerView* PanelOf(CWindow* w) { return dynamic_cast<CContainerView*>(w->GetView()); }
    static CView* ViewWithID(CWindow* w, Uint32 id)
    {
        CContainerView* panel = PanelOf(w);
        CView* v = nullptr;
        for (Uint32 i = 0; panel && panel->GetNextView(v, i);)
            if (v->GetID() == id)
                return v;
        return nullptr;
    }
    template <typename T>
    static T* First(CWindow* w)
    {
        CContainerView* panel = PanelOf(w);
        CView* v = nullptr;
        for (Uint32 i = 0; panel && panel->GetNextView(v, i);)
            if (auto* t = dynamic_cast<T*>(v))
                return t;
        return nullptr;
    }
    static std::string LabelText(CWindow* w)
    {
        auto* label = First<CLabelView>(w);
        if (!label || !label->GetText())
            return "";
        StHandleLocker lock(label->GetText());
        return std::string(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(label->GetText()));
    }

    void Answer(std::function<void(CWindow*)> input, int turns = 500)
    {
        loop.loop->Post([this, input, turns, a = alive] {
            if (*a)
                Tick(input, turns);
        });
    }
    void Tick(std::function<void(CWindow*)> input, int turns)
    {
        if (turns == 0 || (!input && !tickAfterInput)) {
            if (input) {
                ADD_FAILURE() << "the dialog never became the active window";
                UApplication::Quit(); // ends the wait rather than hang
            }
            return;
        }
        loop.loop->Post([this, input, turns, a = alive] {
            if (!*a)
                return;
            loop.clock.Advance(10);
            std::function<void(CWindow*)> pending = input;
            CWindow* front = CWindow::GetFront(kWindowLayerModal);
            if (pending && front && PanelOf(front) && PanelOf(front)->GetState() == kViewActive) {
                shown = front;
                shownSerial = front->GetSerial();
                pending(front);
                pending = nullptr;
            } else if (pending && front && front->IsVisible()) {
                // Windows of earlier tests may hold the focus: the user clicks the dialog.
                display.UserActivates(front->GetRecord()->window);
            }
            Tick(pending, turns - 1);
        });
    }
    void Key(CWindow* w, Uint16 code, char32_t character)
    {
        display.KeyDown(w->GetRecord()->window, code, character, 0);
        display.KeyUp(w->GetRecord()->window, code, character, 0);
    }
};
