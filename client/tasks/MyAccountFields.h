// The account requests' fields: logins and passwords travel with every byte
// complemented.
#pragma once

#include "framework/base/UTypes.h"

class UFieldData;

namespace MyAccountFields {

// Appends text with each byte inverted; nothing for an empty text.
void AddInverted(UFieldData* fields, Uint16 id, CPstr text);
// The fields of a new or changed account: 105 login, 106 password, 102 name,
// 110 access. keepZeroPassword: a password of the single byte 0 (not
// retyped) goes as it is.
void AddAccount(UFieldData* fields, CPstr name, CPstr login, CPstr password, const Uint8* access,
                bool keepZeroPassword);

} // namespace MyAccountFields
