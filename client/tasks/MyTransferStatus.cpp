/*
 * Works out the rate and the time left and sets the task's row when a shown value has changed;
 * until there is a rate, just the bar moves.
 */
#include "client/tasks/MyTransferStatus.h"

#include "client/app/CMyApplication.h"
#include "framework/base/UText.h"

void MyTransferStatus::Show(CMyTask* task, Uint64 done, Uint32 shown, Uint32 total, Uint32 elapsed, CPstr name,
                            const char* format, Uint32 extra1, Uint32 extra2, SShown last)
{
    // done > elapsed makes the rate at least 1, so the division by it cannot be by zero. 10000 of
    // 60000 bytes with elapsed 4 give a rate of 2500 and 20 left.
    if (elapsed != 0 && done > elapsed && done > 1024) {
        Uint64 rate64 = done / elapsed;
        Uint32 rate = rate64 > 0xFFFFFFFFull ? 0xFFFFFFFFu : Uint32(rate64);
        // more moved than announced (skipped items, a folder's headers): nothing is left
        Uint32 left = done >= total ? 0 : Uint32((total - done) / rate);
        if (shown == last.amount && rate == last.rate && left == last.left)
            return;
        Uint8 status[256];
        gApp->FormatTransferStatus(shown, total, rate, left, status);
        Uint8 row[256];
        UText::FormatPString(row, sizeof row, format, name, status, extra1, extra2);
        gApp->SetTaskProgress(task, shown, total, row);
        // last is a copy, but its members are references: these writes reach the caller's values.
        last.amount = shown;
        last.rate = rate;
        last.left = left;
    } else if (done != 0) {
        gApp->SetTaskProgress(task, shown, total, nullptr);
    }
}
