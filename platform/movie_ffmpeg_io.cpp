/*
 * Feeds FFmpeg's demuxer from a ByteSource through an AVIOContext whose callbacks get the SourceIO
 * back as their opaque pointer. OpenInput builds that context, attaches it to a format context and
 * lets avformat_open_input probe the bytes; from then on the demuxer calls Read and Seek, which
 * share mPosition. The cancel flag ends both a read and, through Interrupted, a blocking
 * operation. The format context points into this object, so it has to be closed before the
 * SourceIO is destroyed.
 */
#include "platform/movie_ffmpeg_io.h"

#include <cerrno>
#include <cstdio>

namespace platform::movie {

namespace {
constexpr int kChunk = 32 * 1024;
}

SourceIO::~SourceIO()
{
    // mIO is set only by OpenInput, so a SourceIO with a null mLib that never opened anything does
    // not touch the library here.
    if (mIO) {
        // FFmpeg may have replaced the buffer allocated in OpenInput, so the current one is freed
        // through the context. It has to go first, because avio_context_free does not free it.
        mLib->av_freep(&mIO->buffer);
        mLib->avio_context_free(&mIO);
    }
}

int SourceIO::Read(void* opaque, std::uint8_t* buffer, int size)
{
    auto* self = static_cast<SourceIO*>(opaque);
    if (self->mCancel)
        return AVERROR_EXIT;
    // Never ask beyond what the file holds, so a read at the end of a
    // download that is complete does not wait for bytes that never come.
    std::int64_t total = self->mSource.Size();
    std::size_t want = std::size_t(size);
    if (total != ByteSource::kUnknownSize) {
        if (self->mPosition >= total)
            return AVERROR_EOF;
        // With a total of 100000 and a position of 98304, a request for 32768 bytes is cut to
        // 1696; the next call finds the position at 100000 and reports the end.
        if (std::int64_t(want) > total - self->mPosition)
            want = std::size_t(total - self->mPosition);
    }
    long n = self->mSource.ReadAt(self->mPosition, buffer, want);
    if (n == ByteSource::kEnd)
        return AVERROR_EOF;
    // A cancel can arrive while ReadAt is waiting, so the flag is looked at again to tell a
    // stopped read from a broken one.
    if (n < 0)
        return self->mCancel ? AVERROR_EXIT : AVERROR(EIO);
    // Advances by what was delivered, not by what was asked, so a short read continues at the
    // right byte.
    self->mPosition += n;
    return int(n);
}

std::int64_t SourceIO::Seek(void* opaque, std::int64_t offset, int whence)
{
    auto* self = static_cast<SourceIO*>(opaque);
    std::int64_t total = self->mSource.Size();
    // AVSEEK_FORCE is only a hint that may be or'ed into whence, so it is masked off before the
    // comparison.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return total == ByteSource::kUnknownSize ? AVERROR(ENOSYS) : total;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += self->mPosition;
        break;
    case SEEK_END:
        if (total == ByteSource::kUnknownSize)
            return AVERROR(ENOSYS);
        // With a total of 1000, an offset of -128 gives 872.
        offset += total;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    // Only the position moves; no byte is fetched until the next Read. A position past a known end
    // is accepted here and gives AVERROR_EOF there.
    self->mPosition = offset;
    return offset;
}

int SourceIO::RefuseOpen(AVFormatContext* s, AVIOContext**, const char*, int, AVDictionary**)
{
    // A playlist, a reference or a concatenation would open another file or
    // a URL; a movie from a server is only its own bytes.
    if (auto* self = static_cast<SourceIO*>(s->opaque))
        self->mRefused++;
    return AVERROR(EPERM);
}

int SourceIO::Interrupted(void* opaque)
{
    return static_cast<SourceIO*>(opaque)->mCancel ? 1 : 0;
}

AVFormatContext* SourceIO::OpenInput(std::string& outWhy)
{
    auto* buffer = static_cast<unsigned char*>(mLib->av_malloc(kChunk));
    if (!buffer) {
        outWhy = "out of memory";
        return nullptr;
    }
    mIO = mLib->avio_alloc_context(buffer, kChunk, 0, this, &SourceIO::Read, nullptr, &SourceIO::Seek);
    if (!mIO) {
        // No context took the buffer over, so it is still ours to free; after this point the
        // destructor does it.
        mLib->av_free(buffer);
        outWhy = "out of memory";
        return nullptr;
    }
    mIO->seekable = AVIO_SEEKABLE_NORMAL;
    AVFormatContext* ctx = mLib->avformat_alloc_context();
    if (!ctx) {
        outWhy = "out of memory";
        return nullptr;
    }
    ctx->pb = mIO;
    // Tells FFmpeg that pb belongs to the caller, so closing the input leaves mIO for the
    // destructor.
    ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
    ctx->opaque = this;
    ctx->io_open = &SourceIO::RefuseOpen;
    ctx->interrupt_callback.callback = &SourceIO::Interrupted;
    ctx->interrupt_callback.opaque = this;
    ctx->probesize = kProbeBytes;
    ctx->format_probesize = kProbeBytes;
    // The format context frees these strings itself, so they must come from FFmpeg's allocator and
    // not be literals.
    ctx->format_whitelist = mLib->av_strdup(kFormatWhitelist);
    ctx->protocol_whitelist = mLib->av_strdup("none");
    AVDictionary* options = nullptr;
    mLib->av_dict_set(&options, "enable_drefs", "0", 0);
    mLib->av_dict_set(&options, "use_absolute_path", "0", 0);
    int err = mLib->avformat_open_input(&ctx, nullptr, nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, which the caller
    // must free on success and failure alike.
    mLib->av_dict_free(&options);
    if (err < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        mLib->av_strerror(err, text, sizeof(text));
        outWhy = std::string("not a movie this program plays: ") + text;
        return nullptr; // avformat_open_input freed the context
    }
    return ctx;
}

} // namespace platform::movie
