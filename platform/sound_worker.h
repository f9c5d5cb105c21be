// The part every playing backend shares: a worker thread that takes queued
// buffers in order, hands each to the backend's blocking play step, and posts
// the buffer's done callback to the loop.
#pragma once

#include "platform/sound.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::sound {

class WorkerOutput : public Output {
public:
    explicit WorkerOutput(EventLoop& loop) : mLoop(loop) {}
    ~WorkerOutput() override;

    void Write(const void* data, std::size_t size, std::function<void()> done) override;
    void Close() override;
    std::uint64_t FramesPlayed() const override { return mPlayed; }

protected:
    // Plays the bytes; returns early when Stopping() turns true.
    virtual void Play(const unsigned char* data, std::size_t size) = 0;
    // Waits until what was played has been heard (the queue ran empty).
    virtual void Drain() {}
    // Runs on the worker as it ends (after the last buffer or a Close).
    virtual void Finish() {}
    bool Stopping() const { return mStop; }
    // Backends report what has been heard as they play.
    void SetFramesPlayed(std::uint64_t frames) { mPlayed = frames; }
    void Start();

private:
    struct Buffer {
        const unsigned char* data;
        std::size_t size;
        std::function<void()> done;
    };
    void Work();

    EventLoop& mLoop;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Buffer> mQueue;
    std::atomic<bool> mStop{false};
    std::atomic<std::uint64_t> mPlayed{0};
    std::thread mThread;
    // Set by Close: done callbacks already posted check it before running.
    std::shared_ptr<std::atomic<bool>> mClosed = std::make_shared<std::atomic<bool>>(false);
};

} // namespace platform::sound
