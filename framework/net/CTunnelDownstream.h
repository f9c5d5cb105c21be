// What the tunnel's downstream connection brings, as its bytes arrive: the
// reply header of each GET (bounded: one that does not end within the bound
// is dropped and the next bytes are searched afresh), the reply's first
// frame, which the server sends as a filler, then frames whose data payload
// is held until the owner takes it.
#pragma once

#include "framework/net/UTunnelFrame.h"

#include <vector>

class CTunnelDownstream {
public:
    static constexpr Uint32 kHeaderLimit = 7168;
    // Held payload beyond which the transport stops reading ahead.
    static constexpr Uint32 kHeldLimit = 256 * 1024;

    // A new GET went out: its reply header comes next.
    void ExpectReply();
    // Bytes read from downstream; false once a frame other than data or
    // filler ended the stream.
    bool Take(const Uint8* data, Uint32 count);

    bool IsInHeader() const { return mState == kHeader; }
    // Past the reply header and its first frame.
    bool IsOpen() const { return mState == kOpen; }
    // How many bytes the header may still take.
    Uint32 GetHeaderRoom() const { return kHeaderLimit - Uint32(mHeader.size()); }
    // A closed connection ended where the stream may end: not inside a data frame.
    bool EndsCleanly() const { return !mFrames.IsInsideData(); }

    Uint32 GetHeldSize() const { return Uint32(mHeld.size()) - mHeldRead; }
    const Uint8* GetHeld() const { return mHeld.data() + mHeldRead; }
    void DropHeld(Uint32 n);

private:
    enum EState : Uint8 { kOpen, kFirstFrame, kHeader };
    static void Keep(void* context, const Uint8* data, Uint32 count);
    bool Feed(const Uint8* data, Uint32 count);

    EState mState = kHeader;
    std::vector<Uint8> mHeader;
    CTunnelFrameReader mFrames;
    std::vector<Uint8> mHeld;
    Uint32 mHeldRead = 0;
};
