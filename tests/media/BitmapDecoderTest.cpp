// BMP files built field by field: the cases no encoder writes, and the
// sizes and tables that must be refused before anything is allocated.
#include "PictureTestKit.h"

#include "framework/media/decoders/CDecompressBitmap.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// The defaults describe a valid 2 x 2 picture of 24 bits with a 40-byte header, so a test sets
// just the fields it is about. `used` goes into the header as the colour count, independent of how
// many entries MakeBmp writes, so the two can be made to disagree.
struct SBmpSpec {
    Uint32 width = 2, height = 2, bits = 24, compression = 0, used = 0, headerSize = 40;
    Uint32 gap = 0; // bytes between the colour table and the rows
};

// A bitmap whose rows are filled with the byte value (row index + 1).
Bytes MakeBmp(const SBmpSpec& s, Uint32 tableEntries, const Bytes* table = nullptr)
{
    // Rows are rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, 12 bytes.
    const Uint32 rowBytes = (s.bits * s.width + 31) / 32 * 4;
    const Uint32 pixelOffset = 14 + s.headerSize + tableEntries * 4 + s.gap;
    SBuild b;
    b.Text("BM").Le32(0).Le32(0).Le32(pixelOffset);
    // headerSize is only the number written here. The 40 bytes of fields follow whatever it says,
    // even for the 12-byte case.
    b.Le32(s.headerSize).Le32(s.width).Le32(s.height).Le16(1).Le16(s.bits).Le32(s.compression);
    b.Le32(0).Le32(0).Le32(0).Le32(s.used).Le32(0);
    // The comparison comes before the subtraction because the values are unsigned: 12 - 40 would
    // wrap to a huge count. The filler is not zero, so a table read from a fixed offset 54 would
    // show wrong colours.
    b.Fill(s.headerSize > 40 ? s.headerSize - 40 : 0, 0xEE);
    if (table)
        b.Put(*table);
    else
        for (Uint32 i = 0; i < tableEntries; ++i)
            b.U8(i).U8(i + 1).U8(i + 2).U8(0); // blue, green, red
    b.Fill(s.gap, 0xDD);
    // The signed cast makes a height of -2 write no rows. The other two limits keep the refused
    // giants small: a row of 16385 pixels is over 4096 bytes, so that file ends before its rows.
    for (Int32 y = 0; y < Int32(s.height) && y < 64 && rowBytes <= 4096; ++y)
        b.Fill(rowBytes, Uint8(y + 1));
    return b.b;
}

} // namespace

TEST(BitmapDecoder, SixteenBitWordsAreKeptAsTheyAre)
{
    SBmpSpec s;
    s.bits = 16;
    Bytes file = MakeBmp(s, 0);
    // bottom row (file's first): 0x7C00 red, 0x001F blue; top row: 0x03E0 green, 0x7FFF white
    const Uint8 rows[8] = {0x00, 0x7C, 0x1F, 0x00, 0xE0, 0x03, 0xFF, 0x7F};
    // With no gap or table the two 4-byte rows are the last 8 bytes of the file, and these replace
    // MakeBmp's fill.
    std::copy(rows, rows + 8, file.end() - 8);
    CDecompressBitmap dec(Uint32(file.size()), false);
    Feed(dec, file, EFeed::kWhole);
    ASSERT_TRUE(dec.IsComplete());
    const SPixmap& pm = dec.GetPixmap();
    EXPECT_EQ(pm.depth, 16);
    EXPECT_EQ(pm.rowBytes, 4);
    EXPECT_TRUE(std::equal(pm.pixels, pm.pixels + 4, rows + 4)) << "top row first";
    EXPECT_TRUE(std::equal(pm.pixels + 4, pm.pixels + 8, rows));
}

TEST(BitmapDecoder, RowBytesArePaddedToFourBytes)
{
    // 33 pixels of 1 bit need 64 / 32 = 2 words, so 8 bytes; 1 pixel of 24 bits takes 3 bytes and
    // one of padding.
    const struct { Uint32 width, bits, rowBytes; } cases[] = {
        {1, 24, 4}, {3, 24, 12}, {5, 8, 8}, {9, 4, 8}, {33, 1, 8}, {2, 32, 8},
    };
    for (const auto& c : cases) {
        SBmpSpec s;
        s.width = c.width;
        s.bits = c.bits;
        // `used` stays 0 here, so the file carries the full table of the depth: 2, 16 or 256
        // entries.
        const Bytes file = MakeBmp(s, c.bits <= 8 ? 1u << c.bits : 0);
        CDecompressBitmap dec(Uint32(file.size()), false);
        Feed(dec, file, EFeed::kWhole);
        EXPECT_TRUE(dec.IsComplete()) << c.width << "x" << c.bits;
        EXPECT_EQ(dec.GetPixmap().rowBytes, Int32(c.rowBytes)) << c.width << "x" << c.bits;
    }
}

