// What a client window implements to hear of drags in its item views: the
// start of a drag of the selection, each enter and move (where it sets the
// record's drag action), and the drop.
#pragma once

#include "framework/ui/UDragAndDrop.h"

class CDragAndDroppable;

class CDragAndDropHandler {
public:
    virtual ~CDragAndDropHandler() = default;
    virtual void DragStart(CDragAndDroppable* droppable, const SMouseEvent& event);
    virtual void DragWithin(CDragAndDroppable* droppable, const SDragEvent& event);
    // True when the drop was taken.
    virtual bool Drop(CDragAndDroppable* droppable, const SDragEvent& event);
};
