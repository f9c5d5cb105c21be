/*
 * Forwards the application base's requests, one call each, to the window layer's own modules.
 * Install hands the base a single shared instance, through which the other methods are reached.
 */
#include "framework/ui/CWindowServices.h"

#include "framework/ui/CWindow.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UToolTip.h"
#include "framework/ui/UWindow.h"

void CWindowServices::InitFrame()
{
    UWindow::InitFrame();
}

void CWindowServices::InitGraphics()
{
    UGraphics::Init();
}

void CWindowServices::SetKeyCommands(const SKeyCommand* table, Uint32 count, TMessageProc receiver, void* object)
{
    UWindow::SetKeyCommands(table, count, receiver, object);
}

void CWindowServices::FlashMain()
{
    UWindow::FlashMain();
}

// Tells an open display first that its windows are ending, then deletes them; with no display the
// deletion still runs.
void CWindowServices::DeleteAllWindows()
{
    // Only at the end: the windows go with the display's connection.
    if (auto* display = UWindow::GetDisplay())
        display->EndingWindows();
    CWindow::DeleteAll();
}

void CWindowServices::InitToolTips()
{
    UToolTip::Init();
}

void CWindowServices::SetToolTipsEnabled(bool on)
{
    UToolTip::SetEnabled(on);
}

void CWindowServices::Install()
{
    // Built on the first call and kept until exit, so the installed pointer stays valid.
    static CWindowServices services;
    CUIServices::Install(&services);
}

bool CWindowServices::IsDragAndDropAvailable()
{
    return UDragAndDrop::IsAvailable();
}

void CWindowServices::InitDragAndDrop()
{
    UDragAndDrop::Init();
}
