/*
 * Builds the dialog in its constructor from the same helpers as the Broadcast window, with a wider
 * root and a field that has no special flags. The post stays in the field, where GetEntryText
 * gives access to it after the hit.
 */
#include "client/windows/chat/CMyEnterMsgWin.h"

#include "client/windows/chat/MyMessageDialogs.h"
#include "client/windows/chat/MyMessageFields.h"
#include "framework/base/UPString.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

using namespace MyMessageFields;

CMyEnterMsgWin::CMyEnterMsgWin() : CWindow({0, 0, 420, 256}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Post Message"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    // The quotes around Send are Mac Roman's curly ones.
    CContainerView* root = MyMessageDialogs::NewRoot(
        this, 420, 256, {50, 10, 407, 46},
        "Type a message below.  When you click \xD4" "Send\xD5" ", the message will be posted for discussion.");
    CScrollerView* entry = NewField(root, {10, 50, 410, 210}, 0, &mEntry);
    MyMessageDialogs::AddSendCancel(root, {228, 220, 408, 246}, 0);
    // Needs the scroller returned by NewField, not the text view inside it, which mEntry points
    // to.
    root->SetFocusView(entry);
}
