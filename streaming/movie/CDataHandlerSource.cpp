/*
 * Serves a movie's bytes by sending selector calls to a data handler component. Open picks the
 * handler and leaves it open for reading, and the destructor undoes both steps. ReadAt fits each
 * request to what the handler reports as total and available, then lets the handler fill the
 * buffer. Cancel sets a flag that ReadAt checks before and after its waiting call, which tells a
 * cancelled read from a download that ended.
 */
#include "streaming/movie/CDataHandlerSource.h"

#include "streaming/datahandler/DataRefText.h"
#include "streaming/datahandler/UQuickTime.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t FourCC(const char (&c)[5])
{
    return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
           std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

// Past the bytes there, a read asks for one chunk and waits for it.
constexpr std::size_t kChunk = 32 * 1024;

Orvix::ComponentResult Call(Orvix::ComponentInstance instance, std::int16_t what, const Orvix::SDataRefHandle* ref,
                            std::int32_t* outLong = nullptr)
{
    Orvix::SComponentCall call;
    call.what = what;
    call.dataRef = ref;
    call.outLong = outLong;
    return Orvix::CallComponent(instance, call);
}

std::vector<std::uint8_t> TempNameOf(const Orvix::SDataRefHandle& dataRef)
{
    // The reference is text closed by a zero; bytes from the first zero on are ignored, and
    // without a zero the whole array is taken.
    std::string text(dataRef.bytes.begin(), std::find(dataRef.bytes.begin(), dataRef.bytes.end(), 0));
    Orvix::SDataRef ref;
    if (!Orvix::ParseDataRef(text, ref) || ref.tempFile.empty() || ref.tempFile.size() > 255)
        return {};
    // sized once: growing a one-byte vector by insert drew a false overread
    // warning from the optimiser across modules
    std::vector<std::uint8_t> name(ref.tempFile.size() + 1);
    // The first byte holds the length, which is why names over 255 bytes were turned away above:
    // "ab" becomes 2, 'a', 'b'.
    name[0] = std::uint8_t(ref.tempFile.size());
    std::copy(ref.tempFile.begin(), ref.tempFile.end(), name.begin() + 1);
    return name;
}

} // namespace

std::unique_ptr<CDataHandlerSource> CDataHandlerSource::Open(const Orvix::SDataRefHandle& dataRef,
                                                            Orvix::ComponentResult& outResult)
{
    Orvix::SComponentDescription wanted;
    wanted.type = FourCC("dhlr");
    wanted.subType = FourCC("url ");
    // This result stands when no handler can be opened or none accepts the reference.
    outResult = Orvix::kOpenErr;
    for (Orvix::Component c = Orvix::FindNextComponent(0, wanted); c; c = Orvix::FindNextComponent(c, wanted)) {
        Orvix::ComponentInstance instance = Orvix::OpenComponent(c);
        if (!instance)
            continue;
        std::int32_t can = 0;
        if (Call(instance, Orvix::kDataHCanUseDataRefSelect, &dataRef, &can) != Orvix::kNoErr || can == 0) {
            Orvix::CloseComponent(instance);
            continue;
        }
        outResult = Call(instance, Orvix::kDataHSetDataRefSelect, &dataRef);
        if (outResult == Orvix::kNoErr)
            outResult = Call(instance, Orvix::kDataHOpenForReadSelect, nullptr);
        // The search ends at the first handler that accepts the reference. If it then fails to set
        // or open it, its error is returned and no later handler is tried.
        if (outResult != Orvix::kNoErr) {
            Orvix::CloseComponent(instance);
            return nullptr;
        }
        return std::unique_ptr<CDataHandlerSource>(new CDataHandlerSource(instance, TempNameOf(dataRef)));
    }
    return nullptr;
}

CDataHandlerSource::~CDataHandlerSource()
{
    // Reading is closed while the instance still exists; after CloseComponent it can take no more
    // calls.
    Call(mInstance, Orvix::kDataHCloseForReadSelect, nullptr);
    Orvix::CloseComponent(mInstance);
}

std::int64_t CDataHandlerSource::Size()
{
    std::int32_t size = 0;
    // A size of zero counts as unknown, the same as a failed call, so ReadAt does not take it for
    // the end of the file.
    if (Call(mInstance, Orvix::kDataHGetFileSizeSelect, nullptr, &size) != Orvix::kNoErr || size == 0)
        return kUnknownSize;
    // The handler's 32 bits are read as unsigned, so 0x80000000 becomes 2147483648 and not a
    // negative size.
    return std::int64_t(std::uint32_t(size));
}

std::int64_t CDataHandlerSource::Available()
{
    std::int32_t size = 0;
    if (Call(mInstance, Orvix::kDataHGetAvailableFileSizeSelect, nullptr, &size) != Orvix::kNoErr)
        return 0;
    return std::int64_t(std::uint32_t(size));
}

long CDataHandlerSource::ReadAt(std::int64_t offset, void* buffer, std::size_t size)
{
    // The call carries a 32-bit offset, so a larger one is refused here before the cast below
    // could cut it.
    if (mCancelled || offset < 0 || offset > std::int64_t(UINT32_MAX))
        return kFailed;
    std::int64_t total = Size();
    if (total != kUnknownSize && offset >= total)
        return kEnd;
    std::int64_t available = Available();
    // With 5000 bytes available, a read of 10000 at offset 1000 asks for the 4000 already there.
    // At offset 5000 nothing is there yet, so it asks for all 10000, being under kChunk, and
    // waits.
    std::size_t want = offset < available ? std::size_t(std::min<std::int64_t>(std::int64_t(size), available - offset))
                                          : std::min(size, kChunk);
    // Keeps a waiting read from asking past the end; the end check above ensures that at least one
    // byte remains.
    if (total != kUnknownSize)
        want = std::size_t(std::min<std::int64_t>(std::int64_t(want), total - offset));
    Orvix::SComponentCall call;
    call.what = Orvix::kDataHScheduleDataSelect;
    call.placement = buffer;
    call.offset = std::uint32_t(offset);
    call.size = std::uint32_t(want);
    if (Orvix::CallComponent(mInstance, call) == Orvix::kNoErr)
        return long(want);
    if (mCancelled)
        return kFailed;
    // The download ended: what it holds is the whole file when its size was
    // never said; a cut short one fails.
    std::int64_t now = Available();
    if (offset < now) {
        // The second try asks only for bytes that have arrived, so a last piece shorter than the
        // first request is still delivered.
        call.size = std::uint32_t(std::min<std::int64_t>(std::int64_t(want), now - offset));
        return Orvix::CallComponent(mInstance, call) == Orvix::kNoErr ? long(call.size) : kFailed;
    }
    total = Size();
    return total != kUnknownSize && offset >= total ? kEnd : kFailed;
}

void CDataHandlerSource::Cancel()
{
    // The flag goes up before the waiting reads are released, so a read that wakes with an error
    // finds it set and reports failure.
    mCancelled = true;
    if (!mTempName.empty())
        UQuickTime::CancelDataRefReads(mTempName.data());
}

double CDataHandlerSource::LoadedFraction()
{
    std::int64_t total = Size();
    if (total <= 0)
        return 0;
    // The two figures come from separate calls, so the quotient is capped at 1.
    return std::min(1.0, double(Available()) / double(total));
}
