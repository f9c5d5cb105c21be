// The tracker's reply as a stream of bytes in: the 6-byte header ("MRRK",
// version 1), then blocks {u16 type, u16 size, size bytes}. A block of type
// 1 lists servers: u16 total, 2 bytes not read, records handed whole to the
// sink. No socket: the listing task receives straight into Space(), tests
// and the fuzzer Feed() bytes in pieces.
#pragma once

#include "framework/base/UTypes.h"

#include <vector>

class CMyTrackerSink {
public:
    virtual ~CMyTrackerSink() = default;
    // The records of one listing block; the number of servers they held.
    virtual Uint32 AddServers(const void* entries, Int32 length) = 0;
};

class CMyTrackerReader {
public:
    enum : Uint16 { kReplyHeader = 3, kBlockHeader = 4, kBlockData = 5 };
    // What one Took completed.
    enum EStep { kNothing, kHeader, kBlockStart, kOtherBlock, kListBlock };
    static constexpr Uint16 kServerListBlock = 1;

    Uint16 GetState() const { return mState; }
    // Where the next bytes go, and how many the current state takes at most (> 0).
    Uint8* Space(Uint32& outMax);
    // count bytes (at most the Space() maximum) were written at Space().
    // A wrong magic fails 1/8, another version 1/7.
    EStep Took(Uint32 count, CMyTrackerSink& sink);
    // Bytes in one piece: everything through Space() and Took(); stops
    // early once the listing is complete.
    void Feed(const void* data, Uint32 count, CMyTrackerSink& sink);

    // Complete once the servers handed over reach the latest total announced.
    bool IsComplete() const { return mComplete; }
    Uint32 GetListed() const { return mListed; }
    Uint32 GetAnnounced() const { return mAnnounced; }

private:
    EStep EndBlock(CMyTrackerSink& sink);

    Uint16 mState = kReplyHeader;
    Uint8 mHead[6] = {};
    Uint32 mHeadCount = 0;
    Uint16 mBlockType = 0;
    Uint32 mBlockSize = 0;
    Uint32 mReceived = 0;
    std::vector<Uint8> mBlock; // reused for every block
    Uint32 mListed = 0;
    Uint32 mAnnounced = 0;
    bool mComplete = false;
};
