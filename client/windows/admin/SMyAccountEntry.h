// The fields of an account block without its reserved bytes, as a tree row
// keeps them twice (edited and saved) for every account of a server:
//
//   0 version   4 access (8)   12 name length, 14 name (64)
//   78 login length, 80 login (32, plain)
//   112 password length, 114 password (32, complemented; or the marker)
#pragma once

#include "client/windows/admin/SMyAccountRecord.h"

struct SMyAccountEntry : TMyAccountBytes<146, 12, 78, 112> {
    SMyAccountEntry() = default;
    explicit SMyAccountEntry(const SMyAccountRecord& block) { CopyFieldsFrom(block); }
    SMyAccountRecord Block() const
    {
        SMyAccountRecord block;
        block.CopyFieldsFrom(*this);
        return block;
    }
};
