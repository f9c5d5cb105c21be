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
        if (mState->watch && !mState->watching) {
            mState->watching = true;
            Watch(mState);
        }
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
    // Plays at the next window of class T the program makes (the dialog a
    // command builds itself), from the moment a step is added until such a
    // window waits for a hit; made counts the windows played.
    template <class T>
    void WatchFor(int* made)
    {
        mState->made = made;
        mState->watch = [](CWindow* w) { return dynamic_cast<T*>(w) != nullptr; };
    }
    // Plays every window of class T made from now on (windows the core
    // makes itself), each from where the steps are, until Clear; counts
    // them in made.
    template <class T>
    void PlayEach(int* made = nullptr, Uint32 fallback = 2)
    {
        mState->fallback = fallback;
        WatchEach<T>(mState, ++mState->generation, made);
    }
    bool Finished() const { return mState->steps.empty(); }
    // Starts afresh: what a poll of the old script still holds ends.
    void Clear()
    {
        ++mState->generation;
        auto fresh = std::make_shared<State>();
        fresh->generation = mState->generation;
        fresh->watch = mState->watch;
        fresh->made = mState->made;
        mState->steps.clear();
        mState->window = nullptr;
        mState->watch = nullptr;
        mState = fresh;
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
        std::function<bool(CWindow*)> watch;
        bool watching = false;
        Uint64 lastPlayed = 0; // the serial of the last window watched for and played
        int* made = nullptr;
        Uint64 generation = 0; // of PlayEach: a watch of an older one ends
    };
    template <class T>
    static void WatchEach(std::shared_ptr<State> s, Uint64 generation, int* made)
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
        platform::MainLoop().Post([s, generation, made] { WatchEach<T>(s, generation, made); });
    }
    static void Watch(std::shared_ptr<State> s)
    {
        if (!s->watch)
            return;
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow()) {
            if (w->GetSerial() > s->lastPlayed && s->watch(w) && w->IsWaiting()) {
                s->lastPlayed = w->GetSerial();
                s->watching = false;
                if (s->made)
                    ++*s->made;
                s->window = w;
                s->serial = w->GetSerial();
                Poll(s);
                return;
            }
        }
        platform::MainLoop().Post([s] { Watch(s); });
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
