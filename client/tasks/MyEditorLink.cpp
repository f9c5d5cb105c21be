#include "client/tasks/MyEditorLink.h"

#include "client/windows/admin/CMyEditUserWin.h"

namespace MyEditorLink {

void ReplyArrived(CWindow* editor, Uint64 serial, bool accepted)
{
    // The end of the connection deletes every editor: it may be gone.
    if (!editor || !CWindow::IsLive(editor, serial) || !dynamic_cast<CMyEditUserWin*>(editor))
        return;
    if (accepted)
        delete editor;
    else
        editor->SetVisible(1);
}

} // namespace MyEditorLink
