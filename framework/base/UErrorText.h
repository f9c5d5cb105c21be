// What the user is told about an SError: its message text, from the error
// text items ('EMSG', one per class, id = class) of the open resource files or
// a built-in fall-back, and its id line. The default error alert shows both.
//
// 'EMSG' item (big-endian): 0 "IVA1"  4 8 bytes not read  12 u32 n (1..2^24-1)
//   16 (n + 1) entries {u32 code, u32 offset} sorted by code, offsets from the
//   start of the text area, entry n marking the end of text n - 1
//   16 + 8 (n + 1) the text area, Mac Roman
#pragma once

#include "framework/base/UError.h"

constexpr Uint32 kErrorTextType = FourCC("EMSG");

namespace UError {

// "ID class/code [osError] @ file #line", the parts present; returns the
// length written (at most size, no terminator).
Uint32 GetIdText(const SError& error, void* buffer, Uint32 size);
// The error's text, never empty unless size is 0.
Uint32 GetMessage(const SError& error, void* buffer, Uint32 size);
// The text of code in one 'EMSG' item's bytes; 0 when it has none or the item
// is damaged.
Uint32 LookupText(const void* item, Uint32 itemSize, Uint32 code, void* buffer, Uint32 size);

// Shows the default error alert: caption "ERROR", the message, two CRs and the
// id line without the source place (Mac Roman); the whole id line, place and
// all, goes to the debug log. Silent errors show nothing.
void Alert(const SError& error);

// Where the alert goes. Until windows exist it is written to stderr; the
// window system installs its own. Null restores the default.
typedef void (*TErrorAlertProc)(const char* caption, const Uint8* text, Uint32 length);
void SetAlertProc(TErrorAlertProc proc);
// Any other text for the user through the same procedure (alerts shown
// before the window system exists).
void ShowAlertText(const char* caption, const Uint8* text, Uint32 length);

} // namespace UError
