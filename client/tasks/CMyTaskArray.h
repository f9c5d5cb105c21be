// The application's running tasks in creation order (1-based, as the Tasks
// window shows them), with what the idle step needs to stay cheap when
// thousands wait: whether a task is listed is one look-up, and the step
// walks only the tasks that are not waiting, still in creation order.
//
// A waiting task is one that has nothing to do until something it waits for
// wakes it (a transaction task until its reply is whole or its time is up).
// The array never owns or deletes a task.
#pragma once

#include "framework/base/UTypes.h"

#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

class CMyTask;

class CMyTaskArray {
public:
    Uint32 GetCount() const { return Uint32(mItems.size()); }
    // Out of range gives null.
    CMyTask* GetItem(Uint32 index) const
    {
        return (index >= 1 && index <= mItems.size()) ? mItems[index - 1] : nullptr;
    }
    // Its position, or 0.
    Uint32 GetItemIndex(const CMyTask* task) const;
    bool Contains(const CMyTask* task) const { return mEntries.count(const_cast<CMyTask*>(task)) != 0; }

    // Appends a task not yet listed (awake); a null task fails with 1/2.
    void AddItem(CMyTask* task);
    // Its former position, or 0.
    Uint32 RemoveItem(CMyTask* task);
    CMyTask* RemoveItemAt(Uint32 index);
    // Takes out, in one walk, every task the predicate picks, keeping the
    // others' order; the tasks taken, in order.
    template <typename Pick>
    std::vector<CMyTask*> Detach(Pick pick)
    {
        std::vector<CMyTask*> taken;
        std::deque<CMyTask*> kept;
        for (CMyTask* task : mItems) {
            if (pick(task))
                taken.push_back(task);
            else
                kept.push_back(task);
        }
        mItems.swap(kept);
        for (CMyTask* task : taken)
            Forget(task);
        return taken;
    }

    // A waiting task is passed over by NextAwake until it is woken; its
    // stage is taken to stay as it was while it waits. A finished task
    // waits for good. Unlisted tasks are ignored.
    void SetWaiting(CMyTask* task, bool waiting);
    bool IsWaiting(const CMyTask* task) const;
    // The first awake task created after the one the cursor names, or null;
    // the cursor moves to it. Start with 0. Tasks added or woken during a
    // walk are met when they come after the cursor.
    CMyTask* NextAwake(Uint64& cursor) const;
    // Waiting tasks that were queued (stage 0) when they began to wait.
    Uint32 CountWaitingQueued() const { return mWaitingQueued; }

private:
    struct SEntry {
        Uint64 order;
        bool waiting;
        bool queued; // counted in mWaitingQueued
    };
    void Forget(CMyTask* task);

    // A deque: a reset or a quit deletes its tasks from the front one by
    // one, and each takes its own out.
    std::deque<CMyTask*> mItems;
    std::unordered_map<CMyTask*, SEntry> mEntries;
    std::map<Uint64, CMyTask*> mAwake;
    Uint64 mNextOrder = 1;
    Uint32 mWaitingQueued = 0;
};
