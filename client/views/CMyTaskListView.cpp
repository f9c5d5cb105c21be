/*
 * Shows running tasks as list rows, each with a line of text and a progress bar. Rows sit in a
 * deque ordered by growing serials, while a map holds each listed task's serial; both must change
 * together, since a look-up goes from task to serial to row. Changes are made to the rows first,
 * and then the base list is told which 1-based position to insert, remove or redraw. The host
 * window is told of selection changes and removals, so its buttons can follow.
 */
#include "client/views/CMyTaskListView.h"

#include "client/views/CMyTaskListHost.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/CScrollerView.h"

#include <algorithm>

namespace {
// DrawItem's offsets rely on this height: the bar ends 32 below the row's top, the frame at 38,
// and the last line is the black separator.
constexpr Uint16 kRowHeight = 39;
}

CMyTaskListView::CMyTaskListView(CViewHandler* owner, const SRect& bounds) : CListView(owner, bounds)
{
    SetRowHeight(kRowHeight);
    SetItemsOptions(GetItemsOptions() | kItemsStateShowsSelection);
}

CMyTaskListView::~CMyTaskListView() = default;

// The serial's distance from the front row's is the highest index the row can have, as removals in
// between only lower it. With serials 10, 11, 13 and 14 listed, serial 13 first tries index 3,
// meets 14, counts one gone and searches from index 2, where the row is. The result holds only
// until the rows next change.
CMyTaskListView::SRow* CMyTaskListView::Find(CMyTask* task, Uint32* outPosition)
{
    if (outPosition)
        *outPosition = 0;
    auto it = mByTask.find(task);
    if (it == mByTask.end())
        return nullptr;
    // Where the row would be were no row gone from between the first and
    // the last; each row gone before it moves it one towards the front.
    const Uint64 serial = it->second;
    std::size_t at = std::size_t(std::min<Uint64>(serial - mRows.front().serial, mRows.size() - 1));
    if (mRows[at].serial != serial) {
        const Uint64 gone = mRows.back().serial - mRows.front().serial + 1 - mRows.size();
        const std::size_t low = at > gone ? at - std::size_t(gone) : 0;
        at = std::size_t(std::lower_bound(mRows.begin() + low, mRows.begin() + at, serial,
                                          [](const SRow& r, Uint64 s) { return r.serial < s; }) -
                         mRows.begin());
    }
    if (outPosition)
        *outPosition = Uint32(at) + 1;
    return &mRows[at];
}

const CMyTaskListView::SRow* CMyTaskListView::FindRow(CMyTask* task, Uint32* outPosition) const
{
    return const_cast<CMyTaskListView*>(this)->Find(task, outPosition);
}

void CMyTaskListView::AddTask(CMyTask* task, CPstr text)
{
    if (!text || mByTask.count(task))
        return;
    SRow row;
    row.task = task;
    row.text.assign(text + 1, text + 1 + text[0]);
    row.serial = mNextSerial;
    mRows.push_back(std::move(row));
    try {
        // Find starts from the map, so a row without an entry could not be reached or removed; a
        // failed insert takes the row out again.
        mByTask.emplace(task, mNextSerial);
    } catch (...) {
        mRows.pop_back();
        throw;
    }
    ++mNextSerial;
    try {
        // Told only now, when GetItemCount already includes the row. If this throws, the serial
        // just used is skipped, and Find treats the gap like a removed row.
        ItemsInserted(Uint32(mRows.size()), 1);
    } catch (...) {
        mByTask.erase(task);
        mRows.pop_back();
        throw;
    }
}

void CMyTaskListView::RemoveTask(CMyTask* task)
{
    Uint32 position = 0;
    if (!Find(task, &position))
        return;
    mByTask.erase(task);
    mRows.erase(mRows.begin() + (position - 1));
    ItemsRemoved(position, 1);
}

