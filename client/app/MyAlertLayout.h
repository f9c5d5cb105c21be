// The words of an alert layout of the data file ('MSGB', read by
// UAlert::ReadLayout): its title and its message, a format string filled
// with the caller's argument. Without alert windows this is what an alert
// shows.
#pragma once

#include "framework/base/UTypes.h"

namespace MyAlertLayout {

// False when no open resource file holds the layout or it is under 12 bytes.
bool GetText(Int16 id, CPstr parameter, Uint8 (&outTitle)[256], Uint8 (&outMessage)[256]);

// The same from the layout's bytes.
bool ParseText(const Uint8* layout, Uint32 size, CPstr parameter, Uint8 (&outTitle)[256], Uint8 (&outMessage)[256]);

} // namespace MyAlertLayout
