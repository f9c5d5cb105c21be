// Every fixture against the reference decode of another decoder, and the
// properties every decoder keeps: fed whole, one byte per call or in random
// pieces it gives the same pixmap and the same error; cut at any length it
// never crashes.
#include "PictureTestKit.h"

#include "framework/media/decoders/CDecompressBitmap.h"
#include "framework/media/decoders/CDecompressJpeg.h"
#include "framework/media/decoders/CDecompressPict.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// The fixture table names a decoder by its format, because each run needs a fresh decoder built by
// MakeDecoder.
enum class EFormat { kBmp, kGif, kJpeg, kPict };

// `size` is the length announced to the decoder, not the number of bytes it will get; the cutting
// test makes the two differ. The default case serves kPict and gives every path a return value.
std::unique_ptr<CDecompressImage> MakeDecoder(EFormat f, Uint32 size)
{
    switch (f) {
    case EFormat::kBmp: return std::make_unique<CDecompressBitmap>(size, false);
    case EFormat::kGif: return std::make_unique<CDecompressGif>(size, false);
    case EFormat::kJpeg: return std::make_unique<CDecompressJpeg>(size, false);
    default: return std::make_unique<CDecompressPict>(size, false);
    }
}

SOutcome DecodeAs(EFormat f, const Bytes& file, EFeed how, Uint32 seed = 1)
{
    auto dec = MakeDecoder(f, Uint32(file.size()));
    return Feed(*dec, file, how, seed);
}

// A non-zero errCode ends the reference test once the error is checked, so such a row needs no
// reference. tolerance is the largest difference allowed in a single colour byte; 0 asks for an
// exact match.
struct SFixture {
    const char* file;
    EFormat format;
    const char* reference; // a .ppm/.pgm of the final picture, or nullptr
    Int16 errCode;         // class 10 error expected, 0 for none
    // PICT colours are 16-bit: we keep the high byte, the reference rounds
    int tolerance = 0;
};

// A GIF row has no picture reference but needs an .idx file of the same stem beside it. File names
// must stay distinct after FixtureName has replaced their punctuation, since googletest refuses
// duplicate test names.
const SFixture kFixtures[] = {
    {"bmp3-24.bmp", EFormat::kBmp, "bmp3-24.ppm", 0},
    {"bmp3-8.bmp", EFormat::kBmp, "bmp3-8.ppm", 0},
    {"bmp3-4.bmp", EFormat::kBmp, "bmp3-4.ppm", 0},
    {"bmp3-1.bmp", EFormat::kBmp, "bmp3-1.ppm", 0},
    {"v5-24.bmp", EFormat::kBmp, "v5-24.ppm", 0},
    {"v5-8.bmp", EFormat::kBmp, "v5-8.ppm", 0},
    {"rle4.bmp", EFormat::kBmp, nullptr, kErrorImageUnsupported},
    {"baseline.jpg", EFormat::kJpeg, "baseline.ppm", 0},
    {"progressive.jpg", EFormat::kJpeg, "progressive.ppm", 0},
    {"restart.jpg", EFormat::kJpeg, "restart.ppm", 0},
    {"grey.jpg", EFormat::kJpeg, "grey.pgm", 0},
    {"grey-progressive.jpg", EFormat::kJpeg, "grey-progressive.pgm", 0},
    {"cmyk.jpg", EFormat::kJpeg, nullptr, kErrorImageUnsupported},
    {"indexed.pict", EFormat::kPict, "indexed.ppm", 0, 1},
    {"truecolor.pict", EFormat::kPict, "truecolor.ppm", 0},
    {"truecolor-70.pict", EFormat::kPict, "truecolor-70.ppm", 0},
    {"bilevel.pict", EFormat::kPict, "bilevel.ppm", 0},
    {"jpeg.pict", EFormat::kPict, "jpeg.ppm", 0},
    {"still.gif", EFormat::kGif, nullptr, 0},
    {"interlaced-1.gif", EFormat::kGif, nullptr, 0},
    {"interlaced-2.gif", EFormat::kGif, nullptr, 0},
    {"interlaced-3.gif", EFormat::kGif, nullptr, 0},
    {"interlaced-4.gif", EFormat::kGif, nullptr, 0},
    {"interlaced-5.gif", EFormat::kGif, nullptr, 0},
    {"interlaced-9.gif", EFormat::kGif, nullptr, 0},
    {"anim-disposal2.gif", EFormat::kGif, nullptr, 0},
    {"anim-layers.gif", EFormat::kGif, nullptr, 0},
};

class DecoderFixture : public testing::TestWithParam<SFixture> {};

// googletest takes only letters, digits and underscores in a parameter name: "bmp3-24.bmp" becomes
// "bmp3_24_bmp". The cast is needed because isalnum is undefined for negative char values.
std::string FixtureName(const testing::TestParamInfo<SFixture>& info)
{
    std::string n = info.param.file;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

// giftext writes the rows of an interlaced frame in file order.
Bytes Deinterlace(const Bytes& raw, Uint32 w, Uint32 h)
{
    Bytes out(raw.size());
    Uint32 src = 0;
    // The four GIF passes. With h = 5 they visit rows 0, then 4, then 2, then 1 and 3, so rows 0
    // to 4 of the file land on 0, 4, 2, 1, 3. src runs on across the passes; a pass that starts at
    // or below h takes nothing.
    const Uint32 start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (Uint32 y = start[pass]; y < h; y += step[pass], ++src)
            std::copy_n(raw.begin() + src * w, w, out.begin() + y * w);
    return out;
}

} // namespace

