// One account as a block of 734 bytes, big-endian:
//
//   0 version   4 access (8)   528 name length, 530 name (64)
//   664 login length, 666 login (32, plain)
//   700 password length, 702 password (32, complemented; or the marker)
//
// The deleted accounts are kept in this form; a tree row keeps the same
// fields in the smaller SMyAccountEntry.
#pragma once

#include "client/windows/admin/TMyAccountBytes.h"

struct SMyAccountRecord : TMyAccountBytes<734, 528, 664, 700> {
};
