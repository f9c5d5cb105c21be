#include "client/windows/quit/CMyConfirmDisconnectWin.h"

#include "client/windows/quit/MyQuitWindowParts.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"

using namespace MyQuitWindowParts;

CMyConfirmDisconnectWin::CMyConfirmDisconnectWin(CPstr serverName, Uint32 transfers)
    : CWindow({0, 0, 390, 116}, kWindowLayerModal, 0, 0, nullptr)
{
    char text[255];
    const Uint32 n = UText::Format(text, sizeof(text),
                                   "You are currently connected to \"%#s\" with %lu transfer task%#s in progress.  "
                                   "Disconnecting will cancel your transfer task%#s.  Are you sure you want to "
                                   "disconnect from this Server?",
                                   serverName, transfers, Plural(transfers), Plural(transfers));
    Build(this, "Confirm Disconnect"_pstr, 390, 116, {50, 10, 380, 74}, text, n);
    const SButton buttons[] = {
        {"Cancel", {10, 83, 94, 103}, 2},
        {"Disconnect when Complete", {104, 83, 284, 103}, 3},
        {"Disconnect", {294, 80, 380, 106}, 1},
    };
    AddButtons(this, buttons, 3);
}
