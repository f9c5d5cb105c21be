/*
 * Parses the tracker's reply from pieces of any size. Space gives the place and the room for the
 * next bytes of the current unit, the caller writes there, and Took counts them and changes state
 * once the unit is whole. EndBlock passes the server records on and keeps the totals; Feed drives
 * the same two calls from a buffer.
 */
#include "client/tasks/CMyTrackerReader.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

namespace {

constexpr Uint32 kReplyHeaderSize = 6;
constexpr Uint32 kBlockHeaderSize = 4;

} // namespace

Uint8* CMyTrackerReader::Space(Uint32& outMax)
{
    switch (mState) {
    case kReplyHeader:
        outMax = kReplyHeaderSize - mHeadCount;
        return mHead + mHeadCount;
    case kBlockHeader:
        outMax = kBlockHeaderSize - mHeadCount;
        return mHead + mHeadCount;
    default:
        outMax = mBlockSize - mReceived;
        return mBlock.data() + mReceived;
    }
}

CMyTrackerReader::EStep CMyTrackerReader::Took(Uint32 count, CMyTrackerSink& sink)
{
    if (mState == kBlockData) {
        mReceived += count;
        return mReceived < mBlockSize ? kNothing : EndBlock(sink);
    }
    mHeadCount += count;
    if (mState == kReplyHeader) {
        if (mHeadCount < kReplyHeaderSize)
            return kNothing;
        // Both headers are collected in mHead, so the count starts over for the next one.
        mHeadCount = 0;
        if (!UMemory::Equal(mHead, "MRRK", 4))
            Fail(kErrorClassGeneral, kErrorBadFormat);
        if ((mHead[4] << 8 | mHead[5]) != 1)
            Fail(kErrorClassGeneral, kErrorBadVersion);
        mState = kBlockHeader;
        return kHeader;
    }
    if (mHeadCount < kBlockHeaderSize)
        return kNothing;
    mHeadCount = 0;
    // Both numbers have the high byte first: the bytes 0, 1, 1, 44 give type 1 and size 300.
    mBlockType = Uint16(mHead[0] << 8 | mHead[1]);
    mBlockSize = Uint32(mHead[2] << 8 | mHead[3]);
    mReceived = 0;
    mBlock.resize(mBlockSize);
    mState = kBlockData;
    // An empty block ends at once; waiting for its data would make Space offer 0 bytes.
    return mBlockSize == 0 ? EndBlock(sink) : kBlockStart;
}

CMyTrackerReader::EStep CMyTrackerReader::EndBlock(CMyTrackerSink& sink)
{
    mState = kBlockHeader;
    if (mBlockType != kServerListBlock)
        return kOtherBlock;
    // A block too short for its total changes nothing.
    if (mBlockSize < 2)
        return kListBlock;
    mAnnounced = Uint32(mBlock[0] << 8 | mBlock[1]);
    // The records start after 4 bytes, so a block of 20 hands 16 to the sink, and one of 4 or
    // fewer has none.
    if (mBlockSize > 4)
        mListed += sink.AddServers(mBlock.data() + 4, Int32(mBlockSize - 4));
    // An announced total of 0 is complete straight away.
    if (mListed >= mAnnounced)
        mComplete = true;
    return kListBlock;
}

void CMyTrackerReader::Feed(const void* data, Uint32 count, CMyTrackerSink& sink)
{
    const Uint8* p = static_cast<const Uint8*>(data);
    while (count > 0 && !mComplete) {
        Uint32 max = 0;
        Uint8* space = Space(max);
        // A copy never runs past the current unit: with 2 bytes of the reply header held and 10
        // offered, 4 complete it and 6 are left for the next round.
        const Uint32 n = count < max ? count : max;
        UMemory::Copy(space, p, n);
        Took(n, sink);
        p += n;
        count -= n;
    }
}
