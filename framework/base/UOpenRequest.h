// Reading the stored command line item by item: files become references, URLs
// are handed to a procedure (the application posts them as kMsgOpenURL).
// UApplication owns the stored text; UApplication::NextOpenRequest calls Next.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

typedef void (*TOpenURLProc)(const void* url, Uint32 length, void* context);

namespace UOpenRequest {

// Takes items from ioPosition on until one names a file and answers a new
// reference to it (the caller disposes it), or null when the text is used up.
// URLs met on the way go to openURL. When ioPosition reaches length the
// whole text has been read and the caller frees it.
// A "file:" URL of this machine names a local file and gives a reference.
SFileRef* Next(const void* text, Uint32 length, Uint32& ioPosition, TOpenURLProc openURL, void* context);

// A URL has a scheme: a letter, then letters, digits, '+', '-' or '.', a ':'
// and at least two more bytes, the first of them not '\'.
bool IsURL(const void* text, Uint32 length);

} // namespace UOpenRequest
