/*
 * Feeds queued sound to a blocking Play on a worker thread: Write and Work share mQueue under
 * mMutex, and mChanged wakes the worker when a buffer arrives or mStop is set. Play runs outside
 * the lock, so Write can queue more meanwhile. Close drops what is queued, stops the thread and
 * joins it.
 */
#include "platform/sound_worker.h"
#include "platform/threads.h"

namespace platform::sound {

WorkerOutput::~WorkerOutput()
{
    // Backends call Close in their own destructors, while their Play still
    // exists; this only catches a backend that forgot.
    if (mThread.joinable()) {
        mStop = true;
        mChanged.notify_all();
        mThread.join();
    }
}

void WorkerOutput::Start()
{
    mThread = threads::Start([this] { Work(); });
}

void WorkerOutput::Write(const void* data, std::size_t size, std::function<void()> done)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Only the pointer is queued, so the caller's bytes must stay valid until done runs or
        // Close returns.
        mQueue.push_back({static_cast<const unsigned char*>(data), size, std::move(done)});
    }
    mChanged.notify_all();
}

void WorkerOutput::Close()
{
    *mClosed = true;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
        mQueue.clear();
    }
    mChanged.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void WorkerOutput::Work()
{
    for (;;) {
        Buffer buffer;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mChanged.wait(lock, [this] { return mStop || !mQueue.empty(); });
            if (mStop)
                break;
            buffer = std::move(mQueue.front());
            mQueue.pop_front();
        }
        Play(buffer.data, buffer.size);
        bool last;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            last = mQueue.empty();
        }
        // With A and B queued, B is still waiting after A, so only B is followed by Drain.
        if (last && !mStop)
            Drain();
        if (mStop)
            break;
        if (buffer.done) {
            // The lambda holds its own reference to the flag, so it can still read it after this
            // object is gone.
            auto closed = mClosed;
            mLoop.Post([closed, done = std::move(buffer.done)] {
                if (!*closed)
                    done();
            });
        }
    }
    Finish();
}

} // namespace platform::sound
