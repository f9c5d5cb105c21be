// "Waiting for Tasks to Complete" before the client disconnects or quits:
// recounts its tasks every 500 ms and ends by itself with hit 1 when none
// is left. Hits: 1 the "... Now" button, 2 Cancel. The two kinds differ
// only in what they count, their texts and their buttons.
#pragma once

#include "framework/ui/CWindow.h"

class CLabelView;
class CMyApplication;

class CMyWaitWin : public CWindow {
public:
    struct SKind {
        Uint32 (CMyApplication::*count)() const;
        const char* many; // "%lu" the count, above 1
        const char* one;  // the count is 1
        const char* nowTitle;
        SRect cancel, now;
    };
    // Transfer tasks, then "Disconnect Now".
    static const SKind kDisconnect;
    // Tasks that change the server, then "Quit Now".
    static const SKind kQuit;

    explicit CMyWaitWin(const SKind& kind);
    ~CMyWaitWin() override;

    void Recount();
    void Timer(STimer* timer) override;

private:
    const SKind& mKind;
    CLabelView* mLabel = nullptr;
    STimer* mTimer = nullptr;
};
