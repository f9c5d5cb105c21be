// Globally unique identifiers: random version-4 GUIDs and their network form
// (the first three fields big-endian, the last 8 bytes as they are).
#pragma once

#include "framework/base/UTypes.h"

struct SGuid {
    Uint32 data1 = 0;
    Uint16 data2 = 0;
    Uint16 data3 = 0;
    Uint8 data4[8] = {};
};

namespace UGuid {

// A new random GUID; 1/1 when the host gives no random bytes.
void New(SGuid& out);
bool Equal(const SGuid& a, const SGuid& b);
// Writes the 16-byte network form; returns 16.
Uint32 ToNetworkOrder(const SGuid& guid, Uint8* out);
void FromNetworkOrder(SGuid& out, const Uint8* bytes);

} // namespace UGuid
