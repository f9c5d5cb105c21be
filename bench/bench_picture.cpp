// The picture decoders on large pictures (4000 x 3000) made at bench time:
// JPEG (baseline and progressive) against libjpeg decoding the same bytes
// in this process into a fresh large-page buffer (the target) and into a
// reused one (printed beside), GIF against giflib's gif2rgb, and every
// format fed in pieces of 1,460 bytes (one network segment) against the
// same decoder fed the whole file. Targets: JPEG at most 1.1 x libjpeg, GIF
// at most 1.5 x gif2rgb, pieces at most 1.2 x whole. gif2rgb runs as a
// process (its start-up, about a millisecond, counts against it); without it
// that comparison is skipped. Exits 1 when a median misses its target.
#include "bench/BenchRounds.h"
#include "framework/media/decoders/CDecompressBitmap.h"
#include "framework/media/decoders/CDecompressGif.h"
#include "framework/media/decoders/CDecompressJpeg.h"
#include "framework/media/decoders/CDecompressPict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>

#include <jpeglib.h>

namespace {

// Builds one RGB picture in memory, turns it into BMP, PICT, JPEG and GIF files, and times decodes
// of each. BMP, PICT and JPEG are encoded in this process, while the GIF passes through files in
// gDir and a shell command. The template Decode drives whichever decoder a comparison names, and
// Compare or CompareJpeg times the sides in alternating order. Each target's result is folded into
// gMet, which main hands to the verdict at the end. The encoders take their dimensions from kWidth
// and kHeight, so the pixel buffer must have exactly that size.
constexpr Uint32 kWidth = 4000, kHeight = 3000, kPiece = 1460;
constexpr int kRounds = 7;
typedef std::vector<Uint8> Bytes;

std::string gDir;

bool HasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

void WriteFile(const std::string& path, const Bytes& b)
{
    // The stream is a temporary, so it is flushed and closed when the statement ends, before a
    // shell command opens the same path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A photograph-like picture: smooth gradients, a few shapes, some noise.
Bytes MakeRgb()
{
    Bytes rgb(size_t(kWidth) * kHeight * 3);
    // The fixed seed makes the same picture on every run, so timings and file sizes can be
    // compared between runs.
    Uint32 seed = 12345;
    for (Uint32 y = 0; y < kHeight; ++y) {
        for (Uint32 x = 0; x < kWidth; ++x) {
            // Relies on unsigned arithmetic wrapping at 32 bits. The noise is taken from bit 16
            // upwards because the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            const Uint32 noise = (seed >> 16) & 15;
            // Marks 300-pixel squares, not circles: x = 650, y = 400 gives 2 + 1 = 3, which
            // divides by 3, so that square is bright in green.
            const bool disc = ((x / 300) + (y / 300)) % 3 == 0;
            Uint8* p = &rgb[(size_t(y) * kWidth + x) * 3];
            // The sum can pass 255 and wraps: at x = 3999 the gradient is 254, and noise of 15
            // makes 269, stored as 13. This puts hard edges near the right side. Blue wraps too,
            // but the bright green stays at 215 or less.
            p[0] = Uint8((x * 255 / kWidth + noise) & 255);
            p[1] = Uint8(disc ? 200 + noise : (y * 255 / kHeight));
            p[2] = Uint8(((x + y) / 16 + noise) & 255);
        }
    }
    return rgb;
}

Bytes MakeBmp(const Bytes& rgb)
{
    // BMP rows are padded to a multiple of four bytes. At 4,000 pixels the 12,000 bytes need no
    // padding; 4,001 pixels would take 12,003 bytes, rounded up to 12,004.
    const Uint32 rowBytes = (kWidth * 3 + 3) / 4 * 4;
    Bytes b(54 + size_t(rowBytes) * kHeight, 0);
    auto le32 = [&](size_t at, Uint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = Uint8(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(10, 54);
    le32(14, 40);
    le32(18, kWidth);
    le32(22, kHeight);
    b[26] = 1;
    b[28] = 24;
    for (Uint32 y = 0; y < kHeight; ++y) {
        // A positive height means the rows are stored bottom up, so picture row 0 goes last in the
        // file, at 54 + 2999 * 12000. The samples are swapped to blue, green, red below.
        Uint8* row = &b[54 + size_t(kHeight - 1 - y) * rowBytes];
        for (Uint32 x = 0; x < kWidth; ++x) {
            const Uint8* p = &rgb[(size_t(y) * kWidth + x) * 3];
            row[x * 3] = p[2];
            row[x * 3 + 1] = p[1];
            row[x * 3 + 2] = p[0];
        }
    }
    return b;
}

// PackBits: runs of three or more equal bytes, literals between.
void PackBits(const Uint8* p, Uint32 n, Bytes& out)
{
    Uint32 i = 0;
    while (i < n) {
        Uint32 run = 1;
        while (i + run < n && run < 128 && p[i + run] == p[i])
            ++run;
        if (run >= 3) {
            // Runs of 3 to 128 give count bytes 254 down to 129, which cannot be confused with
            // literal counts, 0 to 127.
            out.push_back(Uint8(257 - run));
            out.push_back(p[i]);
            i += run;
            continue;
        }
        Uint32 lit = 0;
        // A literal stops where three equal bytes begin, leaving them to the next pass as a run.
        // It takes at least one byte, because the run test above has already failed at i; a length
        // of zero would wrap the count and never advance.
        while (i + lit < n && lit < 128 &&
               !(i + lit + 2 < n && p[i + lit] == p[i + lit + 1] && p[i + lit] == p[i + lit + 2]))
            ++lit;
        out.push_back(Uint8(lit - 1));
        out.insert(out.end(), p + i, p + i + lit);
        i += lit;
    }
}

// A version 2 picture of one direct-bits image, 32 bits, packed planes.
Bytes MakePict(const Bytes& rgb)
{
    Bytes b(512, 0);
    auto be16 = [&](Uint32 v) { b.push_back(Uint8(v >> 8)); b.push_back(Uint8(v)); };
    auto be32 = [&](Uint32 v) { be16(v >> 16); be16(v); };
    // Eight bytes in the order top, left, bottom, right, so the height comes before the width.
    auto rect = [&] { be16(0); be16(0); be16(kHeight); be16(kWidth); };
    be16(0);
    rect();
    be16(0x0011);
    be16(0x02FF);
    be16(0x009A);
    be32(0xFF);
    // The row size counts four bytes a pixel, 16,000, although only three planes are packed below.
    // With the high bit set it is written as 0xBE80.
    be16(0x8000 | (kWidth * 4));
    rect();
    be16(0); be16(4); be32(0); be32(0x480000); be32(0x480000); be16(16); be16(32); be16(3); be16(8);
    be32(0); be32(0); be32(0);
    rect();
    rect();
    be16(0);
    // One row holds all its red bytes, then all green, then all blue. Grouping them this way lets
    // equal neighbours form runs, and a run may cross from one plane into the next.
    Bytes planes(size_t(kWidth) * 3), packed;
    for (Uint32 y = 0; y < kHeight; ++y) {
        for (Uint32 x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                planes[c * kWidth + x] = rgb[(size_t(y) * kWidth + x) * 3 + c];
        packed.clear();
        PackBits(planes.data(), Uint32(planes.size()), packed);
        // The packed length goes before each row as 16 bits, which the worst case of 12,094 bytes
        // fits.
        be16(Uint32(packed.size()));
        b.insert(b.end(), packed.begin(), packed.end());
    }
    be16(0x00FF);
    return b;
}

template <typename TDecoder>
void Decode(const Bytes& file, Uint32 piece)
{
    TDecoder dec(Uint32(file.size()), false);
    // Going through the base class lets this compile for every decoder type; the result is null
    // for all but GIF.
    auto* gif = dynamic_cast<CDecompressGif*>(static_cast<CDecompressImage*>(&dec));
    Uint32 given = 0;
    while (!dec.IsComplete() && given < file.size()) {
        given = std::min<Uint32>(Uint32(file.size()), given + piece);
        // Calls again on the same bytes while the decoder asks for it. For GIF a finished frame
        // also counts as a reason to go on, as long as the whole picture is not complete.
        while (dec.ProcessData(file.data(), given) || (gif && gif->IsFrameComplete() && !dec.IsComplete()))
            ;
    }
    if (!dec.IsComplete())
        std::fprintf(stderr, "bench_picture: a decode did not complete\n");
}

bool gMet = true;

// Rounds alternate the two sides so that both see the same machine.
void Compare(const char* what, const char* ours, const std::function<void()>& a, const char* theirs,
             const std::function<void()>& b, double target)
{
    // The base side, b, is passed first and ours second, the reverse of this function's own
    // parameter order.
    const bench::Rounds r = bench::Alternate(
        kRounds, [&](int) { return bench::Measure(b); }, [&](int) { return bench::Measure(a); });
    std::printf("%s\n", what);
    bench::PrintSide(theirs, r.base);
    bench::PrintSide(ours, r.ours);
    const bench::Spread s = bench::RatioOf(r, bench::Ratio::Time);
    // The target is evaluated before gMet, so a miss in an earlier comparison does not
    // short-circuit the call for this one.
    gMet = bench::Target("time ratio", s, bench::Ratio::Time, target) && gMet;
}

// The plain way to the same pixels: the library's own memory source into a
// buffer, as many rows per call as it gives. The buffer is fresh for each
// picture, aligned to and faulting in large pages (the best a new picture's
// memory can do), or the same one reused for every picture of the size.
constexpr std::size_t kLargePage = 2u << 20;

struct LargePageBuffer {
    // Rounds the size up to whole large pages, as aligned_alloc wants a multiple of the alignment:
    // 36,000,000 bytes become 18 pages, 37,748,736 bytes. The data initializer reads bytes, so
    // bytes must stay declared first.
    explicit LargePageBuffer(std::size_t size)
        : bytes((size + kLargePage - 1) / kLargePage * kLargePage),
          data(static_cast<Uint8*>(std::aligned_alloc(kLargePage, bytes)))
    {
        if (data)
            ::madvise(data, bytes, MADV_HUGEPAGE);
    }
    ~LargePageBuffer() { std::free(data); }
    LargePageBuffer(const LargePageBuffer&) = delete;
    LargePageBuffer& operator=(const LargePageBuffer&) = delete;
    std::size_t bytes;
    Uint8* data;
};

// With a null reused, the buffer is allocated, faulted in and freed inside the call, so all of
// that is timed. Otherwise reused must hold stride times height bytes, and the caller keeps
// ownership. The standard error manager ends the process on a fatal error, so no result is checked
// here.
void LibjpegDecode(const Bytes& file, Uint8* reused)
{
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&c, TRUE);
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * size_t(c.output_components);
    std::unique_ptr<LargePageBuffer> fresh;
    Uint8* pixels = reused;
    if (!pixels) {
        fresh = std::make_unique<LargePageBuffer>(stride * c.output_height);
        pixels = fresh->data;
    }
    std::vector<JSAMPROW> rows(c.output_height);
    for (JDIMENSION y = 0; y < c.output_height; ++y)
        rows[y] = pixels + stride * y;
    // The library may return fewer rows than asked for, so each call resumes at output_scanline
    // with the row pointers still to fill.
    while (c.output_scanline < c.output_height)
        jpeg_read_scanlines(&c, rows.data() + c.output_scanline, c.output_height - c.output_scanline);
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
}

// Ours beside both plain ways, the three in a rotating order each round.
void CompareJpeg(const char* kind, const Bytes& file, double target)
{
    LargePageBuffer reused(size_t(kWidth) * kHeight * 3);
    LibjpegDecode(file, reused.data); // its pages faulted in once, before the rounds
    const std::function<void()> sides[3] = {
        [&] { LibjpegDecode(file, nullptr); },
        [&] { LibjpegDecode(file, reused.data); },
        [&] { Decode<CDecompressJpeg>(file, Uint32(file.size())); },
    };
    std::vector<bench::Sample> samples[3];
    for (int round = 0; round < kRounds; ++round)
        for (int k = 0; k < 3; ++k) {
            // Round 0 runs sides 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1. Each side
            // gets one sample a round, so equal indexes in the three vectors belong to the same
            // round.
            const int side = (round + k) % 3;
            samples[side].push_back(bench::Measure(sides[side]));
        }
    std::printf("JPEG %s, ours vs libjpeg in-process\n", kind);
    bench::PrintSide("libjpeg, fresh buffer", samples[0]);
    bench::PrintSide("libjpeg, reused buffer", samples[1]);
    bench::PrintSide("ours", samples[2]);
    const bench::Spread toReused = bench::RatioOf({samples[1], samples[2]}, bench::Ratio::Time);
    bench::PrintRatio("ours / reused buffer", toReused, "printed beside");
    const bench::Spread toFresh = bench::RatioOf({samples[0], samples[2]}, bench::Ratio::Time);
    // Only the fresh-buffer ratio can fail the run; the reused one is just printed.
    gMet = bench::Target("ours / fresh buffer", toFresh, bench::Ratio::Time, target) && gMet;
}

Bytes LibjpegEncode(const Bytes& rgb, bool progressive)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that must be set first; quality and
    // progression then override them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<Uint8*>(&rgb[size_t(c.next_scanline) * kWidth * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The memory destination allocates out and settles its final address and size when compression
    // finishes, so the copy comes after that. The caller of the library owns the buffer and frees
    // it.
    Bytes b(out, out + size);
    std::free(out);
    return b;
}

std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace

int main()
{
    UGraphics::Init();
    gDir = (std::filesystem::temp_directory_path() / ("bench_picture." + std::to_string(std::rand()))).string();
    std::filesystem::create_directories(gDir);
    std::printf("pictures of %u x %u, %d rounds each side, median [range]\n", kWidth, kHeight, kRounds);
    const Bytes rgb = MakeRgb();

    const Bytes bmp = MakeBmp(rgb);
    Compare("BMP 24-bit, pieces vs whole", "pieces", [&] { Decode<CDecompressBitmap>(bmp, kPiece); }, "whole",
            [&] { Decode<CDecompressBitmap>(bmp, Uint32(bmp.size())); }, 1.2);
    const Bytes pict = MakePict(rgb);
    Compare("PICT 32-bit packed, pieces vs whole", "pieces", [&] { Decode<CDecompressPict>(pict, kPiece); }, "whole",
            [&] { Decode<CDecompressPict>(pict, Uint32(pict.size())); }, 1.2);

    for (const bool progressive : {false, true}) {
        const char* kind = progressive ? "progressive" : "baseline";
        const Bytes file = LibjpegEncode(rgb, progressive);
        CompareJpeg(kind, file, 1.1);
        // The temporary string lives until the full statement ends, so its c_str() stays valid
        // throughout Compare.
        Compare((std::string("JPEG ") + kind + ", pieces vs whole").c_str(), "pieces",
                [&] { Decode<CDecompressJpeg>(file, kPiece); }, "whole",
                [&] { Decode<CDecompressJpeg>(file, Uint32(file.size())); }, 1.2);
    }

    if (HasTool("gif2rgb")) {
        WriteFile(gDir + "/in.rgb", rgb);
        const std::string gif = gDir + "/picture.gif";
        const std::string make = "gif2rgb -s " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " < " +
                                 Quote(gDir + "/in.rgb") + " > " + Quote(gif) + " 2>/dev/null";
        // When the conversion fails, both GIF comparisons are left out and gMet keeps its value.
        if (std::system(make.c_str()) == 0) {
            const Bytes file = ReadFile(gif);
            const std::string decode = "gif2rgb -1 < " + Quote(gif) + " > /dev/null";
            Compare("GIF, ours vs gif2rgb", "ours", [&] { Decode<CDecompressGif>(file, Uint32(file.size())); },
                    "gif2rgb", [&] { (void)std::system(decode.c_str()); }, 1.5);
            Compare("GIF, pieces vs whole", "pieces", [&] { Decode<CDecompressGif>(file, kPiece); }, "whole",
                    [&] { Decode<CDecompressGif>(file, Uint32(file.size())); }, 1.2);
        }
    } else {
        std::printf("GIF: skipped (gif2rgb not installed: giflib-tools)\n");
    }
    std::filesystem::remove_all(gDir);
    return bench::Verdict(gMet);
}
