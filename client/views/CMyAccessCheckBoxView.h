// The check box of one access right in the account editor: a check box that
// knows the number n of its right, bit n of byte n / 8 (mask 0x80 >> n % 8)
// of an 8-byte access set.
#pragma once

#include "framework/views/CCheckBoxView.h"

class CMyAccessCheckBoxView : public CCheckBoxView {
public:
    CMyAccessCheckBoxView(CViewHandler* owner, const SRect& bounds) : CCheckBoxView(owner, bounds) {}

    Uint32 accessBit = 0; // 0 to 40, written by the owner after construction

    // The mark from the right's bit of the set, and the bit from the mark.
    void ReadAccess(const Uint8 access[8]);
    void WriteAccess(Uint8 access[8]) const;
};
