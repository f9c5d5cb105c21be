// The message board: one window a connection, fetched whole once (101);
// later posts (102) come in at its top through the dispatcher.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyGetOldNewsTask.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "framework/base/UText.h"

void CMyApplication::DoShowMsgBoard()
{
    if (!IsLoggedIn())
        return;
    if (msgBoardWindow) {
        msgBoardWindow->SetVisible(1);
        return;
    }
    auto* board = new CMyOldNewsWin(mainWindow);
    msgBoardWindow = board;
    Uint8 title[256];
    UText::FormatPString(title, sizeof(title), "Msg Board (%#s)", serverName);
    board->SetTitle(title);
    board->SetTextFont(newsFont);
    board->SetAutoBounds(kPlaceTopLeft, 0);
    board->SetVisible(1);
    new CMyGetOldNewsTask;
}
