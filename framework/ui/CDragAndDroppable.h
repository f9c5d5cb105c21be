// The mixin of selectable item views that hand their drags to a window's
// CDragAndDropHandler; the views themselves say how an item is selected.
#pragma once

#include "framework/base/UTypes.h"

class CDragAndDropHandler;

class CDragAndDroppable {
public:
    virtual ~CDragAndDroppable() = default;
    virtual void SetDragHandler(CDragAndDropHandler* handler) { mDragHandler = handler; }
    virtual void SetItemSelect(Uint32 item, bool select) = 0;
    virtual bool IsItemSelected(Uint32 item) const = 0;
    CDragAndDropHandler* GetDragHandler() const { return mDragHandler; }

private:
    CDragAndDropHandler* mDragHandler = nullptr;
};