void CMyTaskListView::SetProgress(CMyTask* task, Uint32 done, Uint32 total, CPstr text)
{
    Uint32 position = 0;
    SRow* row = Find(task, &position);
    if (!row)
        return;
    bool stored = false;
    if (row->value != done || row->maximum != total) {
        row->value = done;
        row->maximum = total;
        stored = true;
    }
    if (text) {
        row->text.assign(text + 1, text + 1 + text[0]);
        stored = true;
    }
    if (stored)
        RefreshItem(position);
}

void CMyTaskListView::Finish(CMyTask* task)
{
    Uint32 position = 0;
    SRow* row = Find(task, &position);
    // A maximum of 0 does not count as complete, so a task that never reported a total still goes
    // from 0 of 0 to 100 of 100.
    if (!row || (row->maximum != 0 && row->value >= row->maximum))
        return;
    row->value = row->maximum = 100;
    RefreshItem(position);
}

CMyTask* CMyTaskListView::GetSelectedTask()
{
    const Uint32 item = GetFirstSelected();
    return item && item <= mRows.size() ? mRows[item - 1].task : nullptr;
}

Uint32 CMyTaskListView::GetItemCount() { return Uint32(mRows.size()); }

void CMyTaskListView::UpdateButtons()
{
    if (mWindow)
        mWindow->UpdateButtons();
}

void CMyTaskListView::SetItemSelected(Uint32 item, bool selected)
{
    // The base list goes first so that the host reads the new selection.
    CListView::SetItemSelected(item, selected);
    UpdateButtons();
}

void CMyTaskListView::ItemsRemoved(Uint32 index, Uint32 count)
{
    CListView::ItemsRemoved(index, count);
    UpdateButtons();
}

void CMyTaskListView::Draw(SGraphicsContext& context, const SRect& update, Uint32 depth)
{
    // DrawItem sets colours but no font, so this choice must come before the rows are drawn.
    UGraphics::SetFont(&context, SFontFace(kFontDefault), 0, 9, 0);
    CListView::Draw(context, update, depth);
}

Int32 CMyTaskListView::GetFullHeight()
{
    // An empty list takes the scroller's height less 2; under any other parent the base list
    // decides.
    if (mRows.empty())
        if (auto* scroller = dynamic_cast<CScrollerView*>(GetHandler()))
            return scroller->GetBounds().bottom - scroller->GetBounds().top - 2;
    return CListView::GetFullHeight();
}

void CMyTaskListView::DrawItem(Uint32 item, SGraphicsContext& context, const SRect& r, const SRect&, Uint32)
{
    if (item == 0 || item > mRows.size())
        return;
    const SRow& row = mRows[item - 1];
    const bool selected = IsItemSelected(item);
    const bool active = GetState() == kViewActive && IsEnabled();
    SColor c;
    if (selected) {
        SColor hilite;
        UGraphics::GetHiliteColors(&hilite, nullptr);
        UGraphics::SetColor(&context, hilite);
        const SRect band = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 2};
        if (active)
            UGraphics::FillRect(&context, band);
        else
            UGraphics::FrameRect(&context, band);
    }
    UGraphics::SetColor(&context, {0, 0, 0});
    UGraphics::FillRect(&context, {r.left, r.bottom - 1, r.right, r.bottom});
    UGraphics::GetSystemColor(kColorRoleHighlight, c);
    UGraphics::SetColor(&context, c);
    UGraphics::FrameRect(&context, {r.left, r.top, r.right, r.bottom - 1});
    if (!row.text.empty()) {
        // An inactive selection is only outlined, so its text keeps the ordinary colour; the
        // selection colour goes with the filled band.
        UGraphics::GetSystemColor(selected && active ? kColorRoleSelectionText : kColorRoleButtonText, c);
        UGraphics::SetColor(&context, c);
        UGraphics::DrawTextLine(&context, {r.left + 6, r.top + 5, r.right - 1, r.top + 15}, row.text.data(),
                                Uint32(row.text.size()), 0, kAlignLeft | kAlignCenterV);
    }
    SProgressInfo bar;
    bar.value = row.value;
    bar.maximum = row.maximum;
    UAppearance::DrawProgressBar(&context, {r.left + 5, r.top + 19, r.right - 5, r.top + 32}, bar);
}
