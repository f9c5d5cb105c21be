// The FFmpeg side of a byte source: an AVIOContext that reads through it and
// a demuxer context fenced in for bytes from a server (a short list of
// demuxers, no nested opens, no external references, cancellable).
#pragma once

#include "platform/movie_ffmpeg_library.h"
#include "platform/movie_source.h"

#include <atomic>
#include <string>

namespace platform::movie {

// The demuxers the client's movie types need.
inline constexpr const char* kFormatWhitelist = "mov,mpeg,mpegts,mpegvideo,mp3";
inline constexpr int kProbeBytes = 256 * 1024;

class SourceIO {
public:
    // lib may be null for a player that fails before it opens anything.
    SourceIO(const FFmpeg* lib, ByteSource& source, std::atomic<bool>& cancel)
        : mLib(lib), mSource(source), mCancel(cancel)
    {
    }
    ~SourceIO();
    SourceIO(const SourceIO&) = delete;
    SourceIO& operator=(const SourceIO&) = delete;

    // Opens the demuxer over the source; null with a reason on failure.
    AVFormatContext* OpenInput(std::string& outWhy);
    int RefusedNestedOpens() const { return mRefused; }

private:
    static int Read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);
    static int RefuseOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
    static int Interrupted(void* opaque);

    const FFmpeg* mLib;
    ByteSource& mSource;
    std::atomic<bool>& mCancel;
    AVIOContext* mIO = nullptr;
    std::int64_t mPosition = 0;
    std::atomic<int> mRefused{0};
};

} // namespace platform::movie
