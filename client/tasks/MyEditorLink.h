// An account editor waits hidden while its request is under way: the reply
// deletes it when the server took the change, and shows it again, with
// what was typed, when the server refused.
#pragma once

class CWindow;

namespace MyEditorLink {

void ReplyArrived(CWindow* editor, bool accepted);

} // namespace MyEditorLink
