/*
 * Plays sound items by handing their bytes to a platform output, and keeps each item locked until
 * its buffer is done. Play takes the item, opens a channel and writes the samples; completion goes
 * through BufferDone, which sends kMsgSoundDone to ReleaseWhenDone, and that gives back the item
 * and closes the channel. Open channels share one list, gChannels, and are known to completions by
 * serial number. OpenChannel and WriteChannel raise errors, while Play swallows them after undoing
 * its steps. StopAll takes the same release path for player channels without waiting for messages.
 */
#include "framework/base/USound.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/URez.h"

#include "platform/sound.h"

#include <memory>

struct SSoundChannel {
    SSoundChannel* next;
    Uint64 serial; // finds the channel again when a buffer is done
    std::unique_ptr<platform::sound::Output> output;
    TMessageProc proc;
    void* object;
    Uint8 ownerData[32];
};

namespace {

bool gEnabled = true;
bool gQuitProcAdded = false;
SSoundChannel* gChannels = nullptr;
Uint64 gNextSerial = 1;

// What the player keeps in a channel's owner bytes.
struct SPlayerData {
    // The file actually used, even when Play was given null, since ReleaseItem needs it.
    SRezFile* file;
    Uint32 id;
};
static_assert(sizeof(SPlayerData) <= 32);

Uint32 BE32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | Uint32(p[3]);
}

void Unlink(SSoundChannel* channel)
{
    for (SSoundChannel** p = &gChannels; *p; p = &(*p)->next) {
        if (*p == channel) {
            *p = channel->next;
            return;
        }
    }
}

// On the loop's thread, once the buffer has played.
void BufferDone(Uint64 serial, const void* data, Uint32 length)
{
    // Searched by serial, not by pointer: the channel may have been closed and its memory reused,
    // but a serial is not given out twice.
    SSoundChannel* channel = gChannels;
    while (channel && channel->serial != serial)
        channel = channel->next;
    if (!channel || !channel->proc)
        return;
    SSoundDone done = {data, length};
    // No error may leave this callback, which the output calls.
    try {
        UApplication::SendMessage(kMsgSoundDone, &done, sizeof(done), 0, channel->proc, channel->object, channel);
    } catch (...) {
    }
}

} // namespace

void USound::SetEnabled(bool on)
{
    gEnabled = on;
}

bool USound::IsEnabled()
{
    return gEnabled;
}

void USound::ParseHeader(const void* item, Uint32 itemSize, SSoundHeader& out)
{
    if (!item || itemSize < kSoundHeaderSize)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    const Uint8* p = static_cast<const Uint8*>(item);
    if (BE32(p) != kSoundMagic)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    out.version = Uint16((p[4] << 8) | p[5]);
    if (out.version != 1)
        Fail(kErrorClassGeneral, kErrorBadVersion);
    out.channels = p[6];
    out.bytesPerSample = p[7];
    out.sampleRate = BE32(p + 8);
    out.frameCount = BE32(p + 12);
    out.compression = BE32(p + 24);
    out.dataSize = BE32(p + 28);
    if (out.compression != 0)
        Fail(kErrorClassGeneral, kErrorBadFormat);
    // The item may be longer than header and data, but not shorter.
    if (Uint64(kSoundHeaderSize) + out.dataSize > itemSize)
        Fail(kErrorClassGeneral, kErrorCorruptData);
    // The frames must fit in the data: 2 channels of 2 bytes for 1000 frames need 4000. In 64 bits
    // the product of these field sizes cannot overflow.
    if (Uint64(out.channels) * out.bytesPerSample * out.frameCount > out.dataSize)
        Fail(kErrorClassGeneral, kErrorCorruptData);
}

void USound::Play(SRezFile* file, Uint32 id)
{
    if (!gEnabled || id == 0)
        return;
    SHandle item = nullptr;
    try {
        // Found here rather than inside GetItem, because the release later needs the same file.
        if (!file)
            file = URez::FindFileWithItem(kSoundType, id);
        if (!file)
            return;
        item = URez::GetItem(file, kSoundType, id, true);
    } catch (...) {
        return;
    }
    if (!item)
        return;
    if (UMemory::GetHandleSize(item) < kSoundHeaderSize) {
        URez::ReleaseItem(file, kSoundType, id);
        return;
    }

    SSoundChannel* channel = nullptr;
    bool locked = false;
    try {
        if (!gQuitProcAdded) {
            UApplication::AddQuitProc(&StopAll);
            gQuitProcAdded = true;
        }
        // The lock outlasts this method, since the output is given a pointer into the handle;
        // ReleaseWhenDone undoes it.
        Uint8* data = UMemory::Lock(item);
        locked = true;
        SSoundHeader header;
        ParseHeader(data, UMemory::GetHandleSize(item), header);
        channel = OpenChannel(header.channels, header.sampleRate, header.bytesPerSample, 0, 0, &ReleaseWhenDone,
                              item, 0);
        // Stored before the write, because completion leads to ReleaseWhenDone, which reads these
        // bytes to know what to release.
        SPlayerData owner = {file, id};
        UMemory::Copy(GetChannelData(channel), &owner, sizeof(owner));
        // The whole data area plays, even when it is longer than the frames.
        WriteChannel(channel, data + kSoundHeaderSize, header.dataSize);
    } catch (...) {
        // CloseChannel accepts null, so this also covers a failure before the channel opened. It
        // does not touch the item, which is unlocked and released here. An item with no data bytes
        // ends here too, as WriteChannel refuses size 0.
        CloseChannel(channel);
        if (locked)
            UMemory::Unlock(item);
        URez::ReleaseItem(file, kSoundType, id);
    }
}

