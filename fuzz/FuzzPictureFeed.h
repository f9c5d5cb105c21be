// The picture decoders' harness: the first three bytes of the input pick the
// expected size (the file's own, more: a file still arriving, or less) and
// the sizes of the pieces it is fed in; the rest is the file. A window's
// loop is followed: every piece appended, GIF frames taken as they finish.
#pragma once

#include "framework/base/UError.h"
#include "framework/media/decoders/CDecompressGif.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename TDecoder>
int FuzzPictureFeed(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size > (1 << 20))
        return 0;
    const Uint8 sizeByte = data[0], pieceByte = data[1], seedByte = data[2];
    const std::uint8_t* file = data + 3;
    const Uint32 fileSize = Uint32(size - 3);
    Uint32 expected = fileSize;
    if (sizeByte & 0x80)
        expected = fileSize > (sizeByte & 0x7Fu) ? fileSize - (sizeByte & 0x7Fu) : 0;
    else
        expected = fileSize + sizeByte;
    const Uint32 maxPiece = pieceByte == 0 ? fileSize : 1 + (pieceByte & 0x3Fu) * (pieceByte & 0x40 ? 64u : 1u);
    Uint32 random = 0x9E3779B9u ^ (Uint32(seedByte) << 8 | pieceByte);
    bool reached = false; // a header was read: the picture has a size
    try {
        TDecoder dec(expected, (seedByte & 1) != 0);
        auto* gif = dynamic_cast<CDecompressGif*>(&dec);
        std::vector<Uint8> buffer;
        Uint32 given = 0, idle = 0, w = 0, h = 0;
        while (!dec.IsComplete() && idle < 2) {
            random ^= random << 13;
            random ^= random >> 17;
            random ^= random << 5;
            const Uint32 piece = maxPiece ? 1 + random % maxPiece : 0;
            const Uint32 next = fileSize - given < piece ? fileSize : given + piece;
            idle = next == given ? idle + 1 : 0;
            buffer.insert(buffer.end(), file + given, file + next);
            given = next;
            for (int again = 1; again && !dec.IsComplete();) {
                again = dec.ProcessData(buffer.data(), Uint32(buffer.size()));
                // a GIF frame outside its screen has no size, yet was parsed whole
                reached = reached || dec.GetSize(w, h) || (gif && gif->GetFrameCount() > 0);
                if (gif && gif->IsFrameComplete() && !gif->IsComplete()) {
                    if (dec.GetSize(w, h) && Uint64(w) * h <= 1 << 16) {
                        UGraphics::DisposeImage(gif->BuildMask());
                        UGraphics::DisposeImage(dec.DetachImage());
                    }
                    again = 1;
                }
            }
        }
    } catch (const SError& err) {
        if (err.errClass != kErrorClassImage)
            __builtin_trap(); // every failure leaves as an image error
    }
    if (reached)
        FuzzReached();
    return 0;
}
