// The frames of the HTTP tunnel's bodies, and the end of the downstream reply
// header that comes before them. Integers are big-endian.
//   frame: u32 type (1 data, 2 filler, 0 end of stream), u32 payload length n, n bytes
#pragma once

#include "framework/base/UTypes.h"

enum {
    kTunnelFrameEnd = 0,
    kTunnelFrameData = 1,
    kTunnelFrameFiller = 2,
};
constexpr Uint32 kTunnelFrameHeaderSize = 8;

void WriteTunnelFrameHeader(Uint8* out, Uint32 type, Uint32 length);

// Walks frames as their bytes arrive, in pieces of any size. Data payloads go
// to the sink; fillers are passed over. A frame of another type stops it for good.
class CTunnelFrameReader {
public:
    typedef void (*TPayloadProc)(void* context, const Uint8* data, Uint32 count);

    // False once a frame of a type other than data or filler was met.
    bool Feed(const Uint8* data, Uint32 count, TPayloadProc sink, void* context);
    void Reset();

    bool IsFailed() const { return mFailed; }
    // Whole frames passed so far.
    Uint32 GetFramesDone() const { return mFramesDone; }
    // Inside a data frame's payload (the stream may not end here).
    bool IsInsideData() const { return mHeaderRead == kTunnelFrameHeaderSize && mType == kTunnelFrameData; }
    // Bytes still needed to finish the frame being read (header and payload).
    Uint32 GetBytesToFrameEnd() const;
    Uint32 GetCurrentType() const { return mType; }

private:
    Uint8 mHeader[kTunnelFrameHeaderSize] = {};
    Uint32 mHeaderRead = 0;
    Uint32 mType = 0;
    Uint32 mRemaining = 0;
    Uint32 mFramesDone = 0;
    bool mFailed = false;
};

// The offset just past the empty line that ends an HTTP reply header in
// data, or 0 when it is not there: each line must end with CR LF within 256
// bytes, and a header line must be followed by at least two more bytes.
Uint32 FindTunnelReplyHeaderEnd(const Uint8* data, Uint32 count);
