/*
 * Loads the FFmpeg libraries at run time and fills one process-wide table of function pointers.
 * OpenFFmpeg runs Bind once, and Bind opens each library and then looks up each listed function in
 * it. The table is handed out only if all of that succeeded; otherwise the reason is kept and
 * returned to every caller.
 */
#include "platform/movie_ffmpeg_library.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace platform::movie {

namespace {

#define MIROLAN_STRING(x) #x
// Two macros are needed so that the version macro is expanded before # quotes it: a major of 58
// gives "libavutil.so.58", not the macro's name.
#define MIROLAN_SONAME(library, major) "lib" library ".so." MIROLAN_STRING(major)

// The values index kNames and the handles, and the names are the first column of
// MIROLAN_FFMPEG_FUNCTIONS, so all three must agree.
enum Library { avutil, swresample, swscale, avcodec, avformat, kLibraryCount };

// In the order they need each other; the build's headers give the majors.
constexpr const char* kNames[kLibraryCount] = {
    MIROLAN_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    MIROLAN_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    MIROLAN_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    MIROLAN_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    MIROLAN_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

FFmpeg gFunctions;
const FFmpeg* gOpened = nullptr;
std::string gWhy;

bool Bind(std::string& why)
{
    void* handles[kLibraryCount] = {};
    for (int i = 0; i < kLibraryCount; ++i) {
        // Kept open: players and their frames live on until the process ends.
        handles[i] = dlopen(kNames[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            // dlerror may return null, and a std::string must not be assigned from that.
            const char* error = dlerror();
            why = error ? error : kNames[i];
            return false;
        }
    }
// Expands to one lookup and one check per row, so the first missing function ends Bind with its
// name and library in why.
#define MIROLAN_FFMPEG_BIND(library, name)                                                                             \
    gFunctions.name = reinterpret_cast<decltype(gFunctions.name)>(dlsym(handles[library], #name));                   \
    if (!gFunctions.name) {                                                                                            \
        why = std::string(kNames[library]) + " has no " #name;                                                         \
        return false;                                                                                                  \
    }
    MIROLAN_FFMPEG_FUNCTIONS(MIROLAN_FFMPEG_BIND)
#undef MIROLAN_FFMPEG_BIND
    // A damaged movie from a server is reported once, as the open's failure.
    gFunctions.av_log_set_level(AV_LOG_QUIET);
    return true;
}

} // namespace

const FFmpeg* OpenFFmpeg(std::string& outWhy)
{
    // A failure is remembered too: later calls do not try again but return null with the same
    // text. Concurrent first callers wait in call_once until the result is stored, so the reads
    // below need no lock.
    static std::once_flag once;
    std::call_once(once, [] {
        if (Bind(gWhy)) {
            gOpened = &gFunctions;
            return;
        }
        gWhy = "the movie libraries cannot be loaded (" + gWhy + ")";
        std::fprintf(stderr, "Mirolan plays no movies: %s\n", gWhy.c_str());
    });
    outWhy = gWhy;
    return gOpened;
}

} // namespace platform::movie
