/*
 * Sends debug texts to one shared sink. Printing and replacing the sink take the same mutex, so a
 * sink must not call either function itself: std::mutex is not recursive.
 */
#include "streaming/library/DebugPrint.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Orvix {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& Sink()
{
    // The initializer runs once, at first use; later changes to the environment have no effect.
    static std::function<void(const std::string&)> sink = []() -> std::function<void(const std::string&)> {
        if (std::getenv("MIROLAN_STREAMING_DEBUG"))
            return [](const std::string& t) { std::fputs(t.c_str(), stderr); };
        return {};
    }();
    return sink;
}

} // namespace

void DebugPrint(const std::string& text)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink())
        Sink()(text);
}

void SetDebugSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}

} // namespace Orvix
