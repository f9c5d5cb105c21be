// The window module's state, shared by its files (UWindow*.cpp).
#pragma once

#include "framework/ui/UWindow.h"

#include <unordered_map>

struct STimer;

namespace UWindowPrivate {

struct SState {
    platform::display::Display* display = nullptr;
    SWindowRecord* head = nullptr;
    SWindowRecord* tail = nullptr;
    // Every record by its display window: each event finds its window at once.
    std::unordered_map<platform::display::WindowId, SWindowRecord*> byWindow;
    SWindowRecord* main = nullptr;
    SWindowRecord* mouseWindow = nullptr;
    SWindowRecord* captureHolder = nullptr;
    // The window a button went down in, until it comes up.
    SWindowRecord* pressed = nullptr;
    TAllWindowsProc allWindows;
    std::vector<SKeyCommand> keyCommands;
    TMessageProc keyProc = nullptr;
    void* keyObject = nullptr;
    STimer* stateTimer = nullptr;
    STimer* flashTimer = nullptr;
    bool background = false;
    // A show asked the window manager to activate and has not heard back.
    bool activationAsked = false;
    Uint32 activationAskedAt = 0;
    bool suspended = false;
    // What the states were last worked out from: without a modal window, a
    // record's state follows its own shown flag and the focus, so only the
    // records shown or hidden since (restate) and the focus's old and new
    // windows are looked at again; a modal, before or now, takes them all.
    std::vector<SWindowRecord*> restate;
    bool restateAll = true;
    platform::display::WindowId statedActive = 0;
    bool programmaticMove = false;
    bool framed = false;
    // The display's connection went away; the program is asked to quit.
    bool displayLost = false;
    // The last button press, for double clicks.
    SWindowRecord* lastClickWindow = nullptr;
    int lastClickButton = 0;
    Uint32 lastClickTime = 0;
    Int32 lastClickX = 0, lastClickY = 0;
    bool lastClickWasDouble = false;
};

SState& State();
platform::display::Display& Display();
// Fails with 1/2 for null.
void Check(const SWindowRecord* record);
// The list: unlink, and insert at the front of the record's layer.
void Unlink(SWindowRecord* record);
void LinkAtFront(SWindowRecord* record);
// Behind another record (null: at the head).
void LinkAfter(SWindowRecord* record, SWindowRecord* before);
// At the back of the record's layer.
void LinkAtBack(SWindowRecord* record);
// Tells the display where the visible window that moved stands: below the
// visible windows before it in the list, or at the top.
void Restack(SWindowRecord* moved);
// Sends a window message to the record's proc (nothing without one).
void Send(SWindowRecord* record, Uint32 id, const void* data = nullptr, Uint32 size = 0);
void ReplaceStateMessage(SWindowRecord* record);
// A paint of rect (content coordinates) arrived.
void Paint(SWindowRecord* record, const SRect& rect);
// Called from the state timer and the flash timer.
void StateTimerProc(void*, void*, Uint32, const void*, Uint32);
// Every record's state by the active window and the front modal, leaving
// the program's foreground as it is.
void ApplyStateRules();
void FlashTimerProc(void*, void*, Uint32, const void*, Uint32);
// Takes the frame thickness the display knows now (a window manager tells
// it only once the window is mapped).
void ReadInsets(SWindowRecord* record);
// The record's frame rect from a content rect.
SRect Outer(const SWindowRecord* record, const SRect& content);

} // namespace UWindowPrivate
