#include "client/tasks/MyEditorLink.h"

#include "client/windows/admin/CMyEditUserWin.h"

namespace MyEditorLink {

void ReplyArrived(CWindow* editor, bool accepted)
{
    // The end of the connection deletes every editor: it may be gone.
    if (!editor || !CWindow::IsValid(editor) || !dynamic_cast<CMyEditUserWin*>(editor))
        return;
    if (accepted)
        delete editor;
    else
        editor->SetVisible(1);
}

} // namespace MyEditorLink
