// One account as the administrator window keeps it: a flat 734-byte block,
// big-endian, compared and copied whole, so every text's room is cleared
// before it is written and two records are equal only byte for byte.
//
//   0 version   4 access (8)   528 name length, 530 name (64)
//   664 login length, 666 login (32, plain)
//   700 password length, 702 password (32, complemented; or the marker)
#pragma once

#include "framework/base/UTypes.h"

struct SMyAccountRecord {
    static constexpr Uint32 kSize = 734;
    static constexpr Uint32 kVersionOffset = 0, kAccessOffset = 4;
    static constexpr Uint32 kNameLengthOffset = 528, kNameOffset = 530, kNameRoom = 64;
    static constexpr Uint32 kLoginLengthOffset = 664, kLoginOffset = 666, kLoginRoom = 32;
    static constexpr Uint32 kPasswordLengthOffset = 700, kPasswordOffset = 702, kPasswordRoom = 32;

    Uint8 bytes[kSize] = {};

    bool operator==(const SMyAccountRecord& other) const;

    Uint16 GetVersion() const { return Word(kVersionOffset); }
    void SetVersion(Uint16 v) { SetWord(kVersionOffset, v); }
    Uint8* Access() { return bytes + kAccessOffset; }
    const Uint8* Access() const { return bytes + kAccessOffset; }

    // Length and bytes of each text; a stored length above the room reads as the room.
    Uint32 NameLength() const { return Length(kNameLengthOffset, kNameRoom); }
    const Uint8* Name() const { return bytes + kNameOffset; }
    Uint32 LoginLength() const { return Length(kLoginLengthOffset, kLoginRoom); }
    const Uint8* Login() const { return bytes + kLoginOffset; }
    Uint32 PasswordLength() const { return Length(kPasswordLengthOffset, kPasswordRoom); }
    const Uint8* Password() const { return bytes + kPasswordOffset; }

    // Clear the room, then write at most its size.
    void SetName(const void* text, Uint32 length) { SetText(kNameLengthOffset, kNameOffset, kNameRoom, text, length); }
    void SetLogin(const void* text, Uint32 length)
    {
        SetText(kLoginLengthOffset, kLoginOffset, kLoginRoom, text, length);
    }
    // Stored as given: the caller complements a typed password.
    void SetPasswordBytes(const void* bytes, Uint32 length)
    {
        SetText(kPasswordLengthOffset, kPasswordOffset, kPasswordRoom, bytes, length);
    }
    // A typed password, every byte complemented for the wire.
    void SetTypedPassword(const void* text, Uint32 length);
    // The password the server keeps: one byte 0x00.
    void SetPasswordUnchanged();
    bool IsPasswordUnchanged() const { return PasswordLength() == 1 && bytes[kPasswordOffset] == 0; }

private:
    Uint16 Word(Uint32 at) const { return Uint16((bytes[at] << 8) | bytes[at + 1]); }
    void SetWord(Uint32 at, Uint16 v)
    {
        bytes[at] = Uint8(v >> 8);
        bytes[at + 1] = Uint8(v);
    }
    Uint32 Length(Uint32 at, Uint32 room) const
    {
        const Uint32 n = Word(at);
        return n > room ? room : n;
    }
    void SetText(Uint32 lengthAt, Uint32 at, Uint32 room, const void* text, Uint32 length);
};
