// Short sounds from 'SOUN' items of the resource files, each played on an
// output channel of its own without blocking; when the buffer has played the
// item is released and the channel closed. One switch turns all sounds off.
//
// 'SOUN' item (big-endian header):
//   0 "WFSN"  4 u16 version 1  6 u8 channels  7 u8 bytes per sample (1, 2)
//   8 u32 sample rate  12 u32 frame count  16 8 bytes not read
//   24 u32 compression (0)  28 u32 data size  32 samples, interleaved;
//   8-bit unsigned, 16-bit signed little-endian
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/base/UTypes.h"

struct SRezFile;
struct SSoundChannel;

constexpr Uint32 kSoundType = FourCC("SOUN");
constexpr Uint32 kSoundMagic = FourCC("WFSN");
constexpr Uint32 kSoundHeaderSize = 32;

struct SSoundHeader {
    Uint16 version;
    Uint8 channels;
    Uint8 bytesPerSample;
    Uint32 sampleRate;
    Uint32 frameCount;
    Uint32 compression;
    Uint32 dataSize;
};

// The data of message 35: the buffer that finished.
struct SSoundDone {
    const void* data;
    Uint32 length;
};

namespace USound {

// Plays the item from file, or from the first file in the search chain that
// has it. Never raises: a bad item or no device plays nothing.
void Play(SRezFile* file, Uint32 id);
void SetEnabled(bool on);
bool IsEnabled();

// Checks an item's header: wrong magic or compressed 1/8, version not 1
// 1/7, shorter than its header or sizes say 1/9.
void ParseHeader(const void* item, Uint32 itemSize, SSoundHeader& out);

// A zero channel count, rate or sample size: 1/2; no device: the host's
// error mapped through the error table.
SSoundChannel* OpenChannel(Uint32 channels, Uint32 sampleRate, Uint32 bytesPerSample, Uint32 reserved1,
                           Uint32 reserved2, TMessageProc proc, void* object, Uint32 reserved3);
// Queues one buffer; data stays the caller's until message 35 reports it.
void WriteChannel(SSoundChannel* channel, const void* data, Uint32 size);
// The channel's 32 bytes for its owner.
void* GetChannelData(SSoundChannel* channel);
// Stops and frees it, and flushes its owner's queued messages for it.
void CloseChannel(SSoundChannel* channel);
// Stops every sound now, releasing the items the player holds. Runs as a
// quit procedure once a sound has played, so that no sound still reads an
// item when the resource files are closed after the main loop.
void StopAll();
// Open channels (tests and diagnostics).
Uint32 CountChannels();

// The handler the player gives each channel: object = the item's data
// handle, ref = the channel.
void ReleaseWhenDone(void* object, void* ref, Uint32 id, const void* data, Uint32 dataSize);

} // namespace USound
