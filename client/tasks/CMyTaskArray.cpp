/*
 * Keeps the tasks in three containers that must agree: mItems holds positions, mEntries finds a
 * task's state by pointer, and mAwake holds the tasks that are not waiting, keyed by creation
 * order. SetWaiting moves a task in and out of mAwake, which NextAwake walks.
 */
#include "client/tasks/CMyTaskArray.h"

#include "client/tasks/CMyTask.h"
#include "framework/base/UError.h"

#include <algorithm>

Uint32 CMyTaskArray::GetItemIndex(const CMyTask* task) const
{
    // The look-up spares an unlisted task the linear search.
    if (!Contains(task))
        return 0;
    return Uint32(std::find(mItems.begin(), mItems.end(), task) - mItems.begin()) + 1;
}

void CMyTaskArray::AddItem(CMyTask* task)
{
    FailNil(task);
    if (Contains(task))
        return;
    mItems.push_back(task);
    try {
        const Uint64 order = mNextOrder++;
        mEntries.emplace(task, SEntry{order, false, false});
        mAwake.emplace(order, task);
    } catch (...) {
        // mAwake is filled last, so a failure leaves nothing there to undo. Erasing a key that was
        // never added does nothing, and a used-up order number is merely skipped.
        mEntries.erase(task);
        mItems.pop_back();
        throw;
    }
}

Uint32 CMyTaskArray::RemoveItem(CMyTask* task)
{
    const Uint32 index = GetItemIndex(task);
    if (index)
        RemoveItemAt(index);
    return index;
}

CMyTask* CMyTaskArray::RemoveItemAt(Uint32 index)
{
    CMyTask* task = GetItem(index);
    if (!task)
        return nullptr;
    mItems.erase(mItems.begin() + (index - 1));
    Forget(task);
    return task;
}

void CMyTaskArray::Forget(CMyTask* task)
{
    auto it = mEntries.find(task);
    if (it == mEntries.end())
        return;
    if (it->second.queued)
        --mWaitingQueued;
    // Needs the order number, so it comes before the entry is erased; for a waiting task there is
    // nothing to erase.
    mAwake.erase(it->second.order);
    mEntries.erase(it);
}

void CMyTaskArray::SetWaiting(CMyTask* task, bool waiting)
{
    auto it = mEntries.find(task);
    if (it == mEntries.end())
        return;
    SEntry& e = it->second;
    // A finished task never wakes and is never counted as queued.
    const bool awake = !waiting && !task->IsFinished();
    const bool queued = !awake && !task->IsFinished() && task->stage == 0;
    if (awake && e.waiting)
        mAwake.emplace(e.order, task);
    else if (!awake && !e.waiting)
        mAwake.erase(e.order);
    // Takes out the task's old share and adds the new one, so a repeated call does not count it
    // twice: 5 - 1 + 1 stays 5.
    mWaitingQueued = mWaitingQueued - e.queued + queued;
    e.waiting = !awake;
    e.queued = queued;
}

bool CMyTaskArray::IsWaiting(const CMyTask* task) const
{
    auto it = mEntries.find(const_cast<CMyTask*>(task));
    return it != mEntries.end() && it->second.waiting;
}

CMyTask* CMyTaskArray::NextAwake(Uint64& cursor) const
{
    // Looks for the first key above the cursor, which works even if the cursor's own task has
    // since been removed. Order numbers start at 1, so a cursor of 0 comes before them all.
    auto it = mAwake.upper_bound(cursor);
    if (it == mAwake.end())
        return nullptr;
    cursor = it->first;
    return it->second;
}
