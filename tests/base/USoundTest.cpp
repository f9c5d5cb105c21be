/*
 * Builds sound items and a resource file as big-endian bytes in memory, then runs the header
 * parser, the player and bare channels on them. The fixture selects the Discard backend, and
 * completions are taken in by pumping the event loop, so a test plays, pumps until the channel
 * count reaches zero and then looks at the item's reference count. That count shows whether the
 * player still holds an item: 1 while it sounds, 0 once it is released or was refused.
 */
#include "framework/base/UError.h"
#include "framework/base/URez.h"
#include "framework/base/USound.h"

#include "AppFixture.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// High byte first; bits above the low 16 are dropped.
void Put16(std::vector<Uint8>& b, Uint32 v)
{
    b.push_back(Uint8(v >> 8));
    b.push_back(Uint8(v));
}
void Put32(std::vector<Uint8>& b, Uint32 v)
{
    // Shifts of 24, 16, 8 and 0 put 0x01020304 out as 01 02 03 04.
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(Uint8(v >> s));
}

// The defaults agree with each other: 4 frames of 1 channel and 2 bytes make the 8 data bytes.
// dataSize is only what the header claims, while actualData is what gets appended, so a test can
// make the two disagree.
struct SoundSpec {
    std::string magic = "WFSN";
    Uint16 version = 1;
    Uint8 channels = 1;
    Uint8 bytesPerSample = 2;
    Uint32 rate = 8000;
    Uint32 frames = 4;
    Uint32 compression = 0;
    Uint32 dataSize = 8;
    Uint32 actualData = 8; // bytes really present after the header
};

std::vector<Uint8> MakeSound(const SoundSpec& s)
{
    std::vector<Uint8> b(s.magic.begin(), s.magic.end());
    Put16(b, s.version);
    b.push_back(s.channels);
    b.push_back(s.bytesPerSample);
    Put32(b, s.rate);
    Put32(b, s.frames);
    // The fields so far take 16 bytes; zeros fill up to offset 24, so that compression lies at 24,
    // dataSize at 28 and the samples from 32 on.
    b.resize(24, 0);
    Put32(b, s.compression);
    Put32(b, s.dataSize);
    for (Uint32 i = 0; i < s.actualData; ++i)
        b.push_back(Uint8(i * 7));
    return b;
}

