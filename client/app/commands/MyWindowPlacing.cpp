#include "client/app/commands/MyWindowPlacing.h"

#include "framework/ui/CWindow.h"

namespace MyWindowPlacing {

void ShowAt(CWindow* window, CPstr title, const SRect& from)
{
    const Uint64 serial = window->GetSerial();
    try {
        if (title)
            window->SetTitle(title);
        window->MoveTo({from.left, from.top});
        window->SetAutoBounds(kPlaceStagger, 0);
        window->SetAutoBounds(kPlaceClearFloating, 0);
        window->SetVisible(1);
    } catch (...) {
        if (CWindow::IsLive(window, serial))
            delete window;
        throw;
    }
}

} // namespace MyWindowPlacing
