/*
 * Builds the common frame of a message dialog: NewRoot makes the panel, and the caller then gives
 * that panel to AddSendCancel for the buttons.
 */
#include "client/windows/chat/MyMessageDialogs.h"

#include "client/windows/chat/MyMessageFields.h"
#include "framework/base/UPString.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"

namespace MyMessageDialogs {

CContainerView* NewRoot(CWindow* window, Int32 width, Int32 height, const SRect& promptBounds, const char* prompt)
{
    auto* root = new CContainerView(window, {0, 0, width, height});
    root->SetVisible(true);
    // The bounds make the icon 32 by 32, from 10 to 42 both ways.
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconNote);
    icon->SetVisible(true);
    MyMessageFields::NewLabel(root, promptBounds, prompt);
    return root;
}

void AddSendCancel(CContainerView* root, const SRect& rect, Uint8 sizing)
{
    // NewPair hands the buttons back through the addresses in infos. Both pointers start null, so
    // a button that was not handed back is skipped when the sizing is set.
    CButtonView* send = nullptr;
    CButtonView* cancel = nullptr;
    const CButtonView::SButtonInfo infos[2] = {
        {1, "Send"_pstr, kButtonInfoDefault, &send},
        {2, "Cancel"_pstr, kButtonInfoCancel, &cancel},
    };
    CButtonView::NewPair(root, rect, infos);
    if (send)
        send->SetSizing(sizing);
    if (cancel)
        cancel->SetSizing(sizing);
}

} // namespace MyMessageDialogs