// A resource file in memory holding 'SOUN' items by id.
std::vector<Uint8> MakeRezFile(const std::map<Uint32, std::vector<Uint8>>& items)
{
    std::vector<Uint8> data;
    std::vector<Uint8> entries;
    for (auto& [id, bytes] : items) {
        Put32(entries, id);
        Put32(entries, 0);
        Put32(entries, Uint32(bytes.size()));
        // Offset from the start of the file, taken before the bytes are appended: the first item
        // lies at 32, behind the file header, and after a 40-byte item the next lies at 72.
        Put32(entries, Uint32(32 + data.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    std::vector<Uint8> map;
    // The map's own place in the file, since it is written behind the header and all the data.
    Put32(map, Uint32(32 + data.size()));
    Put32(map, 1);
    Put32(map, kSoundType);
    Put32(map, Uint32(items.size()));
    map.insert(map.end(), entries.begin(), entries.end());

    std::vector<Uint8> file = {'W', 'F', 'R', 'Z'};
    Put16(file, 1);
    file.resize(24, 0);
    Put32(file, Uint32(map.size()));
    Put32(file, Uint32(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), map.begin(), map.end());
    return file;
}

struct SoundTest : AppFixture {
    // memory points into this vector, so it must keep its contents and size while the file is
    // open.
    std::vector<Uint8> bytes;
    SRezMemory memory{};
    SRezFile* file = nullptr;

    void SetUp() override
    {
        AppFixture::SetUp();
        platform::sound::SetBackend(platform::sound::Backend::Discard);
        USound::SetEnabled(true);
    }
    void TearDown() override
    {
        // Let any sound still playing finish and release its item.
        for (int i = 0; i < 200 && USound::CountChannels() > 0; ++i)
            loop->Pump(platform::PumpMode::WaitForEvents);
        // Null when the test never called Open.
        URez::Dispose(file);
        platform::sound::SetBackend(platform::sound::Backend::Alsa);
        AppFixture::TearDown();
    }
    void Open(const std::map<Uint32, std::vector<Uint8>>& items)
    {
        bytes = MakeRezFile(items);
        memory = {bytes.data(), Uint32(bytes.size())};
        file = URez::NewFromMemory(&memory);
    }
    // Returns 0 for a missing type or id as well as for an item nobody holds, so a 0 alone does
    // not show that the item exists.
    Uint32 RefCount(Uint32 id)
    {
        Uint32 t, i;
        if (!URez::FindType(file, kSoundType, t))
            return 0;
        SRezItemTable* table = file->types[t].table;
        if (!URez::FindItem(table, id, i))
            return 0;
        return table->items[i].refCount;
    }
    // Pumps until the channels have closed (each done notice comes from a worker).
    void PlayOut()
    {
        // The 500 rounds bound the wait; the caller must check the count itself, as a sound that
        // never ends just leaves the loop.
        for (int i = 0; i < 500 && USound::CountChannels() > 0; ++i)
            loop->Pump(platform::PumpMode::WaitForEvents);
    }
};

} // namespace

TEST(USoundParse, HeaderChecksInOrder)
{
    struct Case {
        const char* name;
        SoundSpec spec;
        int code; // 0: good
    };
    SoundSpec good;
    std::vector<Case> cases = {{"good", good, 0}};
    SoundSpec s = good;
    s.magic = "WFSX";
    cases.push_back({"bad magic", s, kErrorBadFormat});
    s = good;
    s.version = 2;
    cases.push_back({"bad version", s, kErrorBadVersion});
    s = good;
    s.compression = 1;
    cases.push_back({"compressed", s, kErrorBadFormat});
    s = good;
    // The header still claims 8 bytes, one more than follow it.
    s.actualData = 7;
    cases.push_back({"truncated data", s, kErrorCorruptData});
    s = good;
    // 5 frames of 2 bytes need 10, and the data has 8.
    s.frames = 5;
    cases.push_back({"more frames than data", s, kErrorCorruptData});
    s = good;
    // Added to the 32-byte header in 32 bits this gives 16, which would seem to fit the 40-byte
    // item.
    s.dataSize = 0xFFFFFFF0u; // must not wrap past the item's end
    cases.push_back({"huge data size", s, kErrorCorruptData});
    s = good;
    // The product with 255 channels of 255 bytes needs 47 bits, more than a Uint32 holds.
    s.frames = 0x80000001u;
    s.channels = 255;
    s.bytesPerSample = 255;
    cases.push_back({"huge frame product", s, kErrorCorruptData});
    s = good;
    s.magic = "WFSX";
    s.version = 9;
    cases.push_back({"magic is checked before version", s, kErrorBadFormat});

    for (const Case& c : cases) {
        std::vector<Uint8> item = MakeSound(c.spec);
        SSoundHeader h{};
        try {
            USound::ParseHeader(item.data(), Uint32(item.size()), h);
            // Reached only when nothing was thrown, which is right for code 0 alone.
            EXPECT_EQ(0, c.code) << c.name;
            EXPECT_EQ(1, h.channels);
            EXPECT_EQ(8000u, h.sampleRate);
            EXPECT_EQ(8u, h.dataSize);
        } catch (const SError& e) {
            EXPECT_EQ(1, e.errClass) << c.name;
            EXPECT_EQ(c.code, e.code) << c.name;
        }
    }
    std::vector<Uint8> shortItem = MakeSound(good);
    // One byte short of the 32-byte header.
    shortItem.resize(31);
    SSoundHeader h;
    EXPECT_THROW(USound::ParseHeader(shortItem.data(), 31, h), SError);
}

TEST_F(SoundTest, PlaysToTheEndAndReleasesTheItem)
{
    SoundSpec longer;
    longer.actualData = 8;
    longer.frames = 2; // the data area is longer than the frames: all of it plays
    Open({{128, MakeSound(SoundSpec())}, {129, MakeSound(longer)}});
    USound::Play(nullptr, 128); // from the search chain? not added: nothing
    EXPECT_EQ(0u, USound::CountChannels());

    USound::Play(file, 128);
    USound::Play(file, 129); // two at once, each on its own channel
    EXPECT_EQ(2u, USound::CountChannels());
    EXPECT_EQ(1u, RefCount(128));
    EXPECT_EQ(1u, RefCount(129));
    PlayOut();
    EXPECT_EQ(0u, USound::CountChannels());
    EXPECT_EQ(0u, RefCount(128));
    EXPECT_EQ(0u, RefCount(129));

    URez::AddToSearchChain(file);
    USound::Play(nullptr, 128);
    EXPECT_EQ(1u, USound::CountChannels());
    PlayOut();
    EXPECT_EQ(0u, RefCount(128));
}

TEST_F(SoundTest, BadItemsAndSwitchedOffPlayNothing)
{
    SoundSpec bad;
    bad.frames = 9; // more frames than data
    // The right magic, but the item ends after 4 bytes, long before the header does.
    std::vector<Uint8> tiny = {'W', 'F', 'S', 'N'};
    Open({{1, MakeSound(bad)}, {2, tiny}, {3, MakeSound(SoundSpec())}});
    // ParseHeader throws for this same header, but Play must keep the error to itself: an SError
    // leaving it would fail the test.
    USound::Play(file, 1);
    USound::Play(file, 2);
    USound::Play(file, 99); // missing
    USound::Play(file, 0);
    EXPECT_EQ(0u, USound::CountChannels());
    EXPECT_EQ(0u, RefCount(1));
    EXPECT_EQ(0u, RefCount(2));

    USound::SetEnabled(false);
    EXPECT_FALSE(USound::IsEnabled());
    USound::Play(file, 3);
    EXPECT_EQ(0u, USound::CountChannels());
    EXPECT_EQ(0u, RefCount(3));
    // Switched on again so that the missing device, and not the switch, is what keeps item 3
    // silent below.
    USound::SetEnabled(true);

    // No device: nothing plays, nothing is raised, the item is released.
    platform::sound::SetBackend(platform::sound::Backend::None);
    USound::Play(file, 3);
    EXPECT_EQ(0u, USound::CountChannels());
    EXPECT_EQ(0u, RefCount(3));
}

TEST_F(SoundTest, ChannelsReportDoneWithMessage35)
{
    // The procedure gets the Owner back as object and copies the record, so the checks do not
    // depend on data after the call.
    struct Owner {
        std::vector<SSoundDone> done;
        static void Proc(void* object, void*, Uint32 id, const void* data, Uint32 size)
        {
            ASSERT_EQ(Uint32(kMsgSoundDone), id);
            ASSERT_EQ(sizeof(SSoundDone), size);
            static_cast<Owner*>(object)->done.push_back(*static_cast<const SSoundDone*>(data));
        }
    } owner;
    EXPECT_THROW(USound::OpenChannel(0, 8000, 1, 0, 0, nullptr, nullptr, 0), SError);
    EXPECT_THROW(USound::OpenChannel(1, 0, 1, 0, 0, nullptr, nullptr, 0), SError);
    SSoundChannel* ch = USound::OpenChannel(2, 22050, 2, 0, 0, &Owner::Proc, &owner, 0);
    static const Uint8 samples[64] = {};
    EXPECT_THROW(USound::WriteChannel(ch, samples, 0), SError);
    // Both halves of one static buffer: it outlives the playback, and the two data pointers tell
    // the notices apart and show their order.
    USound::WriteChannel(ch, samples, 32);
    USound::WriteChannel(ch, samples + 32, 32);
    for (int i = 0; i < 200 && owner.done.size() < 2; ++i)
        loop->Pump(platform::PumpMode::WaitForEvents);
    ASSERT_EQ(2u, owner.done.size());
    EXPECT_EQ(samples, owner.done[0].data);
    EXPECT_EQ(samples + 32, owner.done[1].data);
    EXPECT_EQ(32u, owner.done[1].length);
    EXPECT_NE(nullptr, USound::GetChannelData(ch));
    USound::CloseChannel(ch);
    USound::CloseChannel(nullptr);
}

TEST_F(SoundTest, QuitStopsSoundsAndReleasesTheirItems)
{
    platform::sound::SetBackend(platform::sound::Backend::Discard);
    Open({{5, MakeSound(SoundSpec())}});
    USound::Play(file, 5);
    // The test never closes this channel; the count of 0 after Quit shows that channels opened
    // directly are closed there too.
    SSoundChannel* other = USound::OpenChannel(1, 8000, 1, 0, 0, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(2u, USound::CountChannels());
    UApplication::Quit(); // the player added its quit procedure with the first sound
    EXPECT_EQ(0u, USound::CountChannels());
    EXPECT_EQ(0u, RefCount(5));
    loop->Pump(platform::PumpMode::DontWait); // late completions find nothing
}
