// The JPEG decoder around the system's library: the suspending source, the
// header wait, the size limit, files cut short and the error exit.
#include "PictureTestKit.h"

#include "framework/media/decoders/CDecompressJpeg.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// Offset of the first marker 0xFF code at or after from; the file size when none.
size_t FindMarker(const Bytes& f, Uint8 code, size_t from = 2)
{
    // The bound i + 1 keeps the two-byte comparison inside the file when its last byte is 0xFF. By
    // default the search starts behind the start marker, and a file shorter than that skips the
    // loop.
    for (size_t i = from; i + 1 < f.size(); ++i)
        if (f[i] == 0xFF && f[i + 1] == code)
            return i;
    return f.size();
}

} // namespace

TEST(JpegDecoder, AnEmptyFileIsADecodeError)
{
    EXPECT_TRUE(IsError(Decode<CDecompressJpeg>({}), kErrorImageDecode));
}

TEST(JpegDecoder, TheHeaderWaitsForEnoughOfALargerFile)
{
    const Bytes file = ReadFixture("baseline.jpg");
    // The bytes fed are the same each time and only the announced total differs. Announced as
    // 7,000 bytes the header is read; at 10,000 and 50,000 the decoder still waits for more and
    // has no size to give.
    const struct { Uint32 announced; bool sized; } cases[] = {{7000, true}, {10000, false}, {50000, false}};
    for (const auto& c : cases) {
        CDecompressJpeg dec(c.announced, false);
        dec.ProcessData(file.data(), Uint32(file.size()));
        Uint32 w, h;
        EXPECT_EQ(dec.GetSize(w, h), c.sized) << c.announced;
    }
}

TEST(JpegDecoder, GreyIsIndexedThroughARampAndColourIsRgb)
{
    const Bytes g = ReadFixture("grey.jpg");
    CDecompressJpeg greyDec(Uint32(g.size()), false);
    Feed(greyDec, g, EFeed::kWhole);
    ASSERT_TRUE(greyDec.IsComplete());
    EXPECT_EQ(greyDec.GetPixmap().depth, 8);
    ASSERT_EQ(greyDec.GetPixmap().colorCount, 256);
    // Colour entries are four bytes apart, so entry 200 starts at byte 800, and in a grey ramp it
    // holds its own index.
    EXPECT_EQ(greyDec.GetPixmap().colors[200 * 4], 200);
    const Bytes c = ReadFixture("baseline.jpg");
    CDecompressJpeg colourDec(Uint32(c.size()), false);
    Feed(colourDec, c, EFeed::kWhole);
    EXPECT_EQ(colourDec.GetPixmap().depth, 24);
    // 48 pixels of three bytes make rows of 144 bytes, and there is no colour table.
    EXPECT_EQ(colourDec.GetPixmap().rowBytes, 48 * 3);
    EXPECT_EQ(colourDec.GetPixmap().colorCount, 0);
}

TEST(JpegDecoder, AProgressiveFileFedWholeEndsInOneCall)
{
    const Bytes file = ReadFixture("progressive.jpg");
    CDecompressJpeg dec(Uint32(file.size()), false);
    // The call that completes the picture still returns true, so the end has to be read from
    // IsComplete and not from the return value.
    EXPECT_TRUE(dec.ProcessData(file.data(), Uint32(file.size())));
    EXPECT_TRUE(dec.IsComplete());
    EXPECT_TRUE(ToRgb(dec.GetPixmap()) == ReadPnm("progressive.ppm"));
}

TEST(JpegDecoder, AFileCutShortWithAllItsBytesCompletes)
{
    for (const char* name : {"baseline.jpg", "progressive.jpg"}) {
        Bytes file = ReadFixture(name);
        // Multiplying before dividing keeps the fraction: 1,000 bytes become 666, where 2 / 3
        // taken first would give 0.
        file.resize(file.size() * 2 / 3);
        const SOutcome out = Decode<CDecompressJpeg>(file, EFeed::kRandomPieces);
        EXPECT_TRUE(out.complete) << name;
        // Only the width is compared, because the part that was cut off has no reference pixels to
        // match.
        EXPECT_EQ(out.rgb.width, 48u) << name;
    }
}