TEST_P(DecoderFixture, MatchesTheReferenceDecode)
{
    const SFixture& fx = GetParam();
    const Bytes file = ReadFixture(fx.file);
    // Stops at a fixture that could not be read, before its absence looks like a decoding error.
    ASSERT_FALSE(file.empty()) << fx.file;
    const SOutcome out = DecodeAs(fx.format, file, EFeed::kWhole);
    if (fx.errCode) {
        EXPECT_EQ(out.errClass, kErrorClassImage);
        EXPECT_EQ(out.errCode, fx.errCode);
        return;
    }
    ASSERT_EQ(out.errClass, 0) << "error " << out.errClass << "/" << out.errCode;
    EXPECT_TRUE(out.complete);
    if (fx.reference) {
        const SRgb ref = ReadPnm(fx.reference);
        ASSERT_EQ(out.rgb.width, ref.width);
        ASSERT_EQ(out.rgb.height, ref.height);
        // Equal sizes are asserted first because the loop below indexes both arrays by the length
        // of one.
        ASSERT_EQ(out.rgb.rgb.size(), ref.rgb.size());
        // Only the largest difference is kept, so a wrong picture gives one failure and not one
        // for each byte.
        int worst = 0;
        for (size_t i = 0; i < ref.rgb.size(); ++i)
            worst = std::max(worst, std::abs(int(out.rgb.rgb[i]) - int(ref.rgb[i])));
        EXPECT_LE(worst, fx.tolerance) << fx.file << " differs from " << fx.reference;
    }
    if (fx.format == EFormat::kGif) {
        // the raw indexes of every frame, as giflib reads them
        const Bytes idx = ReadFixture(std::string(fx.file).substr(0, std::string(fx.file).size() - 4) + ".idx");
        Bytes all;
        for (const SFrame& f : out.frames)
            all.insert(all.end(), f.indexes.begin(), f.indexes.end());
        Bytes expected;
        Uint32 at = 0;
        for (const SFrame& f : out.frames) {
            const Uint32 n = Uint32(f.descriptor.width) * f.descriptor.height;
            // The .idx data is cut up by the sizes the decoder reported, so a wrong descriptor
            // could point past its end. The assertion stops before the iterators do.
            ASSERT_LE(at + n, idx.size());
            Bytes raw(idx.begin() + at, idx.begin() + at + n);
            at += n;
            // 0x40 is the interlace flag of a GIF image descriptor. The decoder gives its rows in
            // display order, so the reference rows must be reordered before comparing.
            if (f.descriptor.packed & 0x40)
                raw = Deinterlace(raw, f.descriptor.width, f.descriptor.height);
            expected.insert(expected.end(), raw.begin(), raw.end());
        }
        // A frame the decoder dropped at the end would leave the comparison below equal; only the
        // unread reference bytes reveal it.
        EXPECT_EQ(at, idx.size()) << "frames missing";
        EXPECT_TRUE(all == expected) << fx.file;
    }
}

TEST_P(DecoderFixture, GivesTheSameResultWhateverThePieces)
{
    const SFixture& fx = GetParam();
    const Bytes file = ReadFixture(fx.file);
    // The whole-file run is the yardstick. Fixtures that must fail take part too, so their errors
    // have to agree as well.
    const SOutcome whole = DecodeAs(fx.format, file, EFeed::kWhole);
    const SOutcome bytes = DecodeAs(fx.format, file, EFeed::kByteByByte);
    EXPECT_TRUE(whole == bytes) << fx.file << " one byte per call";
    // Fixed seeds, printed on failure, let a failing run be repeated.
    for (Uint32 seed = 1; seed <= 5; ++seed)
        EXPECT_TRUE(whole == DecodeAs(fx.format, file, EFeed::kRandomPieces, seed)) << fx.file << " seed " << seed;
}

TEST_P(DecoderFixture, CutAtEveryLengthNeverCrashes)
{
    const SFixture& fx = GetParam();
    const Bytes file = ReadFixture(fx.file);
    // Every cut decodes twice from the first byte, so the work grows with the square of the file
    // size; files over 1200 bytes are cut at every seventh length.
    const Uint32 step = file.size() > 1200 ? 7 : 1;
    for (Uint32 n = 0; n < file.size(); n += step) {
        // A vector of its own, so that reading past the cut leaves the buffer and does not quietly
        // find the rest of the file. The first cut is empty.
        const Bytes cut(file.begin(), file.begin() + n);
        // announced whole but cut short, and announced as cut
        auto a = MakeDecoder(fx.format, Uint32(file.size()));
        // Outcomes are ignored, as a cut may end in an error or in an incomplete picture. The test
        // passes if both calls return.
        Feed(*a, cut, EFeed::kWhole);
        auto b = MakeDecoder(fx.format, n);
        Feed(*b, cut, EFeed::kWhole);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DecoderFixture, testing::ValuesIn(kFixtures), FixtureName);