TEST(BitmapDecoder, RefusesBadHeadersBeforeAllocating)
{
    struct SCase {
        const char* what;
        SBmpSpec spec;
        Uint32 entries;
        Int16 code;
    };
    SBmpSpec negative;
    // Stored as 0xFFFFFFFE, which is -2 when the field is read as signed.
    negative.height = Uint32(-2);
    SBmpSpec wide;
    wide.width = 16385;
    SBmpSpec huge;
    // Neither side is over 16384, so it is the product, 268,435,456 pixels, that has to be
    // refused.
    huge.width = 16384;
    huge.height = 16384;
    SBmpSpec zero;
    zero.width = 0;
    SBmpSpec tooMany;
    // The case writes no table at all: the count in the header alone must cause the refusal.
    tooMany.used = 257;
    SBmpSpec overDepth;
    overDepth.bits = 4;
    overDepth.used = 17;
    SBmpSpec deep;
    // 4,312,788 pixels of 768 bytes are 3,312,221,184 bytes, which fits in 32 unsigned bits but
    // not in 31, so a limit on pixels alone would let it through.
    deep.width = 3372;
    deep.height = 1279;
    deep.bits = 6144; // 3 GB of rows for a few million pixels
    SBmpSpec rle;
    rle.compression = 1;
    SBmpSpec os2;
    os2.headerSize = 12;
    const SCase cases[] = {
        {"negative height (top-down)", negative, 0, kErrorImageNoMemory},
        {"over 16384 wide", wide, 0, kErrorImageNoMemory},
        {"over 64 million pixels", huge, 0, kErrorImageNoMemory},
        {"zero width", zero, 0, kErrorImageNoMemory},
        {"6144 bits a pixel", deep, 0, kErrorImageNoMemory},
        {"more than 256 colours", tooMany, 0, kErrorImageBadData},
        {"more colours than 4 bits hold", overDepth, 0, kErrorImageBadData},
        {"compressed", rle, 0, kErrorImageUnsupported},
        {"a 12-byte header", os2, 0, kErrorImageUnsupported},
    };
    for (const SCase& c : cases)
        EXPECT_TRUE(IsError(Decode<CDecompressBitmap>(MakeBmp(c.spec, c.entries)), c.code)) << c.what;
    Bytes bad = MakeBmp(SBmpSpec{}, 0);
    bad[1] = 'A';
    EXPECT_TRUE(IsError(Decode<CDecompressBitmap>(bad), kErrorBmpBadSignature));
}

TEST(BitmapDecoder, ShortTablesGiveTwoHundredFiftySixEntriesTheRestBlack)
{
    SBmpSpec s;
    s.bits = 8;
    s.used = 2;
    // The rows start right after the two entries, so reading 256 entries from the file would run
    // into them.
    const Bytes file = MakeBmp(s, 2);
    CDecompressBitmap dec(Uint32(file.size()), false);
    Feed(dec, file, EFeed::kWhole);
    ASSERT_TRUE(dec.IsComplete());
    const SPixmap& pm = dec.GetPixmap();
    ASSERT_EQ(pm.colorCount, 256);
    // Entry 0 is written as blue 0, green 1, red 2 and entry 1 as 1, 2, 3; the pixmap holds them
    // red first.
    const Uint8 first[8] = {2, 1, 0, 0, 3, 2, 1, 0};
    EXPECT_TRUE(std::equal(first, first + 8, pm.colors)) << "red, green, blue, 0";
    for (int i = 2; i < 256; ++i)
        EXPECT_EQ(pm.colors[i * 4] | pm.colors[i * 4 + 1] | pm.colors[i * 4 + 2], 0) << i;
}

TEST(BitmapDecoder, TableFollowsTheHeaderSizeAndRowsThePixelOffset)
{
    // a 124-byte header as ImageMagick writes, and a gap before the rows
    SBmpSpec s;
    s.bits = 8;
    s.used = 4;
    s.headerSize = 124;
    s.gap = 6;
    const Bytes file = MakeBmp(s, 4);
    CDecompressBitmap dec(Uint32(file.size()), false);
    // The table starts at 14 + 124 = 138 and the rows at 138 + 16 + 6 = 160. Fed by single bytes,
    // the decoder has to stop and resume inside each of these parts.
    Feed(dec, file, EFeed::kByteByByte);
    ASSERT_TRUE(dec.IsComplete());
    const SPixmap& pm = dec.GetPixmap();
    EXPECT_EQ(pm.colors[4], 3); // entry 1's red
    EXPECT_EQ(pm.pixels[0], 2) << "the file's second row is the top one";
    EXPECT_EQ(pm.pixels[pm.rowBytes], 1);
}

TEST(BitmapDecoder, ColourEntriesOfADirectBitmapAreReadPast)
{
    SBmpSpec s;
    s.used = 3;
    const Bytes file = MakeBmp(s, 3);
    CDecompressBitmap dec(Uint32(file.size()), false);
    Feed(dec, file, EFeed::kWhole);
    ASSERT_TRUE(dec.IsComplete());
    EXPECT_EQ(dec.GetPixmap().pixels[0], 2);
}

TEST(BitmapDecoder, SilentDecodersMarkTheirErrors)
{
    Bytes bad = MakeBmp(SBmpSpec{}, 0);
    bad[0] = 'X';
    // Both calls fail on the same signature and differ only in the last argument, so the mark must
    // come from it.
    EXPECT_TRUE(Decode<CDecompressBitmap>(bad, EFeed::kWhole, 1, true).silent);
    EXPECT_FALSE(Decode<CDecompressBitmap>(bad, EFeed::kWhole, 1, false).silent);
}
