// The windows a test's program made, told apart from the fixture's own
// stand-ins (made before the test began). The program's end deletes every
// window; a test that deletes only its application object must delete the
// program's windows itself, or they lie over the next test's screen.
#pragma once

#include "framework/ui/CWindow.h"

#include <set>

class ProgramWindows {
public:
    // At the start of the fixture's set-up: every window now is the fixture's.
    void NoteFixtureWindows()
    {
        fixture.clear();
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            fixture.insert(w->GetSerial());
    }
    // After the application object went, as the program's end does.
    void DeleteTheRest() const
    {
        // From the front each time: a window may take others with it.
        for (CWindow* w = CWindow::GetFirstWindow(); w;) {
            if (fixture.contains(w->GetSerial())) {
                w = w->GetNextWindow();
            } else {
                delete w;
                w = CWindow::GetFirstWindow();
            }
        }
    }

private:
    std::set<Uint64> fixture; // serials
};
