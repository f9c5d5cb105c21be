// The gates every user command passes before it acts: the logged-in test
// (silent or with a beep), the already-open test of a modal dialog, the
// access test with its refusal, and bringing an open modeless window
// forward. Each command names only its own bit, message and form.
#pragma once

#include "client/app/MyWindowFinders.h"
#include "framework/base/UPString.h"
#include "framework/base/UTypes.h"

class CMyApplication;
class CWindow;

// What a dialog's action button tests again before it acts: while a modal
// dialog waits, the loop runs and the connection can end.
enum class EMyLinkTest : Uint8 {
    kNone,      // the dialog edits local data only
    kLoggedIn,  // both state bits, connected and logged in
    kConnected, // the connected bit only (the agreement comes before the login)
    kSession,   // a session exists
};

namespace MyCommandGates {

inline constexpr CPstr kRefusalTitle = "Server Message"_pstr;

// Whether the link holds now.
bool LinkHolds(const CMyApplication& app, EMyLinkTest test);

// The beep of every gate.
void Beep();

// The logged-in test, beep form: false (after a beep) when not logged in.
bool LoggedInOrBeep(const CMyApplication& app);

// The refusal: "Server Message" with the message, icon 1002 and a beep;
// flashed first in the background, kept in the hidden-window list while
// the toolbar is minimised, else run modally.
void Refuse(CMyApplication& app, CPstr message);

// The access test: true when bit is set, else the refusal and false.
bool HasAccessOrRefuse(CMyApplication& app, Uint32 bit, CPstr message);

// A modal dialog of class T that may be running already: true (after a
// beep) when one is open, so the command returns.
template <class T>
bool DialogAlreadyOpen()
{
    if (!IsWindowOpen<T>())
        return false;
    Beep();
    return true;
}

// An open modeless window to the front, activated, restored when
// minimised and moved back inside the work area. Null is ignored.
void BringForward(CWindow* window);

} // namespace MyCommandGates
