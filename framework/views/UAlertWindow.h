// The alert as a window, made of views: building, showing and running the
// alerts of framework/ui/UAlert.h, and installing them as the client's alert
// services and the error alert.
#pragma once

#include "framework/base/UText.h"
#include "framework/base/UTypes.h"
#include "framework/ui/UAlert.h"

class CWindow;

namespace UAlert {

// Each Run answers the button (1 to 3); the window is gone when it returns.
Uint16 RunResource(Int16 id, const SFormatArgList& args);
template <typename... A>
Uint16 RunResource(Int16 id, const A&... args)
{
    const SFormatArg list[sizeof...(A) + 1] = {SFormatArg(args)..., SFormatArg()};
    return RunResource(id, SFormatArgList{list, Uint32(sizeof...(A))});
}
Uint16 RunRecord(const SAlertRecord& record);
// Title and message length-prefixed; one "OK" button.
Uint16 Run(CPstr title, CPstr message, Int16 iconID, Int16 sound, Uint8 scroll);
Uint16 RunCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID, Int16 sound,
                 Uint8 scroll);
// Built, its sound started, but hidden: the caller runs it later with
// WaitForButton, or deletes it.
CWindow* Show(CPstr title, CPstr message, Int16 iconID, Int16 sound, Uint8 scroll);
CWindow* ShowCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID, Int16 sound,
                    Uint8 scroll);
// Shows the window and answers the first of its buttons hit; when the
// program quits or the window dies first, the cancel button's id (1 for a
// lone OK), so a quit confirms nothing. Null fails with 1/2.
Uint16 WaitForButton(CWindow* window);
// The hidden alert window.
CWindow* Build(const SAlertRecord& record);
// Once the display is open: the client's alert services and the error
// alert become alert windows. Remove puts the terminal back.
void Install();
void Remove();

} // namespace UAlert
