// Bookmark files (".mbm"): one server with an optional login and password,
// exactly 460 bytes, big-endian:
//
//   0 "MRsc"   4 u16 version 1   6 zero[128]
//   134 u16 login length (0..32)      136 login[32]
//   168 u16 password length (0..32)   170 password[32]
//   202 u16 address length (0..255)   204 address[256]
//
// The password is kept as typed, so the file is readable by its owner only.
#pragma once

#include "framework/base/SFileRef.h"
#include "framework/base/UTypes.h"

class CMyBookmarkFile {
public:
    static constexpr Uint32 kSize = 460;
    static constexpr Uint32 kMaxLogin = 32;
    static constexpr Uint32 kMaxAddress = 255;
    static constexpr unsigned kMode = 0600;

    static void Encode(CPstr address, CPstr login, CPstr password, Uint8* out);
    // Bytes as read from a file: fewer than 6 or a damaged length fail with
    // 1/9, another magic with 1/8; a version other than 1 gives false and
    // fills nothing. Each out string may be null.
    static bool Decode(const Uint8* data, Uint32 size, Pstr outAddress, Pstr outLogin, Pstr outPassword);

    // Replaces the file whole (a failure leaves the old file as it was).
    static void Write(const SFileRef* ref, CPstr address, CPstr login, CPstr password);
    // False for a null reference or another version; errors as Decode.
    static bool Read(SFileRef* ref, Pstr outAddress, Pstr outLogin, Pstr outPassword);
};
