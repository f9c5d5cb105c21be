// The account list of 348 and the change list of 349, side by side: each
// field of either carries one embedded field list for one account.
#pragma once

#include "client/windows/admin/SMyAdminUserInfo.h"

class UFieldData;

namespace MyAccountList {

// Of an embedded list at most this many bytes are read.
constexpr Uint32 kMaxEmbedded = 512;

// One account from the embedded list of a reply field: name 64, login 32
// (complemented back), a non-empty password as the unchanged marker,
// access 8. Missing fields stay zero; a damaged list reads as no fields.
// The bytes are read through scratch, one list that serves every account.
void ReadAccount(UFieldData* scratch, const Uint8* data, Uint32 size, SMyAccountEntry& out);

// The embedded list that deletes the account of a saved record.
void AddDeletion(UFieldData* changes, const SMyAccountRecord& saved);
// The embedded list that creates or changes a row's account.
void AddChange(UFieldData* changes, const SMyAdminUserInfo& row);

} // namespace MyAccountList
