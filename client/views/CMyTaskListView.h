// The list of the Tasks window: one row per running task, its description
// on one line and a progress bar below it. The application object adds,
// updates, finishes and removes the rows; the window reads the selection.
#pragma once

#include "framework/views/CListView.h"

#include <deque>
#include <unordered_map>
#include <vector>

class CMyTask;
class CMyTaskListHost;

class CMyTaskListView : public CListView {
public:
    struct SRow {
        CMyTask* task = nullptr;
        Uint32 value = 0;
        Uint32 maximum = 0; // 0 until the task reports one
        std::vector<Uint8> text;
        Uint64 serial = 0; // rows are kept in the order of these
    };

    CMyTaskListView(CViewHandler* owner, const SRect& bounds);
    ~CMyTaskListView() override;

    // The window whose buttons follow the selection; may be null.
    void SetWindow(CMyTaskListHost* window) { mWindow = window; }

    // text: a length-prefixed string; null adds no row, nor does a task
    // that has one.
    virtual void AddTask(CMyTask* task, CPstr text);
    virtual void RemoveTask(CMyTask* task);
    // Redraws the row only when something was stored; null text keeps the
    // row's text, any other text replaces it even when equal.
    virtual void SetProgress(CMyTask* task, Uint32 done, Uint32 total, CPstr text);
    // 100 of 100, unless the row is complete already.
    virtual void Finish(CMyTask* task);
    Uint32 GetRowCount() const { return Uint32(mRows.size()); }

    // The row of the task and its 1-based position; null and 0 when none.
    const SRow* FindRow(CMyTask* task, Uint32* outPosition = nullptr) const;
    CMyTask* GetSelectedTask();

    Uint32 GetItemCount() override;
    void DrawItem(Uint32 item, SGraphicsContext& context, const SRect& itemRect, const SRect& update,
                  Uint32 mode) override;
    void ItemsRemoved(Uint32 index, Uint32 count) override;
    void SetItemSelected(Uint32 item, bool selected) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    Int32 GetFullHeight() override;

private:
    SRow* Find(CMyTask* task, Uint32* outPosition);
    void UpdateButtons();

    // Thousands of rows may wait for the reap: a task finds its row's serial
    // by one look-up, then the row where the serial puts it, searching only
    // as far as rows gone from the middle may have moved it. The reap takes
    // rows off the front without moving the rest.
    std::deque<SRow> mRows;
    std::unordered_map<CMyTask*, Uint64> mByTask;
    Uint64 mNextSerial = 0;
    CMyTaskListHost* mWindow = nullptr;
};
