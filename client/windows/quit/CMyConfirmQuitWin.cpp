#include "client/windows/quit/CMyConfirmQuitWin.h"

#include "client/windows/quit/MyQuitWindowParts.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"

using namespace MyQuitWindowParts;

CMyConfirmQuitWin::CMyConfirmQuitWin(CPstr serverName, Uint32 serverTasks)
    : CWindow({0, 0, 350, 116}, kWindowLayerModal, 0, 0, nullptr)
{
    char text[255];
    Uint32 n;
    if (serverTasks > 0)
        n = UText::Format(text, sizeof(text),
                          "You are currently connected to \"%#s\" with %lu task%#s in progress.  Quitting will cancel "
                          "your active task%#s.  Are you sure you want to quit and disconnect from this Server?",
                          serverName, serverTasks, Plural(serverTasks), Plural(serverTasks));
    else
        n = UText::Format(text, sizeof(text),
                          "You are currently connected to \"%#s\".  Are you sure you want to quit and disconnect "
                          "from this Server?",
                          serverName);
    Build(this, "Confirm Quit"_pstr, 350, 116, {50, 10, 340, 74}, text, n);
    if (serverTasks > 0) {
        const SButton buttons[] = {
            {"Cancel", {10, 83, 94, 103}, 2},
            {"Quit when Complete", {106, 83, 244, 103}, 3},
            {"Quit", {256, 80, 340, 106}, 1},
        };
        AddButtons(this, buttons, 3);
    } else {
        const SButton buttons[] = {
            {"Cancel", {156, 83, 240, 103}, 2},
            {"Quit", {256, 80, 340, 106}, 1},
        };
        AddButtons(this, buttons, 2);
    }
}
