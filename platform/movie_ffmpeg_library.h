// FFmpeg opened when the first movie is: the libraries the build found (by
// their major versions) through dlopen, every function the player calls
// bound once. Until then the program maps none of them, and a host without
// them plays no movies and still starts.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::movie {

// The single list of FFmpeg functions reached through the table. Each row gives the library and
// the function, and whoever uses the list passes a macro as X to turn the rows into code: the
// struct below makes pointers of them, Bind makes lookups. The row X(avutil, av_free) becomes a
// member av_free and a dlsym of "av_free" on the avutil handle. To call another function, add a
// row here and make sure a header included above declares it. The first column must be an
// enumerator of Library, and every row but the last needs its trailing backslash.
#define MIROLAN_FFMPEG_FUNCTIONS(X)                                                                                   \
    X(avutil, av_channel_layout_default)                                                                             \
    X(avutil, av_dict_free)                                                                                          \
    X(avutil, av_dict_set)                                                                                           \
    X(avutil, av_frame_alloc)                                                                                        \
    X(avutil, av_frame_free)                                                                                         \
    X(avutil, av_frame_unref)                                                                                        \
    X(avutil, av_free)                                                                                               \
    X(avutil, av_freep)                                                                                              \
    X(avutil, av_log_set_level)                                                                                      \
    X(avutil, av_malloc)                                                                                             \
    X(avutil, av_rescale_q)                                                                                          \
    X(avutil, av_strdup)                                                                                             \
    X(avutil, av_strerror)                                                                                           \
    X(avcodec, av_packet_alloc)                                                                                      \
    X(avcodec, av_packet_clone)                                                                                      \
    X(avcodec, av_packet_free)                                                                                       \
    X(avcodec, av_packet_unref)                                                                                      \
    X(avcodec, avcodec_alloc_context3)                                                                               \
    X(avcodec, avcodec_find_decoder)                                                                                 \
    X(avcodec, avcodec_flush_buffers)                                                                                \
    X(avcodec, avcodec_free_context)                                                                                 \
    X(avcodec, avcodec_open2)                                                                                        \
    X(avcodec, avcodec_parameters_to_context)                                                                        \
    X(avcodec, avcodec_receive_frame)                                                                                \
    X(avcodec, avcodec_send_packet)                                                                                  \
    X(avformat, av_find_best_stream)                                                                                 \
    X(avformat, av_guess_sample_aspect_ratio)                                                                        \
    X(avformat, av_read_frame)                                                                                       \
    X(avformat, avformat_alloc_context)                                                                              \
    X(avformat, avformat_close_input)                                                                                \
    X(avformat, avformat_find_stream_info)                                                                           \
    X(avformat, avformat_open_input)                                                                                 \
    X(avformat, avformat_seek_file)                                                                                  \
    X(avformat, avio_alloc_context)                                                                                  \
    X(avformat, avio_context_free)                                                                                   \
    X(swresample, swr_alloc_set_opts2)                                                                               \
    X(swresample, swr_convert)                                                                                       \
    X(swresample, swr_free)                                                                                          \
    X(swresample, swr_get_out_samples)                                                                               \
    X(swresample, swr_init)                                                                                          \
    X(swscale, sws_freeContext)                                                                                      \
    X(swscale, sws_getCachedContext)                                                                                 \
    X(swscale, sws_scale)

// The table callers go through, as in mLib->av_malloc(size). Members carry the names of the real
// functions, so such a call reads like a direct one, but leaving out the table pointer would name
// the global function and make the program need the library at link time. All members start null
// and are filled by Bind; OpenFFmpeg returns the table only when every one is set, so code holding
// a non-null pointer from it need not test single members.
struct FFmpeg {
// The type is taken from the declaration in FFmpeg's header, so arguments are checked by the
// compiler as for a direct call; for av_free the member is a void (*)(void*). The leading :: picks
// the global function rather than the member being declared. decltype does not evaluate its
// operand, so no reference to the library's symbol is left for the linker. The library column is
// not needed here; only the binding uses it.
#define MIROLAN_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    // One pointer for each row, in list order. A row added to the list therefore gets its member
    // and its lookup together, and neither can be forgotten. It also makes that function required:
    // if it cannot be found, no movie plays.
    MIROLAN_FFMPEG_FUNCTIONS(MIROLAN_FFMPEG_POINTER)
#undef MIROLAN_FFMPEG_POINTER
};

// The bound functions, opened on the first call (from any thread) and kept
// for the life of the process; null when a library or a function is missing,
// with outWhy saying which.
const FFmpeg* OpenFFmpeg(std::string& outWhy);

} // namespace platform::movie
