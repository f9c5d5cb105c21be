// Dragging the text engine's selection out.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"

namespace UEditText {

void DragSelection(SEditText* e, const SPoint&)
{
    FailNil(e);
    if (e->selStart == e->selEnd || !e->originProc)
        return;
    UpdateHighlightRegion(e);
}

} // namespace UEditText
