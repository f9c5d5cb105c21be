// The movie download's unflattener over arbitrary streams, fed in pieces
// whose sizes the first four bytes pick, into a fresh folder per run: it
// writes one file there at most, nothing beside it, and holds no more than
// an INFO fork's cap and one piece in memory.
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "streaming/datahandler/CUnflattenFile.h"
#include "streaming/library/CException.h"
#include "streaming/library/CListener.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

class Reached : public Orvix::CListener {
public:
    Reached() : CListener(nullptr) {}
    void ListenToMessage(const Orvix::CMessage&) override
    {
        if (!seen)
            FuzzReached();
        seen = true;
    }
    bool seen = false;
};

const std::string& Folder()
{
    static std::string folder = FuzzTempFolder("mirolan-fuzz-movie");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    std::string run = Folder() + "/run/";
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    std::filesystem::create_directories(run);
    const uint8_t* sizes = data;
    data += 4;
    size -= 4;
    std::uint32_t largest = 0;
    {
        Orvix::CUnflattenFile u(Orvix::CString(run.c_str()), Orvix::CString("movie.tmp"));
        Reached reached;
        u.AddListener(&reached);
        try {
            for (size_t pos = 0, i = 0; pos < size; i++) {
                size_t piece = 1 + (sizes[i % 4] * 37u + i) % 4096;
                if (piece > size - pos)
                    piece = size - pos;
                largest = piece > largest ? std::uint32_t(piece) : largest;
                u.Write(data + pos, std::uint32_t(piece));
                pos += piece;
                if (u.Buffered() > Orvix::CUnflattenFile::kInfoLimit + 16 + largest)
                    __builtin_trap();
            }
        } catch (const Orvix::CException&) {
        }
        u.RemoveListener(&reached);
    }
    std::size_t inRun = 0, inFolder = 0;
    for (const auto& e : std::filesystem::directory_iterator(run)) {
        inRun++;
        if (e.path().filename() != "movie.tmp")
            __builtin_trap();
    }
    for (const auto& e : std::filesystem::directory_iterator(Folder())) {
        (void)e;
        inFolder++;
    }
    if (inRun > 1 || inFolder != 1)
        __builtin_trap();
    return 0;
}
