// "Build Data" in "Data": the default trackers, a build name and a server to
// offer a connection to at start-up. Big-endian:
//
//   0 "mrag"   4 u16 version 1   16 flag   17 auto-connect flag
//   20 u32 value   24 build name[64]   88 auto-connect name[64]
//   152 auto-connect address[64]       216 u32 count (1..255 read)
//   220 count x {name[64], address[64]}   (texts: length byte, at most 63)
//
// Trackers are kept in file order as 128-byte blocks of that form.
#pragma once

#include "framework/base/CPtrList.h"
#include "framework/base/UTypes.h"

class CMyBuildData {
public:
    static constexpr Uint32 kHeaderSize = 216;
    static constexpr Uint32 kEntrySize = 128;
    static constexpr Uint32 kMaxEntries = 255;
    static constexpr Uint32 kMaxText = 63;
    static constexpr Uint32 kMaxFileSize = kHeaderSize + 4 + kMaxEntries * kEntrySize;
    static const char* const kFileName;

    CMyBuildData() = default;
    virtual ~CMyBuildData();
    CMyBuildData(const CMyBuildData&) = delete;
    CMyBuildData& operator=(const CMyBuildData&) = delete;

    // Start-up: reads the file (moving an older one from the program folder
    // into "Data"); an unusable file gives the five built-in trackers.
    // Never throws for file problems; true when the file was read.
    bool Read();
    // The same over bytes as read from the file. A short header, another
    // magic or version fail with 1/1, a text longer than its room with 1/9;
    // nothing is changed then.
    void Decode(const Uint8* data, Uint32 size);
    void AddBuiltInTrackers();
    void ClearTrackers();

    bool WasRead() const { return mWasRead; }
    Uint8 GetFlag() const { return mFlag; }
    bool IsAutoConnect() const { return mAutoConnect != 0; }
    Uint32 GetValue() const { return mValue; }
    CPstr GetBuildName() const { return mBuildName; }
    CPstr GetAutoConnectName() const { return mAutoConnectName; }
    CPstr GetAutoConnectAddress() const { return mAutoConnectAddress; }
    // Start-up offers the connection when this holds.
    bool ShouldAutoConnect() const { return mWasRead && mAutoConnect && mAutoConnectAddress[0]; }

    Uint32 GetTrackerCount() const { return mTrackers.GetCount(); }
    // 1-based; false out of range. Out strings hold at least 64 bytes.
    bool GetTracker(Uint32 index, Pstr outName, Pstr outAddress) const;
    // Hands every block to out (which then owns them), in order.
    void TakeTrackers(CPtrList& out);
    // The 128-byte blocks themselves (owned by this object).
    const CPtrList& GetTrackers() const { return mTrackers; }

    // The file's bytes for these fields and trackers (tests and tools).
    static void Encode(Uint8 flag, Uint8 autoConnect, Uint32 value, CPstr buildName, CPstr autoName,
                       CPstr autoAddress, const CPtrList& trackers, Uint8* out, Uint32& outSize);
    // A 128-byte block from two texts (each cut at 63).
    static Uint8* NewTrackerBlock(CPstr name, CPstr address);

private:
    bool mWasRead = false;
    Uint8 mFlag = 0;
    Uint8 mAutoConnect = 0;
    Uint32 mValue = 0;
    Uint8 mBuildName[64] = {0};
    Uint8 mAutoConnectName[64] = {0};
    Uint8 mAutoConnectAddress[64] = {0};
    CPtrList mTrackers;
};
