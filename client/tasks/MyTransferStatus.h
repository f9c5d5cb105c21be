// The row both downloads and uploads show while bytes move: the bar, and
// after the first second and 1024 bytes the rate and the time left.
#pragma once

#include "framework/base/UTypes.h"

class CMyTask;

namespace MyTransferStatus {

// What was shown last, so that an unchanged row is not set again.
struct SShown {
    Uint32& amount;
    Uint32& rate;
    Uint32& left;
};

// done: bytes moved so far (it may pass total: the time left is then 0);
// shown: what the bar and the status say of them. format takes name and the
// status text, then up to two numbers.
void Show(CMyTask* task, Uint64 done, Uint32 shown, Uint32 total, Uint32 elapsed, CPstr name, const char* format,
          Uint32 extra1, Uint32 extra2, SShown last);

} // namespace MyTransferStatus
