/*
 * Builds a label and a scroller whose grid holds one cell per id of the icon table, then links the
 * cells into a ring. The cell array keeps table order, which gives each cell its row and decides
 * which one a search finds first. Selecting and reading back both scan that array.
 */
#include "client/views/CMyOptIconTab.h"

#include "client/views/CMyIconPickView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"

namespace {
constexpr Uint16 kScrollerOptions = kScrollerVerticalBar | kScrollerBevelFrame | kScrollerNoBackground;
constexpr Int32 kGridWidth = 314;
} // namespace

CMyOptIconTab::CMyOptIconTab(const SPoint& origin)
    : CContainerView(nullptr, {origin.x, origin.y, origin.x + 320, origin.y + 220})
{
    // The children join the container as they are made; it deletes them.
    mLabel = new CLabelView(this, {0, 0, 264, 34});
    mLabel->SetVisible(true);
    mScroller = new CScrollerView(this, {0, 38, kGridWidth, 214}, kScrollerOptions, 0);
    mScroller->SetVisible(true);
    mGrid = new CContainerView(mScroller, {0, 0, kGridWidth, 10});
    Int32 x = kLeft, y = kTop;
    for (std::size_t i = 0; i < MyPickerIcons::kCount; ++i) {
        auto* cell = new CMyIconPickView(mGrid, {x, y, x + kCellSize, y + kCellSize});
        cell->SetIconID(MyPickerIcons::kIds[i]);
        cell->SetVisible(true);
        mCells[i] = cell;
        // Cell 6 stands at x 250 (4 + 6 * 41); after it, cell 7 starts the next row at x 4, y 47.
        if ((i + 1) % kColumns == 0) {
            x = kLeft;
            y += kPitch;
        } else {
            x += kPitch;
        }
    }
    // The remainder links the last cell to the first, so a click on any cell reaches all the
    // others.
    for (std::size_t i = 0; i < MyPickerIcons::kCount; ++i)
        mCells[i]->SetNext(mCells[(i + 1) % MyPickerIcons::kCount]);
    // The height is known only now: 567 cells make 81 rows, so y ends at 3327 and the grid is 3333
    // high.
    mGrid->SetBounds({0, 0, kGridWidth, y + kTop});
    mGrid->SetVisible(true);
}

void CMyOptIconTab::SetFieldText(CPstr text) { mLabel->SetText(text + 1, text[0]); }

void CMyOptIconTab::SelectIcon(Int16 id)
{
    for (std::size_t i = 0; i < MyPickerIcons::kCount; ++i)
        if (mCells[i]->GetIconID() == id) {
            mCells[i]->SetSelected(true);
            // Index 20 is in row 2 and scrolls to 82, which leaves the 6 pixel margin above its
            // cell.
            mScroller->ScrollTo(0, Int32(i / kColumns) * kPitch);
            return;
        }
}

Int16 CMyOptIconTab::GetSelectedIcon() const
{
    for (CMyIconPickView* cell : mCells)
        if (cell->IsSelected())
            return cell->GetIconID();
    return 0;
}
