/*
 * Moves each reply through header, first frame and open states, starting at ExpectReply. Take
 * collects header bytes until their end is found, then passes the remainder to the frame reader.
 * Its Keep callback appends payload to mHeld, which outlives the reply and shrinks only through
 * DropHeld.
 */
#include "framework/net/CTunnelDownstream.h"

void CTunnelDownstream::ExpectReply()
{
    mState = kHeader;
    mHeader.clear();
    mFrames.Reset();
}

bool CTunnelDownstream::Take(const Uint8* data, Uint32 count)
{
    while (count && mState == kHeader) {
        Uint32 n = count < GetHeaderRoom() ? count : GetHeaderRoom();
        mHeader.insert(mHeader.end(), data, data + n);
        data += n;
        count -= n;
        Uint32 end = FindTunnelReplyHeaderEnd(mHeader.data(), Uint32(mHeader.size()));
        if (end == 0) {
            // Emptying a full buffer restores GetHeaderRoom; with no room, n would be 0 and the
            // loop would never end.
            if (mHeader.size() >= kHeaderLimit)
                mHeader.clear();
            continue;
        }
        // A 200-byte header within 500 collected bytes leaves 300 frame bytes here.
        std::vector<Uint8> rest(mHeader.begin() + end, mHeader.end());
        mHeader.clear();
        mState = kFirstFrame;
        mFrames.Reset();
        if (!rest.empty() && !Feed(rest.data(), Uint32(rest.size())))
            return false;
    }
    return count == 0 || Feed(data, count);
}

bool CTunnelDownstream::Feed(const Uint8* data, Uint32 count)
{
    if (!mFrames.Feed(data, count, Keep, this))
        return false;
    if (mState == kFirstFrame && mFrames.GetFramesDone() > 0)
        mState = kOpen;
    return true;
}

void CTunnelDownstream::Keep(void* context, const Uint8* data, Uint32 count)
{
    auto* self = static_cast<CTunnelDownstream*>(context);
    self->mHeld.insert(self->mHeld.end(), data, data + count);
}

void CTunnelDownstream::DropHeld(Uint32 n)
{
    // n must not exceed GetHeldSize().
    mHeldRead += n;
    if (mHeldRead == mHeld.size()) {
        mHeld.clear();
        // Erasing only past kHeldLimit spares small drops from shifting the remaining bytes.
        mHeldRead = 0;
    } else if (mHeldRead > kHeldLimit) {
        mHeld.erase(mHeld.begin(), mHeld.begin() + mHeldRead);
        mHeldRead = 0;
    }
}
