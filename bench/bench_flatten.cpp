// Flattens and unflattens a 256 MiB file through the streaming calls against
// a plain copy with positioned reads and writes of the same pieces of the
// same stream (whose headers put every file position off a piece's start by
// as many bytes); prints both sides' times, the throughput ratio and the
// peak resident memory, and for the record the plain copy in pieces that
// start on the file's own piece boundaries.
#include "bench/BenchRounds.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "platform/files.h"

#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace files = platform::files;

namespace {

constexpr std::uint64_t kFileSize = 256ull << 20;
constexpr std::size_t kPiece = 256 << 10;
constexpr int kRounds = 7;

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
    // written back now, not during the first round
    Check(files::Sync(fd), "sync");
    files::Close(fd);
}

// Both sides create their target the same way (open replacing, close, then
// open the existing file for reading and writing, as the unflattener does)
// read the source with the same advice and move the bytes in pieces of the
// same size. In the pieces of the flattened stream the first piece holds
// the headers, so every file position lies `headers` bytes past its
// position in the stream, and each read and write is moved by as much; with
// none, the pieces lie on the file's boundaries.
void PlainCopy(const std::string& from, const std::string& to, std::size_t headers)
{
    int in, out;
    Check(files::Open(to, files::Access::Write, files::Disposition::Replace, out), "create");
    files::Close(out);
    Check(files::Open(from, files::Access::Read, files::Disposition::OpenExisting, in), "open");
    files::AdviseSequential(in);
    Check(files::Open(to, files::Access::ReadWrite, files::Disposition::OpenExisting, out), "open");
    std::vector<char> buffer(kPiece);
    std::memset(buffer.data(), 0, headers);
    for (std::uint64_t pos = 0, start = headers;;) {
        std::size_t got, done;
        Check(files::ReadAt(in, pos, buffer.data() + start, kPiece - start, got), "read");
        if (got == 0)
            break;
        Check(files::WriteAt(out, pos, buffer.data() + start, got, done), "write");
        pos += got;
        start = 0;
    }
    files::Close(in);
    files::Close(out);
}

void FlattenUnflatten(const std::string& from, const std::string& to)
{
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
    bench::TempFolder folder("flatten");
    const std::string source = folder.Path() + "/source";
    bool same = true;
    try {
        MakeSource(source);
        // the stream's headers: what it holds beyond the file's bytes
        std::size_t headers;
        {
            StFileRef ref(UFileSys::NewRefFromPath(source.data(), Uint32(source.size())));
            UFileSys::StartFlatten(ref.Get());
            headers = UFileSys::GetFlattenSize(ref.Get()) - kFileSize;
            UFileSys::Close(ref.Get());
        }
        bench::Rounds r = bench::Alternate(
            kRounds,
            [&](int round) {
                const std::string to = folder.File("copy", round);
                bench::Sample s = bench::Measure([&] { PlainCopy(source, to, headers); });
                same = same && SameFiles(source, to);
                files::RemoveFile(to);
                return s;
            },
            [&](int round) {
                const std::string to = folder.File("unflattened", round);
                bench::Sample s = bench::Measure([&] { FlattenUnflatten(source, to); });
                same = same && SameFiles(source, to);
                files::RemoveFile(to);
                return s;
            });
        // for the record: what the stream's pieces cost the plain copy
        bench::Rounds aligned = bench::Alternate(
            kRounds,
            [&](int round) {
                const std::string to = folder.File("aligned", round);
                bench::Sample s = bench::Measure([&] { PlainCopy(source, to, 0); });
                files::RemoveFile(to);
                return s;
            },
            [&](int round) {
                const std::string to = folder.File("copy", round);
                bench::Sample s = bench::Measure([&] { PlainCopy(source, to, headers); });
                files::RemoveFile(to);
                return s;
            });
        const double bytes = double(kFileSize);
        std::printf("bench_flatten: %.0f MiB in pieces of %zu KiB (stream headers %zu bytes), %d rounds, fresh files "
                    "each round\n",
                    bytes / (1 << 20), kPiece >> 10, headers, kRounds);
        bench::PrintSide("plain, stream's pieces:", r.base, bytes);
        bench::PrintSide("flatten+unflatten:", r.ours, bytes);
        bench::Target("throughput ratio:", bench::RatioOf(r, bench::Ratio::Throughput), bench::Ratio::Throughput, 0.8);
        bench::PrintSide("plain, file's pieces:", aligned.base, bytes);
        bench::PrintSide("plain, stream's pieces:", aligned.ours, bytes);
        bench::PrintRatio("stream's / file's:", bench::RatioOf(aligned, bench::Ratio::Throughput), "for the record");
        std::printf("  peak RSS %ld KiB, result %s\n", PeakRssKiB(), same ? "identical" : "DIFFERENT");
        return bench::Verdict(same);
    } catch (const SError& e) {
        std::fprintf(stderr, "bench_flatten: error %d/%d\n", e.errClass, e.code);
        return 1;
    }
}
