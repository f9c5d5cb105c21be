// Plays the user at a modal window: each step waits until the window waits
// for a hit with none queued (and the step's condition holds), then acts,
// typing into it or pressing one of its buttons. Steps run from the loop
// the window's command turns, so a step may wait on the peer or the clock.
#pragma once

#include "framework/ui/CWindow.h"
#include "framework/ui/SHitRecord.h"
#include "platform/event_loop.h"

#include <deque>
#include <functional>
#include <memory>

class DialogScript {
public:
    using Act = std::function<void(CWindow&)>;
    using Ready = std::function<bool()>;

    // Another step, run once ready holds (always, when none is given).
    DialogScript& Then(Act act, Ready ready = {})
    {
        mState->steps.push_back({std::move(ready), std::move(act)});
        return *this;
    }
    DialogScript& Press(Uint32 id, Ready ready = {}, Uint32 type = kHitAction)
    {
        return Then([id, type](CWindow& w) { Hit(w, id, type); }, std::move(ready));
    }
    // A hit as the window's button or field reports it.
    static void Hit(CWindow& w, Uint32 id, Uint32 type = kHitAction)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = type;
        w.Hit(hit);
    }

    // Starts playing at window (a dialog's maker calls this). When the
    // steps are used up and the window still waits, the script presses
    // fallback (Cancel), so a test that scripted too little ends.
    void Play(CWindow* window, Uint32 fallback = 2)
    {
        mState->window = window;
        mState->serial = window ? window->GetSerial() : 0;
        mState->fallback = fallback;
        Poll(mState);
    }
    // Plays every window of class T made from now on (windows the core
    // makes itself), each from where the steps are; counts them in made.
    template <class T>
    void PlayEach(int* made = nullptr, Uint32 fallback = 2)
    {
        mState->fallback = fallback;
        Watch<T>(mState, ++mState->generation, made);
    }
    bool Finished() const { return mState->steps.empty(); }
    // No steps left, and no class watched.
    void Clear()
    {
        mState->steps.clear();
        ++mState->generation;
    }

private:
    struct Step {
        Ready ready;
        Act act;
    };
    struct State {
        std::deque<Step> steps;
        CWindow* window = nullptr;
        Uint64 serial = 0;
        Uint32 fallback = 2;
        Uint64 generation = 0;
    };
    template <class T>
    static void Watch(std::shared_ptr<State> s, Uint64 generation, int* made)
    {
        if (generation != s->generation)
            return;
        if (!s->window || !CWindow::IsLive(s->window, s->serial))
            for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
                if (dynamic_cast<T*>(w)) {
                    if (made)
                        ++*made;
                    s->window = w;
                    s->serial = w->GetSerial();
                    Poll(s);
                    break;
                }
        platform::MainLoop().Post([s, generation, made] { Watch<T>(s, generation, made); });
    }
    static void Poll(std::shared_ptr<State> s)
    {
        if (!s->window || !CWindow::IsLive(s->window, s->serial))
            return;
        if (s->window->IsWaiting() && s->window->CountQueuedHits() == 0) {
            if (s->steps.empty()) {
                Hit(*s->window, s->fallback);
            } else if (!s->steps.front().ready || s->steps.front().ready()) {
                Step step = std::move(s->steps.front());
                s->steps.pop_front();
                step.act(*s->window);
            }
        }
        platform::MainLoop().Post([s] { Poll(s); });
    }

    std::shared_ptr<State> mState = std::make_shared<State>();
};
