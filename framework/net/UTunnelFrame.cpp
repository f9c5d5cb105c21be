#include "framework/net/UTunnelFrame.h"

#include <cstring>

void WriteTunnelFrameHeader(Uint8* out, Uint32 type, Uint32 length)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = Uint8(type >> (24 - 8 * i));
        out[4 + i] = Uint8(length >> (24 - 8 * i));
    }
}

void CTunnelFrameReader::Reset()
{
    *this = CTunnelFrameReader();
}

Uint32 CTunnelFrameReader::GetBytesToFrameEnd() const
{
    if (mHeaderRead < kTunnelFrameHeaderSize)
        return kTunnelFrameHeaderSize - mHeaderRead;
    return mRemaining;
}

bool CTunnelFrameReader::Feed(const Uint8* data, Uint32 count, TPayloadProc sink, void* context)
{
    while (!mFailed && count) {
        if (mHeaderRead < kTunnelFrameHeaderSize) {
            Uint32 n = kTunnelFrameHeaderSize - mHeaderRead;
            if (n > count)
                n = count;
            std::memcpy(mHeader + mHeaderRead, data, n);
            mHeaderRead += n;
            data += n;
            count -= n;
            if (mHeaderRead < kTunnelFrameHeaderSize)
                break;
            mType = (Uint32(mHeader[0]) << 24) | (Uint32(mHeader[1]) << 16) | (Uint32(mHeader[2]) << 8) | mHeader[3];
            mRemaining = (Uint32(mHeader[4]) << 24) | (Uint32(mHeader[5]) << 16) | (Uint32(mHeader[6]) << 8) | mHeader[7];
            if (mType != kTunnelFrameData && mType != kTunnelFrameFiller) {
                mFailed = true;
                break;
            }
        }
        Uint32 n = mRemaining < count ? mRemaining : count;
        if (n && mType == kTunnelFrameData && sink)
            sink(context, data, n);
        data += n;
        count -= n;
        mRemaining -= n;
        if (mRemaining == 0) {
            mHeaderRead = 0;
            ++mFramesDone;
        }
    }
    return !mFailed;
}

Uint32 FindTunnelReplyHeaderEnd(const Uint8* data, Uint32 count)
{
    Uint32 pos = 0;
    for (;;) {
        Uint32 limit = count - pos < 256 ? count : pos + 256;
        Uint32 crlf = pos;
        while (crlf + 1 < limit && !(data[crlf] == '\r' && data[crlf + 1] == '\n'))
            ++crlf;
        if (crlf + 1 >= limit)
            return 0;
        if (crlf == pos)
            return pos + 2; // the empty line
        pos = crlf + 2;
        if (count - pos < 2)
            return 0;
    }
}
