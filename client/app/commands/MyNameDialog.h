// The name dialogs of the create commands (a folder, a news category or
// bundle): "Create" (1) reads the name once the link is tested again, so no
// request goes over a session that ended while the dialog waited; "Cancel"
// (2) and the end of the dialog give nothing; edits of the field (3)
// update its buttons.
#pragma once

#include "client/app/commands/StMyCommandDialog.h"

template <class T>
bool RunNameDialog(T* made, CPstr title, Pstr outName)
{
    outName[0] = 0;
    StMyCommandDialog<T> dialog(made);
    if (!dialog)
        return false;
    if (title)
        dialog->SetTitle(title);
    dialog.Show();
    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kLoggedIn);
        if (hit == kDialogEnded || hit == kDialogCancel)
            return false;
        if (hit == T::kHitNameEdited) {
            dialog->UpdateButtons();
        } else if (hit == kDialogAction) {
            dialog->GetName(outName);
            return outName[0] != 0;
        }
    }
}
