/*
 * Builds the whole dialog in its constructor: the root comes first, since the field and the
 * buttons are placed in it. The hit does not carry the message; it is read from the field through
 * GetEntryText.
 */
#include "client/windows/chat/CMyBroadcastWin.h"

#include "client/windows/chat/MyMessageDialogs.h"
#include "client/windows/chat/MyMessageFields.h"
#include "framework/base/UPString.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

using namespace MyMessageFields;

CMyBroadcastWin::CMyBroadcastWin() : CWindow({0, 0, 340, 264}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Broadcast"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    CContainerView* root = MyMessageDialogs::NewRoot(
        this, 340, 264, {50, 10, 290, 44},
        "Enter a message to display to all connected users and click the 'Send' button");
    CScrollerView* entry = NewField(root, {10, 70, 330, 220}, kFieldNoSelectAll, &mEntry);
    MyMessageDialogs::AddSendCancel(root, {150, 230, 330, 256}, 0);
    // The focus starts in the field, so the user can type at once.
    root->SetFocusView(entry);
}
