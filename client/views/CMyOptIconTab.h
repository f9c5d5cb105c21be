// The Icon tab of the Options window: a label above a scrolling grid of the
// 567 picker icons, seven to a row. The options command selects the user's
// icon before the window runs and reads the chosen one back after OK.
#pragma once

#include "client/views/MyPickerIcons.h"
#include "framework/views/CContainerView.h"

#include <array>

class CLabelView;
class CMyIconPickView;
class CScrollerView;

class CMyOptIconTab : public CContainerView {
public:
    // Built without an owner; the Options window installs it.
    explicit CMyOptIconTab(const SPoint& origin);

    void SetFieldText(CPstr text);
    // Marks the first cell of the id and scrolls its row to the top; the
    // other cells keep their state. Nothing for an id not offered.
    void SelectIcon(Int16 id);
    // The first chosen cell's id in table order; 0 when none.
    Int16 GetSelectedIcon() const;

    CMyIconPickView* GetCell(std::size_t index) const { return mCells[index]; }
    CScrollerView* GetScroller() const { return mScroller; }

    // Cell geometry inside the grid.
    static constexpr Int32 kCellSize = 40, kPitch = 41, kColumns = 7, kLeft = 4, kTop = 6;

private:
    CLabelView* mLabel = nullptr;
    CScrollerView* mScroller = nullptr;
    CContainerView* mGrid = nullptr;
    std::array<CMyIconPickView*, MyPickerIcons::kCount> mCells{};
};
