#include "framework/ui/CDragAndDropHandler.h"

void CDragAndDropHandler::DragStart(CDragAndDroppable*, const SMouseEvent&) {}
void CDragAndDropHandler::DragWithin(CDragAndDroppable*, const SDragEvent&) {}
bool CDragAndDropHandler::Drop(CDragAndDroppable*, const SDragEvent&) { return false; }
