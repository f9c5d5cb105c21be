// Drives a modal window of the off-screen display from inside its wait, as
// a user would: each step runs once its window is active in front and the
// input of the step before has been delivered and taken (no input pending,
// no hit queued, no framework message waiting). After the last step the loop
// keeps turning a while, since the off-screen display's input arrives only
// while it does.
#pragma once

#include "ManualLoop.h"

#include "framework/base/UMessageQueue.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ModalSteps {
public:
    struct Step {
        std::function<bool(CWindow*)> wants; // which front window the step is for
        std::function<void(CWindow*)> run;
    };

    ModalSteps(ManualLoop& loop, platform::display::OffscreenDisplay& display) : mLoop(loop), mDisplay(display) {}

    void Run(std::vector<Step> steps) { Tick(std::make_shared<std::vector<Step>>(std::move(steps)), 0, 0, 3000); }

    static platform::display::WindowId Id(CWindow* w) { return w->GetRecord()->window; }
    // The modal window in front once it is active.
    static CWindow* Front()
    {
        CWindow* w = CWindow::GetFront(kWindowLayerModal);
        return w && w->GetView() && w->GetView()->GetState() == kViewActive ? w : nullptr;
    }
    void Key(CWindow* w, Uint16 code, char32_t c, unsigned modifiers = 0)
    {
        mDisplay.KeyDown(Id(w), code, c, modifiers);
        mDisplay.KeyUp(Id(w), code, c, modifiers);
    }
    void Type(CWindow* w, const std::string& text)
    {
        for (char c : text)
            Key(w, c == ' ' ? Uint16(kKeyCodeSpace) : Uint16(Uint8(c)), char32_t(Uint8(c)));
    }
    void Click(CWindow* w, Int32 x, Int32 y)
    {
        mDisplay.Move(Id(w), x, y);
        mDisplay.Press(Id(w), 1, x, y);
        mDisplay.Release(Id(w), 1, x, y);
    }
    void Drag(CWindow* w, Int32 x0, Int32 y0, Int32 x1, Int32 y1)
    {
        mDisplay.Move(Id(w), x0, y0);
        mDisplay.Press(Id(w), 1, x0, y0);
        mDisplay.Move(Id(w), x1, y1);
        mDisplay.Release(Id(w), 1, x1, y1);
    }

private:
    void Tick(std::shared_ptr<std::vector<Step>> steps, size_t next, int waited, int turns)
    {
        if (next == steps->size()) {
            if (waited < 100 && CWindow::GetFront(kWindowLayerModal))
                mLoop.loop->Post([this, steps, next, waited, turns] {
                    mLoop.clock.Advance(10);
                    Tick(steps, next, waited + 1, turns);
                });
            return;
        }
        if (turns == 0) {
            ADD_FAILURE() << "step " << next << " never found its window";
            UApplication::Quit();
            return;
        }
        mLoop.loop->Post([this, steps, next, waited, turns] {
            mLoop.clock.Advance(10);
            CWindow* w = Front();
            const Step& step = (*steps)[next];
            const bool settled = w && !mDisplay.HasPendingEvents() && w->CountQueuedHits() == 0
                && UMessageQueue::Count(UApplication::GetQueue()) == 0;
            if (settled && waited >= 2 && step.wants(w)) {
                step.run(w);
                Tick(steps, next + 1, 0, 3000);
            } else {
                Tick(steps, next, waited + 1, turns - 1);
            }
        });
    }

    ManualLoop& mLoop;
    platform::display::OffscreenDisplay& mDisplay;
};
