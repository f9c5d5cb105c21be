// The words of an alert layout of the data file ('MSGB'): its title and its
// message, a format string filled with the caller's argument. Without a
// window system this is what an alert shows.
//
//   layout: u16 icon, u16 picture, u16 sound, 3 x u16 unused, then the
//           length-prefixed title, message and up to three button titles;
//           a string that runs past the end is missing, and so is every
//           string after it.
#pragma once

#include "framework/base/UTypes.h"

namespace MyAlertLayout {

// False when no open resource file holds the layout or it is under 12 bytes.
bool GetText(Int16 id, CPstr parameter, Uint8 (&outTitle)[256], Uint8 (&outMessage)[256]);

// The same from the layout's bytes.
bool ParseText(const Uint8* layout, Uint32 size, CPstr parameter, Uint8 (&outTitle)[256], Uint8 (&outMessage)[256]);

} // namespace MyAlertLayout
