/*
 * Holds a whole file as one growable byte vector; changes stay in memory until Commit passes the
 * bytes to a CMyAtomicFile.
 */
#include "client/app/CMyNewsReadHistoryImage.h"

#include "client/app/CMyAtomicFile.h"
#include "framework/base/UError.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr Uint64 kMaxSize = 0xFFFFFFFFull;
// a write of at most this many bytes at once, as the system takes it whole
constexpr Uint64 kWritePiece = 64u << 20;

} // namespace

void CMyNewsReadHistoryImage::Read(Uint64 position, void* buffer, Uint32 count) const
{
    // Subtracting only after the first test keeps the check from wrapping. In a 12-byte image,
    // position 10 with count 5 fails because 5 is more than the 2 bytes left.
    if (position > mBytes.size() || count > mBytes.size() - position)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    if (count)
        std::memcpy(buffer, mBytes.data() + position, count);
}

void CMyNewsReadHistoryImage::Write(Uint64 position, const void* data, Uint32 count)
{
    Uint8* at = Span(position, count);
    if (count)
        std::memcpy(at, data, count);
}

Uint8* CMyNewsReadHistoryImage::Span(Uint64 position, Uint32 count)
{
    if (position + count > kMaxSize)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    // Only growth resizes; a span within the present bytes keeps their contents.
    if (position + count > mBytes.size()) {
        try {
            mBytes.resize(position + count, 0);
        } catch (const std::bad_alloc&) {
            Fail(kErrorClassMemory, kErrorOutOfMemory);
        }
    }
    return mBytes.data() + position;
}

void CMyNewsReadHistoryImage::Reserve(Uint64 size)
{
    try {
        mBytes.reserve(std::min(size, kMaxSize));
    } catch (const std::bad_alloc&) {
        // the image grows as it is written instead
    }
}

void CMyNewsReadHistoryImage::Commit(const SFileRef* file, unsigned mode) const
{
    CMyAtomicFile copy(file, mode);
    // Span caps the size below 4 GiB, so the 32-bit offset loses nothing. An image of 150 MiB goes
    // out as 64, 64 and 22 MiB.
    for (Uint64 done = 0; done < mBytes.size();) {
        const Uint32 piece = Uint32(std::min<Uint64>(kWritePiece, mBytes.size() - done));
        copy.Write(Uint32(done), mBytes.data() + done, piece);
        done += piece;
    }
    copy.Commit();
}
