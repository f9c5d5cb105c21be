// What the framework base needs of the window system at start-up and quit.
// The window layer installs its own implementation; until it does, these do
// nothing, since no window exists.
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/base/UTypes.h"

// One entry of the key-command table: a key matching it is posted as
// message 8 with the command.
struct SKeyCommand {
    Uint32 command;
    Uint16 key;   // a lower-case character, or a key code when bit 15 of flags is set
    Uint16 flags; // bit 15: key is a key code; modifier bits 1 Control, 2 Alt
};

class CUIServices {
public:
    virtual ~CUIServices() = default;

    // UWindow::InitFrame: the frame window and the window module's timers.
    virtual void InitFrame() {}
    // UGraphics::Init: stock drawing objects, palette and default font.
    virtual void InitGraphics() {}
    // URegion::Init.
    virtual void InitRegions() {}
    // UDragAndDrop::IsAvailable / UDragAndDrop::Init.
    virtual bool IsDragAndDropAvailable() { return true; }
    virtual void InitDragAndDrop() {}
    // UToolTip::Init: the tooltip window, once.
    virtual void InitToolTips() {}
    // UToolTip::SetEnabled: whether tooltips show from now on.
    virtual void SetToolTipsEnabled(bool on) {}
    // UWindow::SetKeyCommands: copies the table, replacing the one before.
    virtual void SetKeyCommands(const SKeyCommand* table, Uint32 count, TMessageProc receiver, void* object) {}
    // UWindow::FlashMain.
    virtual void FlashMain() {}
    // CWindow::DeleteAll: deletes every window that still exists.
    virtual void DeleteAllWindows() {}

    // The installed services (a do-nothing set until one is installed).
    static CUIServices& Get();
    // The caller keeps ownership; null returns to the do-nothing set.
    static void Install(CUIServices* services);
};