TEST(JpegDecoder, ScanHeaderThenEndOfImageTerminates)
{
    const Bytes full = ReadFixture("baseline.jpg");
    const size_t sos = FindMarker(full, 0xDA);
    ASSERT_LT(sos, full.size());
    // The two length bytes are big-endian and count themselves but not the marker. A length of 00
    // 0C is 12, so the header ends at sos + 14, where the compressed data would begin.
    const size_t sosEnd = sos + 2 + ((full[sos + 2] << 8) | full[sos + 3]);
    Bytes file(full.begin(), full.begin() + sosEnd);
    // The end-of-image marker follows the scan header directly, so the scan has no data at all.
    file.push_back(0xFF);
    file.push_back(0xD9);
    for (EFeed how : {EFeed::kWhole, EFeed::kByteByByte}) {
        const SOutcome out = Decode<CDecompressJpeg>(file, how);
        // Completing and failing are both accepted. What counts is that decoding ends, within a
        // number of calls in proportion to the file's size.
        EXPECT_TRUE(out.complete || out.errCode == kErrorImageDecode);
        EXPECT_LT(out.calls, 4 * file.size());
    }
}

TEST(JpegDecoder, MarkersLongerThanWhatHasArrivedAreSkippedAsTheyCome)
{
    // a 6,000-byte comment after the start marker, fed in small pieces
    const Bytes base = ReadFixture("baseline.jpg");
    SBuild b;
    // The length field counts its own two bytes, hence 6,002 for 6,000 bytes of comment.
    b.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xFE).Be16(6002).Fill(6000, 'c');
    // Skips the fixture's own start marker, since one was already written before the comment.
    b.Put(Bytes(base.begin() + 2, base.end()));
    const SRgb ref = ReadPnm("baseline.ppm");
    // Each seed goes with another run of random pieces, and every run must give the same pixels as
    // the plain file.
    for (Uint32 seed = 1; seed <= 3; ++seed) {
        const SOutcome out = Decode<CDecompressJpeg>(b.b, EFeed::kRandomPieces, seed);
        EXPECT_TRUE(out.complete);
        EXPECT_TRUE(out.rgb == ref) << seed;
    }
}

TEST(JpegDecoder, TheCallersBufferMayMoveBetweenCalls)
{
    // every call sees the bytes at a new address; the library's restart
    // point is kept by offset
    for (const char* name : {"baseline.jpg", "progressive.jpg", "restart.jpg"}) {
        const Bytes file = ReadFixture(name);
        CDecompressJpeg dec(Uint32(file.size()), false);
        std::vector<Bytes> copies;
        // Each call gets the file from its start, 13 bytes longer than the last time.
        for (size_t n = 1; n <= file.size() && !dec.IsComplete(); n += 13) {
            copies.emplace_back(file.begin(), file.begin() + n);
            dec.ProcessData(copies.back().data(), Uint32(n));
            // At most two copies stay alive. The previous call's copy is still allocated when the
            // next one is made, so the new one cannot land at the same address.
            if (copies.size() > 2)
                copies.erase(copies.begin()); // freed: the decoder must not read it
        }
        // Steps of 13 from 1 meet the file's size only when size - 1 is a multiple of 13, so the
        // complete file is handed over once more.
        copies.emplace_back(file);
        dec.ProcessData(copies.back().data(), Uint32(file.size()));
        EXPECT_TRUE(dec.IsComplete()) << name;
        // Replaces the four characters of the extension: "restart.jpg" is compared with
        // "restart.ppm".
        const std::string ref = std::string(name).substr(0, std::string(name).size() - 4) + ".ppm";
        EXPECT_TRUE(ToRgb(dec.GetPixmap()) == ReadPnm(ref)) << name;
    }
}

TEST(JpegDecoder, OversizedPicturesAreRefusedAfterTheHeader)
{
    Bytes file = ReadFixture("baseline.jpg");
    const size_t sof = FindMarker(file, 0xC0);
    ASSERT_LT(sof, file.size());
    // In the frame header the height follows the marker, the length and the precision byte, so it
    // is at offsets 5 and 6: 0x4E20 is 20,000. The width stays 48, so the height alone gets the
    // picture refused.
    file[sof + 5] = 0x4E; // height 20,000
    file[sof + 6] = 0x20;
    EXPECT_TRUE(IsError(Decode<CDecompressJpeg>(file), kErrorImageNoMemory));
}

TEST(JpegDecoder, CorruptDataIsADecodeErrorMarkedSilentWhenAsked)
{
    Bytes file = ReadFixture("baseline.jpg");
    const size_t sof = FindMarker(file, 0xC0);
    file[sof + 4] = 3; // a sample precision of 3 bits
    const SOutcome loud = Decode<CDecompressJpeg>(file);
    EXPECT_TRUE(IsError(loud, kErrorImageDecode));
    EXPECT_FALSE(loud.silent);
    // The same corrupt bytes again; the feed and the seed are spelled out only to reach the last
    // argument, which asks for silence.
    EXPECT_TRUE(Decode<CDecompressJpeg>(file, EFeed::kWhole, 1, true).silent);
}
