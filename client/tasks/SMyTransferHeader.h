// The 16 bytes that open every transfer connection of the client, written
// field by field, big-endian:
//   "MRXF", u32 reference number, u32 data size (what the client sends after
//   the header: the flattened size of an upload, else 0), u16 kind, u16 0.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/net/UTransport.h"

enum : Uint16 {
    kTransferKindFile = 0,   // file download, preview, file upload
    kTransferKindFolder = 1, // folder download or upload
    kTransferKindBanner = 2,
};

enum : Uint32 {
    kTransferPortOffset = 1,
    kTunnelTransferPortOffset = 3,
    kKeepAliveInterval = 180000, // the queued download's one-byte keep-alive, ms
};

struct SMyTransferHeader {
    static constexpr Uint32 kSize = 16;
    static constexpr Uint32 kMagic = FourCC("MRXF");

    Uint32 refNum = 0;
    Uint32 dataSize = 0;
    Uint16 kind = kTransferKindFile;

    // Writes the 16 bytes at out.
    void Write(Uint8* out) const;
    // Sends the header followed by `extra` (a folder download's first
    // action word) in one write.
    void Send(TTransport transport, const void* extra = nullptr, Uint32 extraSize = 0) const;
};
