#include "client/app/commands/MyWindowPlacing.h"

namespace MyWindowPlacing {

void Show(CWindow* window, CPstr title, const SRect* moveTo, Int32 placement)
{
    OrDestroy(window, [&] {
        if (title)
            window->SetTitle(title);
        if (moveTo)
            window->MoveTo({moveTo->left, moveTo->top});
        if (placement != kPlaceNone)
            window->SetAutoBounds(Uint16(placement), 0);
        window->SetAutoBounds(kPlaceClearFloating, 0);
        window->SetVisible(1);
    });
}

} // namespace MyWindowPlacing
