// The explorer window as its folder pane sees it: the list pane shows the
// folder selected in the tree, at once or when a 500 ms timer fires.
#pragma once

#include "client/views/CMyFileViewHost.h"

class CMyFileExplHost : public CMyFileViewHost {
public:
    virtual void ShowSelectedFolder() = 0;
    // (Re)starts the one-shot timer that calls ShowSelectedFolder.
    virtual void StartSelectionTimer() = 0;
};
