// An account's fields in one flat big-endian block: version, access, then
// the name, login and password, each a u16 length before its room. The
// account block and the smaller record a tree row keeps differ only in
// where the texts lie. Copied and compared whole, so every text's room is
// cleared before it is written and two blocks are equal only byte for byte.
#pragma once

#include "framework/base/UTypes.h"

#include <cstring>

template <Uint32 Size, Uint32 NameLengthAt, Uint32 LoginLengthAt, Uint32 PasswordLengthAt>
struct TMyAccountBytes {
    static constexpr Uint32 kSize = Size;
    static constexpr Uint32 kVersionOffset = 0, kAccessOffset = 4, kAccessSize = 8;
    static constexpr Uint32 kNameLengthOffset = NameLengthAt, kNameOffset = NameLengthAt + 2, kNameRoom = 64;
    static constexpr Uint32 kLoginLengthOffset = LoginLengthAt, kLoginOffset = LoginLengthAt + 2, kLoginRoom = 32;
    static constexpr Uint32 kPasswordLengthOffset = PasswordLengthAt, kPasswordOffset = PasswordLengthAt + 2,
                            kPasswordRoom = 32;
    static_assert(kAccessOffset + kAccessSize <= kNameLengthOffset && kNameOffset + kNameRoom <= kLoginLengthOffset && kLoginOffset + kLoginRoom <= kPasswordLengthOffset
                  && kPasswordOffset + kPasswordRoom <= kSize);

    Uint8 bytes[kSize] = {};

    bool operator==(const TMyAccountBytes& other) const { return std::memcmp(bytes, other.bytes, kSize) == 0; }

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
    void SetPasswordBytes(const void* data, Uint32 length)
    {
        SetText(kPasswordLengthOffset, kPasswordOffset, kPasswordRoom, data, length);
    }
    // A typed password, every byte complemented for the wire.
    void SetTypedPassword(const void* text, Uint32 length)
    {
        Uint8 complemented[kPasswordRoom];
        if (!text)
            length = 0;
        if (length > kPasswordRoom)
            length = kPasswordRoom;
        for (Uint32 i = 0; i < length; i++)
            complemented[i] = Uint8(~static_cast<const Uint8*>(text)[i]);
        SetPasswordBytes(complemented, length);
    }
    // The password the server keeps: one byte 0x00.
    void SetPasswordUnchanged()
    {
        const Uint8 marker = 0;
        SetPasswordBytes(&marker, 1);
    }
    bool IsPasswordUnchanged() const { return PasswordLength() == 1 && bytes[kPasswordOffset] == 0; }

    // Every field of another layout, each text's room written whole; the
    // bytes between the fields stay as they are.
    template <class Other>
    void CopyFieldsFrom(const Other& other)
    {
        static_assert(Other::kNameRoom == kNameRoom && Other::kLoginRoom == kLoginRoom
                      && Other::kPasswordRoom == kPasswordRoom);
        std::memcpy(bytes, other.bytes, kAccessOffset + kAccessSize);
        std::memcpy(bytes + kNameLengthOffset, other.bytes + Other::kNameLengthOffset, 2 + kNameRoom);
        std::memcpy(bytes + kLoginLengthOffset, other.bytes + Other::kLoginLengthOffset, 2 + kLoginRoom);
        std::memcpy(bytes + kPasswordLengthOffset, other.bytes + Other::kPasswordLengthOffset, 2 + kPasswordRoom);
    }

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
    void SetText(Uint32 lengthAt, Uint32 at, Uint32 room, const void* text, Uint32 length)
    {
        std::memset(bytes + at, 0, room);
        if (!text)
            length = 0;
        if (length > room)
            length = room;
        if (length)
            std::memcpy(bytes + at, text, length);
        SetWord(lengthAt, Uint16(length));
    }
};
