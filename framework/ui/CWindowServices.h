// What the application base asks of the window system, answered by the
// window layer: the program installs it once its display is open.
#pragma once

#include "framework/base/CUIServices.h"

class CWindowServices : public CUIServices {
public:
    void InitFrame() override;
    void InitGraphics() override;
    bool IsDragAndDropAvailable() override;
    void InitDragAndDrop() override;
    void SetKeyCommands(const SKeyCommand* table, Uint32 count, TMessageProc receiver, void* object) override;
    void FlashMain() override;
    void DeleteAllWindows() override;
    void InitToolTips() override;
    void SetToolTipsEnabled(bool on) override;

    // Installs the one instance.
    static void Install();
};
