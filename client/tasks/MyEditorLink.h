// An account editor waits hidden while its request is under way: the reply
// deletes it when the server took the change, and shows it again, with
// what was typed, when the server refused.
#pragma once

#include "framework/base/UTypes.h"

class CWindow;

namespace MyEditorLink {

// serial: the editor's, taken when the request left.
void ReplyArrived(CWindow* editor, Uint64 serial, bool accepted);

} // namespace MyEditorLink
