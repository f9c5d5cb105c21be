// The framework's standard alert: a small modal window with an optional
// icon, a message (or a picture), up to three push buttons and a sound.
// Alerts come from a filled record, from a few arguments or from an 'MSGB'
// layout of the data file, and all share one layout.
//
// This library holds the bell, the 'MSGB' reader and the layout's
// arithmetic; the window itself is made of views, so building and running
// alerts is framework/views/UAlertWindow.h.
//
//   'MSGB' (big-endian): s16 icon, s16 picture, s16 sound, 3 x u16 unused,
//   then the length-prefixed title, message (a format string) and up to
//   three button titles; a string that runs past the end is missing, and so
//   is every string after it.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/URect.h"

class CWindow;

// Alert icons: 'ICON' items of the data file.
enum : Int16 {
    kAlertIconStop = 1000,
    kAlertIconNote = 1001,
    kAlertIconCaution = 1002,
};

// The sound of an alert: none, the system beep, or else a sound item's id.
enum : Int16 {
    kAlertSoundNone = 0,
    kAlertSoundBeep = 1,
};

constexpr Uint32 kAlertLayoutType = FourCC("MSGB");

// The view ids in an alert window: buttons 1 to 3 answer their id.
enum : Uint32 {
    kAlertButton1 = 1,
    kAlertButton2 = 2,
    kAlertButton3 = 3,
    kAlertMessageID = 4,
};

// One alert. The pointers are the caller's and must outlive the build.
struct SAlertRecord {
    Int16 iconID = 0;    // 0 for none
    Int16 pictureID = 0; // a 'PIXM' shown when there is no message
    Int16 sound = kAlertSoundNone;
    Int16 unused[3] = {};
    CPstr title = nullptr; // the window's title; null sets none
    const void* message = nullptr;
    Uint16 messageLength = 0;
    Uint32 textSize = 0; // of the scrolling message box
    Uint8 scroll = 0;    // asks for the scrolling box whatever the height
    CPstr buttons[3] = {};
};

// Where the message goes in the window.
enum : Uint8 {
    kAlertShowsLabel = 1,
    kAlertShowsScrolling = 2, // a scrolling text box: long text or the scroll flag
    kAlertShowsPicture = 3,
};

// The one layout, in the window's content coordinates.
struct SAlertLayout {
    bool hasIcon = false;
    SRect icon;
    SRect area; // the message, scrolling box or picture
    Uint8 shows = kAlertShowsLabel;
    Uint32 buttonCount = 0; // 1 to 3
    CPstr titles[3] = {};
    SRect buttons[3];
    Uint32 cancel = 0; // the button Escape presses, 0 for none
    SRect content;
};

namespace UAlert {

// Fills a zeroed record from an 'MSGB' layout, pointing into its bytes.
// False when the layout is under 12 bytes.
bool ReadLayout(const Uint8* bytes, Uint32 size, SAlertRecord& out);

// The message's height as a label in the default font 275 pixels wide
// draws it.
Int32 MeasureMessage(const void* message, Uint32 length);
// The layout for a message of that measured height. Neither message nor
// picture fails with 1/2.
void GetLayout(const SAlertRecord& record, Int32 measuredHeight, SAlertLayout& out);

// The display's bell.
void Beep();
void Idle();
} // namespace UAlert

// The alerts as the client core reaches them, so its tests can record them
// instead. Until UAlert::Install, none is installed and the client writes
// alerts to the terminal.
class CAlertServices {
public:
    virtual ~CAlertServices() = default;
    // The 'MSGB' layout's id and an optional text argument.
    virtual Int16 RunResource(Int16 id, CPstr parameter) = 0;
    // A layout whose message takes two text arguments; without a window
    // system of its own a service runs it with the second alone.
    virtual Int16 RunResourceWith(Int16 id, CPstr first, CPstr second) { return RunResource(id, second); }
    virtual Int16 RunRecord(const SAlertRecord& record) = 0;
    // Modal; ShowCustom builds it hidden and answers the window.
    virtual Int16 RunCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID,
                            Int16 sound, Uint8 scroll) = 0;
    virtual CWindow* ShowCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID,
                                Int16 sound, Uint8 scroll) = 0;
    virtual Int16 WaitForButton(CWindow* alert) = 0;

    // The installed services, or null while there is no window system.
    static CAlertServices* Get() { return sServices; }
    static void Install(CAlertServices* services) { sServices = services; }

private:
    inline static CAlertServices* sServices = nullptr;
};
