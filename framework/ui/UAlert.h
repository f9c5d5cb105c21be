// Standard alerts as the client reaches them: the window system installs its
// alert services; until it does, the client writes alerts to stderr through
// the error-alert hook (UError::ShowAlertText).
#pragma once

#include "framework/base/UTypes.h"

class CWindow;

// The icon of an alert (its kind): 'ICON' items of the data file.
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

// A filled alert for UAlert::RunRecord: kind, first and second text, buttons.
struct SAlertRecord {
    Int16 kind = kAlertIconNote;
    Int16 sound = kAlertSoundNone;
    Uint8 title[256] = {};
    const void* message = nullptr;
    Uint32 messageLength = 0;
    Uint8 buttons[3][32] = {};
};

class CAlertServices {
public:
    virtual ~CAlertServices() = default;
    // UAlert::RunResource: the layout item id of the data file and an optional text parameter.
    virtual Int16 RunResource(Int16 id, CPstr parameter) = 0;
    // UAlert::RunRecord.
    virtual Int16 RunRecord(const SAlertRecord& record) = 0;
    // UAlert::RunCustom: modal; UAlert::ShowCustom: modeless, returning the alert window.
    virtual Int16 RunCustom(CPstr title, const void* message, Uint16 length, Uint32 value, Int16 kind,
                            Int16 sound, Uint8 flag) = 0;
    virtual CWindow* ShowCustom(CPstr title, const void* message, Uint16 length, Uint32 value, Int16 kind,
                                Int16 sound, Uint8 flag) = 0;
    // UAlert::WaitForButton: shows a modeless alert and waits for its button.
    virtual Int16 WaitForButton(CWindow* alert) = 0;

    // The installed services, or null while there is no window system.
    static CAlertServices* Get() { return sServices; }
    static void Install(CAlertServices* services) { sServices = services; }

private:
    inline static CAlertServices* sServices = nullptr;
};
