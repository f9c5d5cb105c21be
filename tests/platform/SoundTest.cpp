/*
 * Plays short buffers through the default sound device and through the backend that discards them,
 * and checks the played frames and the done callbacks. The callbacks arrive through the event
 * loop, so a test must pump it before it can expect one. Tests that change the global backend or
 * its clock restore them at the end.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace platform;

TEST(PlatformSound, DefaultDevicePlaysOrRefusesQuietly)
{
    auto loop = CreatePollEventLoop();
    // One channel, 8000 frames a second, one byte a sample: 400 bytes last 50 ms.
    sound::Format format{1, 8000, 1};
    std::int32_t error = -1;
    auto out = sound::Open(format, *loop, error);
    if (!out) {
        // No card here: an error number and nothing else.
        EXPECT_NE(0, error);
        return;
    }
    static unsigned char silence[400]; // 50 ms
    // Samples of one byte are unsigned, so silence is the middle value and not zero.
    for (unsigned char& b : silence)
        b = 0x80;
    bool done = false;
    EXPECT_EQ(0u, out->FramesPlayed());
    out->Write(silence, sizeof(silence), [&] { done = true; });
    auto start = std::chrono::steady_clock::now();
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        loop->Pump(PumpMode::WaitForEvents);
    EXPECT_TRUE(done);
    EXPECT_EQ(400u, out->FramesPlayed()); // all of it heard once done
    out->Close();
}

TEST(PlatformSound, RefusesFormatsItCannotPlayAndCloseDropsDoneCallbacks)
{
    auto loop = CreatePollEventLoop();
    std::int32_t error = 0;
    // No channels here, and three bytes a sample below; both are refused with a null output.
    EXPECT_EQ(nullptr, sound::Open({0, 8000, 1}, *loop, error));
    EXPECT_NE(0, error);
    EXPECT_EQ(nullptr, sound::Open({1, 8000, 3}, *loop, error));

    sound::Backend was = sound::GetBackend();
    sound::SetBackend(sound::Backend::Discard);
    auto out = sound::Open({2, 44100, 2}, *loop, error);
    ASSERT_NE(nullptr, out);
    static unsigned char data[16];
    int calls = 0;
    out->Write(data, sizeof(data), [&] { ++calls; });
    out->Close(); // whatever was posted for it is not called any more
    // Gives a callback still in the queue its chance to run, so the zero below means it was
    // dropped.
    loop->Pump(PumpMode::DontWait);
    EXPECT_EQ(0, calls);
    sound::SetBackend(was);
}

TEST(PlatformSound, DiscardOnAClockHearsFramesAsTheClockMoves)
{
    auto loop = CreatePollEventLoop();
    clock::ManualClock clock;
    sound::Backend was = sound::GetBackend();
    sound::SetBackend(sound::Backend::Discard);
    sound::SetDiscardClock(&clock);
    std::int32_t error = 0;
    auto out = sound::Open({2, 8000, 2}, *loop, error);
    ASSERT_NE(nullptr, out);
    static unsigned char data[8000 * 4]; // 1 s of stereo
    bool done = false;
    out->Write(data, sizeof(data), [&] { done = true; });
    auto start = std::chrono::steady_clock::now();
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        loop->Pump(PumpMode::WaitForEvents);
    ASSERT_TRUE(done);
    // Written is not heard: the clock says how much has played, never more than was written.
    EXPECT_EQ(0u, out->FramesPlayed());
    clock.Advance(250);
    // 250 ms at 8000 frames a second. After the next advance the clock alone would give 42000, but
    // only 8000 were written.
    EXPECT_EQ(2000u, out->FramesPlayed());
    clock.Advance(5000);
    EXPECT_EQ(8000u, out->FramesPlayed());
    out->Close();
    sound::SetDiscardClock(nullptr);
    sound::SetBackend(was);
}