SSoundChannel* USound::OpenChannel(Uint32 channels, Uint32 sampleRate, Uint32 bytesPerSample, Uint32, Uint32,
                                   TMessageProc proc, void* object, Uint32)
{
    if (channels == 0 || sampleRate == 0 || bytesPerSample == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    platform::sound::Format format;
    format.channels = channels;
    format.sampleRate = sampleRate;
    format.bytesPerSample = bytesPerSample;
    std::int32_t error = 0;
    auto output = platform::sound::Open(format, platform::MainLoop(), error);
    if (!output)
        UError::ThrowOSErrorCode(error, __FILE__, __LINE__);

    auto* channel = static_cast<SSoundChannel*>(UMemory::NewClear(sizeof(SSoundChannel)));
    // NewClear gives zeroed bytes, not a constructed object, so output is built in place and
    // CloseChannel must run its destructor by hand.
    new (&channel->output) std::unique_ptr<platform::sound::Output>(std::move(output));
    channel->serial = gNextSerial++;
    channel->proc = proc;
    channel->object = object;
    channel->next = gChannels;
    gChannels = channel;
    return channel;
}

void USound::WriteChannel(SSoundChannel* channel, const void* data, Uint32 size)
{
    if (!channel || !data || size == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    Uint64 serial = channel->serial;
    // The callback captures the serial instead of the channel, so it stays valid after the channel
    // is freed.
    channel->output->Write(data, size, [serial, data, size] { BufferDone(serial, data, size); });
}

void* USound::GetChannelData(SSoundChannel* channel)
{
    FailNil(channel);
    return channel->ownerData;
}

void USound::CloseChannel(SSoundChannel* channel)
{
    if (!channel)
        return;
    // Unlinked first, so that late completions find nothing.
    Unlink(channel);
    if (channel->output)
        channel->output->Close();
    try {
        // A completion may already be queued with this channel as its ref; flushing it keeps the
        // handler from getting a freed pointer.
        if (channel->proc && UApplication::GetQueue())
            UApplication::FlushMessages(channel->proc, channel->object, channel);
    } catch (...) {
    }
    channel->output.~unique_ptr();
    UMemory::Dispose(channel);
}

void USound::StopAll()
{
    // Quit frees its list of procedures after running them: the next sound
    // adds this one again. (Running it twice is harmless.)
    gQuitProcAdded = false;
    // The head is read anew on each pass because both branches unlink and free it, which also ends
    // the loop. Player channels go through their handler so that the item is unlocked and
    // released; others are just closed.
    while (SSoundChannel* channel = gChannels) {
        if (channel->proc == &ReleaseWhenDone) {
            ReleaseWhenDone(channel->object, channel, kMsgSoundDone, nullptr, 0);
        } else {
            CloseChannel(channel);
        }
    }
}

Uint32 USound::CountChannels()
{
    Uint32 n = 0;
    for (SSoundChannel* c = gChannels; c; c = c->next)
        ++n;
    return n;
}

void USound::ReleaseWhenDone(void* object, void* ref, Uint32 id, const void*, Uint32)
{
    if (id != kMsgSoundDone)
        return;
    auto* channel = static_cast<SSoundChannel*>(ref);
    SHandle item = static_cast<SHandle>(object);
    // Stays zero without a channel, and ReleaseItem then finds no file and does nothing.
    SPlayerData owner = {};
    if (channel)
        UMemory::Copy(&owner, GetChannelData(channel), sizeof(owner));
    // Pairs with the Lock in Play, as the ReleaseItem below pairs with its GetItem.
    if (item)
        UMemory::Unlock(item);
    URez::ReleaseItem(owner.file, kSoundType, owner.id);
    CloseChannel(channel);
}
