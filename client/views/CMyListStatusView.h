// A tabbed list that stands empty with a status line in it: "Loading..."
// while a listing is fetched, "0 items in list" after an empty reply, or a
// text of the window's own. The text shows only while there are no rows.
#pragma once

#include "framework/views/CTabbedListView.h"

#include <vector>

class CMyListStatusView : public CTabbedListView {
public:
    enum : Int32 { kStatusLoading = 0, kStatusRows = 1, kStatusEmpty = 2, kStatusCustom = 100 };

    CMyListStatusView(CViewHandler* owner, const SRect& bounds);

    virtual void SetStatus(Int32 status);
    // Status 100 with a copy of the length-prefixed text.
    void SetStatusText(CPstr text);
    Int32 GetStatus() const { return mStatus; }

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    Int32 GetFullHeight() override;

    // Both 0 leaves the widths alone.
    void SetColumnPercents(Uint8 first, Uint8 second);
    void GetColumnPercents(Uint8& outFirst, Uint8& outSecond);
    // A search's match as the only selected row, revealed (0: nothing
    // selected); a match that is already the first selected row stays.
    void SelectMatch(Uint32 row);
    // The row as the only one selected, revealed.
    void SelectAlone(Uint32 row);

protected:
    // A row's selection band (filled while the view is active, framed when
    // it is not) and its grid line; true when its text is drawn hilited.
    bool DrawRowBackground(Uint32 row, SGraphicsContext& context, const SRect& r);
    // A list of rows that fell to none of a former status 1 shrinks to its
    // full height; then the whole view is redrawn.
    void StatusChanged(Int32 oldStatus);

private:
    Int32 mStatus = kStatusLoading;
    std::vector<Uint8> mStatusText; // length byte first; empty for none
};
