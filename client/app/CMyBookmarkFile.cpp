/*
 * Converts one bookmark between Pascal strings and a fixed 460-byte record, and moves that record
 * to and from disk. Write encodes into a local buffer and replaces the file through CMyAtomicFile;
 * Read fetches at most one record and leaves the judging to Decode.
 */
#include "client/app/CMyBookmarkFile.h"

#include "client/app/CMyAtomicFile.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"

namespace {

enum : Uint32 {
    kOffVersion = 4,
    kOffLogin = 134,
    kOffPassword = 168,
    kOffAddress = 202,
};

// Writes a two-byte length and the text, cut at room: a 40-byte login is stored as 00 20 and its
// first 32 bytes. Null gives length 0. The rest of the field is not touched, so Encode clears the
// record first.
void PutText(Uint8* p, CPstr text, Uint32 room)
{
    Uint32 n = !text ? 0 : text[0] > room ? room : text[0];
    p[0] = Uint8(n >> 8);
    p[1] = Uint8(n);
    if (n)
        UMemory::Copy(p + 2, text + 1, n);
}

Uint16 GetLength(const Uint8* p, Uint32 room)
{
    Uint16 n = Uint16(p[0] << 8 | p[1]);
    if (n > room)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    return n;
}

// n must have passed GetLength; out needs n + 1 bytes.
void GetText(const Uint8* p, Uint16 n, Pstr out)
{
    if (!out)
        return;
    out[0] = Uint8(n);
    UMemory::Copy(out + 1, p + 2, n);
}

} // namespace

void CMyBookmarkFile::Encode(CPstr address, CPstr login, CPstr password, Uint8* out)
{
    UMemory::Clear(out, kSize);
    UMemory::Copy(out, "MRsc", 4);
    out[kOffVersion + 1] = 1;
    PutText(out + kOffAddress, address, kMaxAddress);
    PutText(out + kOffLogin, login, kMaxLogin);
    PutText(out + kOffPassword, password, kMaxLogin);
}

bool CMyBookmarkFile::Decode(const Uint8* data, Uint32 size, Pstr outAddress, Pstr outLogin, Pstr outPassword)
{
    if (!data || size < 6)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    if (!UMemory::Equal(data, "MRsc", 4))
        Fail(kErrorClassGeneral, kErrorBadFormat);
    // Tested before the full size, so another version of any length from 6 bytes up gives false
    // and not an error.
    if (data[kOffVersion] != 0 || data[kOffVersion + 1] != 1)
        return false;
    if (size < kSize)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    // every length is checked before anything is handed out
    Uint16 address = GetLength(data + kOffAddress, kMaxAddress);
    Uint16 login = GetLength(data + kOffLogin, kMaxLogin);
    Uint16 password = GetLength(data + kOffPassword, kMaxLogin);
    GetText(data + kOffAddress, address, outAddress);
    GetText(data + kOffLogin, login, outLogin);
    GetText(data + kOffPassword, password, outPassword);
    return true;
}

void CMyBookmarkFile::Write(const SFileRef* ref, CPstr address, CPstr login, CPstr password)
{
    FailNil(ref);
    Uint8 bytes[kSize];
    Encode(address, login, password, bytes);
    CMyAtomicFile file(ref, kMode);
    file.Write(0, bytes, kSize);
    file.Commit();
    UMemory::Clear(bytes, kSize);
}

bool CMyBookmarkFile::Read(SFileRef* ref, Pstr outAddress, Pstr outLogin, Pstr outPassword)
{
    if (!ref)
        return false;
    Uint8 bytes[kSize];
    Uint32 got;
    UFileSys::OpenExisting(ref, kPerm_Read | kPerm_OthersRead);
    {
        StFileCloser closer(ref);
        // A short file shows up as a small count, which Decode rejects.
        got = UFileSys::Read(ref, 0, bytes, kSize);
    }
    bool ok = Decode(bytes, got, outAddress, outLogin, outPassword);
    UMemory::Clear(bytes, kSize);
    return ok;
}
