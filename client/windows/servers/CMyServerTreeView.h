// The servers tree: the rows of the controller's row store (never owned),
// drawn as icon and bold name, status (or shown/total counts) and
// description. Selecting a tracker or a bookmark enables Delete; opening a
// row that shows nothing asks the application to list it.
#pragma once

#include "client/views/CTabbedTreeView.h"
#include "client/windows/servers/SMyServerInfo.h"

class CMyServerWindow;

class CMyServerTreeView : public CTabbedTreeView<SMyServerInfo> {
    typedef CTabbedTreeView<SMyServerInfo> Base;

public:
    CMyServerTreeView(CViewHandler* owner, const SRect& bounds, CMyServerWindow* window);
    ~CMyServerTreeView() override;

    // Keeps the longest description by character count, for the width.
    void OfferDescription(CPstr description);
    CPstr GetLongestDescription() const { return mLongest; }
    Uint32 GetWidestDescription() const { return mWidest; }

    // The first top-level row whose item has the tracker id; 0 when none.
    Uint32 FindTopRow(Uint16 trackerID) const;

    void NodeSelectionChanged(Uint32 node, SMyServerInfo* item, bool selected) override;
    void NodeDisclosureChanged(Uint32 node, SMyServerInfo* item, Uint8 state) override;
    void DrawNodeColumns(Uint32 node, Uint32 level, SMyServerInfo* item, STreeNode* record, SGraphicsContext& context,
                         const CPtrList& columns, Uint32 mode) override;

private:
    CMyServerWindow* mWindow;
    Uint32 mWidest = 0;
    Uint8 mLongest[256] = {};
};
