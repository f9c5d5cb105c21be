// Flattens and unflattens a 256 MiB file through the streaming calls and, in
// the same run, copies it with plain positioned reads and writes; prints both
// throughputs, their ratio and the peak resident memory.
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "platform/files.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace files = platform::files;

namespace {

constexpr std::uint64_t kFileSize = 256ull << 20;
constexpr std::size_t kPiece = 256 << 10;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long PeakRssKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::stol(line.substr(6));
    return -1;
}

void Check(files::Error e, const char* what)
{
    if (e) {
        std::fprintf(stderr, "bench_flatten: %s failed (%d)\n", what, e);
        std::exit(1);
    }
}

void MakeSource(const std::string& path)
{
    int fd;
    Check(files::Open(path, files::Access::Write, files::Disposition::Replace, fd), "create");
    std::vector<unsigned char> chunk(kPiece);
    std::uint32_t x = 12345;
    for (std::uint64_t pos = 0; pos < kFileSize; pos += kPiece) {
        for (auto& b : chunk) {
            x = x * 1103515245 + 12345;
            b = (unsigned char)(x >> 16);
        }
        std::size_t done;
        Check(files::WriteAt(fd, pos, chunk.data(), kPiece, done), "write");
    }
    files::Close(fd);
}

double PlainCopy(const std::string& from, const std::string& to)
{
    auto start = std::chrono::steady_clock::now();
    int in, out;
    Check(files::Open(from, files::Access::Read, files::Disposition::OpenExisting, in), "open");
    Check(files::Open(to, files::Access::Write, files::Disposition::Replace, out), "open");
    std::vector<char> buffer(kPiece);
    for (std::uint64_t pos = 0;;) {
        std::size_t got, done;
        Check(files::ReadAt(in, pos, buffer.data(), kPiece, got), "read");
        if (got == 0)
            break;
        Check(files::WriteAt(out, pos, buffer.data(), got, done), "write");
        pos += got;
    }
    files::Close(in);
    files::Close(out);
    return Seconds(start);
}

double FlattenUnflatten(const std::string& from, const std::string& to)
{
    auto start = std::chrono::steady_clock::now();
    StFileRef source(UFileSys::NewRefFromPath(from.data(), Uint32(from.size())));
    StFileRef target(UFileSys::NewRefFromPath(to.data(), Uint32(to.size())));
    UFileSys::Open(target.Get(), 0, 0, kOpen_Replace, kPerm_ReadWrite);
    UFileSys::Close(target.Get());
    UFileSys::StartFlatten(source.Get());
    UFileSys::StartUnflatten(target.Get());
    std::vector<char> buffer(kPiece);
    while (Uint32 n = UFileSys::ProcessFlatten(source.Get(), buffer.data(), Uint32(kPiece)))
        UFileSys::ProcessUnflatten(target.Get(), buffer.data(), n);
    if (!UFileSys::IsUnflattenComplete(target.Get())) {
        std::fprintf(stderr, "bench_flatten: stream incomplete\n");
        std::exit(1);
    }
    UFileSys::StopTransfer(target.Get());
    UFileSys::Close(source.Get());
    return Seconds(start);
}

bool SameFiles(const std::string& a, const std::string& b)
{
    int fa, fb;
    Check(files::Open(a, files::Access::Read, files::Disposition::OpenExisting, fa), "open");
    Check(files::Open(b, files::Access::Read, files::Disposition::OpenExisting, fb), "open");
    std::vector<char> x(kPiece), y(kPiece);
    bool same = true;
    for (std::uint64_t pos = 0; same; pos += kPiece) {
        std::size_t na, nb;
        Check(files::ReadAt(fa, pos, x.data(), kPiece, na), "read");
        Check(files::ReadAt(fb, pos, y.data(), kPiece, nb), "read");
        same = na == nb && std::equal(x.begin(), x.begin() + long(na), y.begin());
        if (na == 0)
            break;
    }
    files::Close(fa);
    files::Close(fb);
    return same;
}

} // namespace

int main()
{
    std::string folder = files::TempFolder();
    std::string source = folder + "/mirolan-bench-source";
    std::string copied = folder + "/mirolan-bench-copy";
    std::string unflattened = folder + "/mirolan-bench-unflattened";
    try {
        MakeSource(source);
        double bestCopy = 1e9, bestFlatten = 1e9;
        for (int round = 0; round < 3; round++) {
            bestCopy = std::min(bestCopy, PlainCopy(source, copied));
            bestFlatten = std::min(bestFlatten, FlattenUnflatten(source, unflattened));
        }
        bool same = SameFiles(source, unflattened);
        double mib = double(kFileSize) / (1 << 20);
        double copyRate = mib / bestCopy, flattenRate = mib / bestFlatten;
        std::printf("file size          %.0f MiB, pieces of %zu KiB\n", mib, kPiece >> 10);
        std::printf("plain copy         %.0f MiB/s\n", copyRate);
        std::printf("flatten+unflatten  %.0f MiB/s\n", flattenRate);
        std::printf("ratio              %.2f (target >= 0.8)\n", flattenRate / copyRate);
        std::printf("peak RSS           %ld KiB\n", PeakRssKiB());
        std::printf("result             %s\n", same ? "identical" : "DIFFERENT");
        files::RemoveFile(source);
        files::RemoveFile(copied);
        files::RemoveFile(unflattened);
        return same ? 0 : 1;
    } catch (const SError& e) {
        std::fprintf(stderr, "bench_flatten: error %d/%d\n", e.errClass, e.code);
        files::RemoveFile(source);
        files::RemoveFile(copied);
        files::RemoveFile(unflattened);
        return 1;
    }
}
