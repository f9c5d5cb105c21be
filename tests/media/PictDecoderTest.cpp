// PICT files built opcode by opcode: versions, the opcodes passed over,
// pixel images of every depth and packing, JPEG bands, and the errors.
#include "PictureTestKit.h"

#include "framework/media/decoders/CDecompressPict.h"

#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// Builds a PICT file by appending, so the order of calls is the order of bytes, and one builder
// serves one file. The methods return the builder for chaining, but a chain that steps into b goes
// on as SBuild and cannot come back to Op or End.
struct SPict {
    SBuild b;
    int version;
    explicit SPict(int v = 2) : version(v)
    {
        // 512 bytes of file header, a size word of 0 and the frame rectangle take 522 bytes. The
        // version opcode therefore starts at offset 522 and, in version 2, the next opcode at 526.
        b.Fill(512).Be16(0).Be16(0).Be16(0).Be16(10).Be16(10);
        if (v == 2)
            b.Be16(0x0011).Be16(0x02FF);
        else
            b.U8(0x11).U8(0x01);
    }
    SPict& Op(Uint32 op)
    {
        if (version == 1) {
            b.U8(op);
        } else {
            // Version 2 opcodes begin at even offsets: after an operand of odd length, such as the
            // five bytes of the 0x00A5 case, a zero goes in first. Version 1 has no padding.
            if (b.b.size() & 1)
                b.U8(0);
            b.Be16(op);
        }
        return *this;
    }
    SPict& Rect(Int32 top, Int32 left, Int32 bottom, Int32 right)
    {
        // Be16 keeps the low 16 bits, so a coordinate of -2 goes out as 0xFFFE.
        b.Be16(Uint32(top)).Be16(Uint32(left)).Be16(Uint32(bottom)).Be16(Uint32(right));
        return *this;
    }
    // BitsRect of a bitmap, rows as given (unpacked below 8 row bytes)
    SPict& Bitmap(Uint32 rowBytes, Uint32 height, Uint32 width, const Bytes& rows)
    {
        Op(0x90).b.Be16(rowBytes);
        // The source and destination rectangles stay 1 x 1 whatever the image size, so the decoded
        // size has to come from the bounds in front of them.
        Rect(0, 0, Int32(height), Int32(width)).Rect(0, 0, 1, 1).Rect(0, 0, 1, 1).b.Be16(0).Put(rows);
        return *this;
    }
    SPict& Record(Uint32 height, Uint32 width, Uint32 packType, Uint32 pixelSize, Uint32 components)
    {
        // The part of a pixel map that follows its row bytes, shared by direct images, indexed
        // images and the full-colour pattern, which has no Tail.
        Rect(0, 0, Int32(height), Int32(width));
        b.Be16(0).Be16(packType).Be32(0).Be32(0x480000).Be32(0x480000).Be16(pixelSize > 8 ? 16 : 0);
        b.Be16(pixelSize).Be16(components).Be16(8).Be32(0).Be32(0).Be32(0);
        return *this;
    }
    SPict& Tail() { Rect(0, 0, 1, 1).Rect(0, 0, 1, 1).b.Be16(0); return *this; }
    SPict& DirectBits(Uint32 rowBytes, Uint32 height, Uint32 width, Uint32 packType, Uint32 pixelSize,
                      Uint32 components, const Bytes& rows)
    {
        // A direct image has four more bytes ahead of its row bytes and no colour table between
        // Record and Tail.
        Op(0x9A).b.Be32(0xFF).Be16(rowBytes);
        Record(height, width, packType, pixelSize, components).Tail().b.Put(rows);
        return *this;
    }
    // PackBitsRect of an indexed pixel map with a colour table of n entries {i, i, i}
    SPict& PixMap(Uint32 rowBytes, Uint32 height, Uint32 width, Uint32 pixelSize, Uint32 entries, const Bytes& rows,
                  Uint32 badIndex = 0)
    {
        Op(0x98).b.Be16(rowBytes);
        Record(height, width, 0, pixelSize, 1);
        // The table's length is stored less one, 16 entries as 15, so entries must be at least 1.
        b.Be32(0).Be16(0).Be16(entries - 1);
        for (Uint32 i = 0; i < entries; ++i)
            b.Be16(badIndex && i == 0 ? badIndex : i).Be16(i * 0x1111).Be16(i * 0x1111).Be16(i * 0x1111);
        Tail().b.Put(rows);
        return *this;
    }
    // Going through Op gives a version 2 file of odd length its pad byte before the end opcode.
    Bytes End() { Op(version == 1 ? 0xFF : 0x00FF); return b.b; }
};

// Indexes of an 8-bit pixmap, row after row.
Bytes Indexes(const SPixmap& pm)
{
    Bytes out;
    // rowBytes can be larger than width; taking width bytes from each row leaves the padding out.
    for (Int32 y = 0; y < pm.height; ++y)
        out.insert(out.end(), pm.pixels + y * pm.rowBytes, pm.pixels + y * pm.rowBytes + pm.width);
    return out;
}

struct SResult {
    SOutcome out;
    Bytes pixels; // the pixmap's bytes, rows packed
    SPixmap pm;
};

SResult DecodePict(const Bytes& file, EFeed how = EFeed::kWhole)
{
    CDecompressPict dec(Uint32(file.size()), false);
    SResult r;
    r.out = Feed(dec, file, how);
    r.pm = dec.GetPixmap();
    // The row is passed off as width * depth / 8 one-byte pixels, so Indexes copies deeper pixmaps
    // too: 3 pixels of 32 bits make 12 bytes a row.
    if (r.pm.pixels)
        r.pixels = Indexes(SPixmap{r.pm.width * r.pm.depth / 8, r.pm.height, 8, r.pm.rowBytes, 0, 0, r.pm.pixels});
    // dec ends with this function, so its pointers are cleared and the bytes travel as the copy in
    // pixels; size, depth and colour count stay readable.
    r.pm.pixels = nullptr;
    r.pm.colors = nullptr;
    return r;
}

// A 2 x 10 bitmap: 1010000000 / 1111111111.
const Bytes kBitmapRows = {0xA0, 0x00, 0xFF, 0xC0};
// Each two-byte row holds 16 bits, of which the first ten count: 0xFF 0xC0 gives eight ones and
// then two more.
const Bytes kBitmapIndexes = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

} // namespace

TEST(PictDecoder, VersionOneBitmapIsBlackWhereItsBitsAreSet)
{
    SPict p(1);
    const SResult r = DecodePict(p.Bitmap(2, 2, 10, kBitmapRows).End());
    ASSERT_TRUE(r.out.complete) << r.out.errCode;
    EXPECT_EQ(r.pixels, kBitmapIndexes);
    EXPECT_EQ(r.out.rgb.rgb[0], 0);   // index 1: black
    EXPECT_EQ(r.out.rgb.rgb[3], 255); // index 0: white
}

TEST(PictDecoder, DrawingOpcodesArePassedOverByTheirLayouts)
{
    struct SCase {
        const char* what;
        std::function<void(SPict&)> add;
    };
    // The length conventions differ: a region or polygon size counts its own two bytes (10 is
    // followed by 8), while the word after 0x0024 does not (3 is followed by 3). 0x0280 has no
    // length at all; its high byte 2 stands for 4 bytes.
    const SCase cases[] = {
        {"0x8123, 32-bit length", [](SPict& p) { p.Op(0x8123).b.Be32(6).Fill(6, 0xFF); }},
        {"0x0280, twice the high byte", [](SPict& p) { p.Op(0x0280).b.Fill(4, 0xFF); }},
        {"0x80AB, no data", [](SPict& p) { p.Op(0x80AB); }},
        {"0x00A5, 16-bit length", [](SPict& p) { p.Op(0x00A5).b.Be16(3).Fill(3, 0xFF); }},
        {"0x00D5, 32-bit length", [](SPict& p) { p.Op(0x00D5).b.Be32(2).Fill(2, 0xFF); }},
        {"0x00B5, no data", [](SPict& p) { p.Op(0x00B5); }},
        {"long comment of odd size", [](SPict& p) { p.Op(0x00A1).b.Be16(100).Be16(3).Fill(3, 0xFF); }},
        {"long text", [](SPict& p) { p.Op(0x0028).b.Be32(0).U8(5).Text("hello"); }},
        {"text after a move", [](SPict& p) { p.Op(0x0029).b.U8(3).U8(2).Text("hi"); }},
        {"text after two moves", [](SPict& p) { p.Op(0x002B).b.U8(3).U8(4).U8(1).Text("x"); }},
        {"region drawing", [](SPict& p) { p.Op(0x0081).b.Be16(10).Fill(8, 0xFF); }},
        {"clip region", [](SPict& p) { p.Op(0x0001).b.Be16(10).Fill(8, 0xFF); }},
        {"polygon", [](SPict& p) { p.Op(0x0070).b.Be16(12).Fill(10, 0xFF); }},
        {"length-word opcode", [](SPict& p) { p.Op(0x0024).b.Be16(3).Fill(3, 0xFF); }},
        {"twelve-byte opcode", [](SPict& p) { p.Op(0x0060).b.Fill(12, 0xFF); }},
        {"dither pattern", [](SPict& p) { p.Op(0x0012).b.Be16(2).Fill(14, 0xFF); }},
        {"full-colour pattern",
         [](SPict& p) {
             // Pattern type 1 carries an 8-byte plain pattern and then a whole pixel map: 8 x 8 at
             // 1 bit, one byte a row, with a table of two colours.
             p.Op(0x0013).b.Be16(1).Fill(8, 0xFF).Be16(0x8001);
             p.Record(8, 8, 0, 1, 1);
             p.b.Be32(0).Be16(0).Be16(1).Be16(0).Be16(0).Be16(0).Be16(0).Be16(1).Be16(0xFFFF).Be16(0xFFFF).Be16(0xFFFF);
             // Eight rows of one byte, without packing counts because the row is shorter than 8
             // bytes.
             p.b.Fill(8, 0x55);
         }},
    };
    for (const SCase& c : cases) {
        SPict p;
        p.Op(0x001E); // a no-data opcode first
        c.add(p);
        // The bitmap behind the opcode comes out right only if the skip ended on its exact last
        // byte. Feeding single bytes also splits every length field.
        const SResult r = DecodePict(p.Bitmap(2, 2, 10, kBitmapRows).End(), EFeed::kByteByByte);
        EXPECT_TRUE(r.out.complete) << c.what << ": error " << r.out.errCode;
        EXPECT_EQ(r.pixels, kBitmapIndexes) << c.what;
    }
}

TEST(PictDecoder, BadStreamsGiveTheirErrors)
{
    struct SCase {
        const char* what;
        Bytes file;
        Int16 code;
    };
    // Places raw version bytes at offset 522. The 40 zeros behind them keep the decoder from
    // merely waiting for more input.
    auto header = [](const Bytes& version) {
        SBuild b;
        b.Fill(512).Be16(0).Be16(0).Be16(0).Be16(10).Be16(10).Put(version).Fill(40);
        return b.b;
    };
    SPict huge, end, ffff, pattern, table, depth24, twoPlanes, negative, noJpeg;
    // The operand starts at 532, and 532 + 0xFFFFFFFA wraps in 32 bits to 526, the offset of this
    // very opcode. A skip computed that way would read it again without end instead of reporting
    // an error.
    huge.Op(0x8100).b.Be32(0xFFFFFFFA);
    pattern.Op(0x0012).b.Be16(3).Fill(20);
    noJpeg.Op(0x8200).b.Be32(8).Fill(40, 0x11);
    // Some cases sit right at a limit: index 4 is the first one past a table of four, and type 3
    // the first past the two pattern types accepted above.
    const SCase cases[] = {
        {"a skip past the end", huge.Bitmap(2, 2, 10, kBitmapRows).End(), kErrorImageReadPastEnd},
        {"end before any image", end.End(), kErrorPictEnd},
        {"0xFFFF before any image", ffff.Op(0xFFFF).Bitmap(2, 2, 10, kBitmapRows).End(), kErrorPictEnd},
        {"no 0x11", header({0x00, 0x12}), kErrorPictBadVersion},
        {"version 2 without 0xFF", header({0x11, 0x02, 0xFE}), kErrorPictBadHeader},
        {"version 3", header({0x11, 0x03}), kErrorPictBadHeader},
        {"pattern type 3", pattern.End(), kErrorPictBadPattern},
        {"colour index past the table", table.PixMap(0x8002, 1, 2, 8, 4, {0, 1}, 4).End(), kErrorPictBadColorTable},
        {"24-bit pixels", depth24.DirectBits(0, 1, 2, 0, 24, 3, Bytes(6)).End(), kErrorImageBadData},
        {"32-bit of two components", twoPlanes.DirectBits(0, 1, 2, 0, 32, 2, Bytes(8)).End(), kErrorImageBadData},
        {"negative rectangle", negative.DirectBits(0, 1, Uint32(-2), 0, 16, 3, Bytes(4)).End(), kErrorImageNoMemory},
        {"compressed without JPEG", noJpeg.b.b, kErrorPictEmbeddedImage},
    };
    for (const SCase& c : cases) {
        // The error must not depend on how the bytes arrive.
        for (EFeed how : {EFeed::kWhole, EFeed::kByteByByte}) {
            const SResult r = DecodePict(c.file, how);
            EXPECT_TRUE(IsError(r.out, c.code)) << c.what << ": " << r.out.errCode;
        }
    }
}

TEST(PictDecoder, HeaderOnlyFilesWaitAndZerosBeforeTheVersionArePassed)
{
    // a file of 2,000 bytes of which the first 512 have arrived
    CDecompressPict waiting(2000, false);
    // Feed stops once all 512 bytes are given and a further call brings nothing new. That must
    // leave the decoder unfinished but without an error.
    const SOutcome w = Feed(waiting, Bytes(2000, 0), EFeed::kByteByByte, 1, 512);
    EXPECT_FALSE(w.complete);
    EXPECT_EQ(w.errCode, 0);
    SPict p(1);
    // Cuts off the version opcode written by the constructor, so that ten zeros can stand before a
    // new one at offset 532.
    p.b.b.resize(522);
    p.b.Fill(10).U8(0x11).U8(0x01);
    EXPECT_EQ(DecodePict(p.Bitmap(2, 2, 10, kBitmapRows).End()).pixels, kBitmapIndexes);
}

TEST(PictDecoder, DirectPixelsOfEveryPackType)
{
    struct SCase {
        const char* what;
        Uint32 rowBytes, width, packType, pixelSize, components;
        Bytes rows;
        Bytes rgba;
    };
    // Five-bit channels are shifted, not scaled: 0x7FFF gives 248, not 255. In the packed rows the
    // first byte is the packed length. 0xFE repeats the word 0x7C00 three times and 0x00 copies
    // one word, 0x001F. With planes, 0xFF 9 gives both alpha values, and 0x05 copies six bytes
    // that run on through red, green and blue.
    const SCase cases[] = {
        {"16-bit unpacked", 4, 2, 0, 16, 3, {0x7F, 0xFF, 0x00, 0x1F}, {248, 248, 248, 255, 0, 0, 248, 255}},
        {"16-bit packed by words", 8, 4, 3, 16, 3, {6, 0xFE, 0x7C, 0x00, 0x00, 0x00, 0x1F},
         {248, 0, 0, 255, 248, 0, 0, 255, 248, 0, 0, 255, 0, 0, 248, 255}},
        {"32-bit unpacked (pack type 1)", 12, 3, 1, 32, 3, {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9},
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"32-bit without pad bytes (pack type 2)", 12, 3, 2, 32, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"32-bit planes with alpha (pack type 4)", 8, 2, 4, 32, 4, {9, 0xFF, 9, 0x05, 10, 20, 30, 30, 50, 50},
         {10, 30, 50, 9, 20, 30, 50, 9}},
        {"32-bit planes, row bytes above 250", 280, 70, 4, 32, 3, {}, {}},
    };
    for (const SCase& c : cases) {
        Bytes rows = c.rows, rgba = c.rgba;
        if (c.rowBytes > 250) {
            // 70 pixels: each plane one run; the count takes two bytes
            SBuild b;
            // 0xBB is 187, and 257 - 187 = 70 copies, one full plane; three such pairs make the
            // packed length of 6.
            b.Be16(6).U8(0xBB).U8(1).U8(0xBB).U8(2).U8(0xBB).U8(3);
            rows = b.b;
            for (Uint32 x = 0; x < c.width; ++x)
                rgba.insert(rgba.end(), {1, 2, 3, 255});
        }
        SPict p;
        // The top bit marks a pixel map and is not part of the row length.
        const SResult r = DecodePict(p.DirectBits(c.rowBytes | 0x8000, 1, c.width, c.packType, c.pixelSize,
                                                  c.components, rows).End(), EFeed::kByteByByte);
        EXPECT_TRUE(r.out.complete) << c.what << ": error " << r.out.errCode;
        EXPECT_EQ(r.pm.depth, 32) << c.what;
        EXPECT_EQ(r.pixels, rgba) << c.what;
    }
}

TEST(PictDecoder, IndexedRowsPackedAndUnpacked)
{
    struct SCase {
        const char* what;
        Uint32 rowBytes, width, pixelSize;
        Bytes rows;
        Bytes indexes;
    };
    // The length in front of a packed row is one byte at 240 row bytes and two at 256. The literal
    // 0x05 asks for six bytes where two are left, so the third pixel stays 0. 0xFF 0x1B is two
    // bytes of 00 01 10 11, hence 0 to 3 twice.
    const SCase cases[] = {
        {"8-bit, byte counts (240 row bytes)", 0x80F0, 3, 8, {4, 0x02, 1, 2, 3}, {1, 2, 3}},
        {"8-bit, word counts (256 row bytes)", 0x8100, 3, 8, {0, 4, 0x02, 1, 2, 3}, {1, 2, 3}},
        {"0x80 adds nothing", 0x80F0, 3, 8, {5, 0x80, 0x02, 1, 2, 3}, {1, 2, 3}},
        {"a literal cut at the row's end", 0x80F0, 3, 8, {3, 0x05, 1, 2}, {1, 2, 0}},
        {"4 bits unpacked, 11 wide in 6 bytes", 0x8006, 11, 4, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xB0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"2 bits, a run", 0x8008, 8, 2, {2, 0xFF, 0x1B}, {0, 1, 2, 3, 0, 1, 2, 3}},
    };
    for (const SCase& c : cases) {
        SPict p;
        const SResult r = DecodePict(p.PixMap(c.rowBytes, 1, c.width, c.pixelSize, 16, c.rows).End(), EFeed::kByteByByte);
        EXPECT_TRUE(r.out.complete) << c.what << ": error " << r.out.errCode;
        EXPECT_EQ(r.pixels, c.indexes) << c.what;
        // The table written has 16 entries, yet the output is an 8-bit pixmap with a full table,
        // whatever the source depth.
        EXPECT_EQ(r.pm.colorCount, 256) << c.what;
    }
    // a packed bitmap row: 0xFE 0xAA is three bytes of 10101010
    SPict p;
    const SResult r = DecodePict(p.Bitmap(8, 1, 24, {2, 0xFE, 0xAA}).End());
    Bytes alternate;
    for (int i = 0; i < 24; ++i)
        alternate.push_back(i % 2 == 0);
    EXPECT_EQ(r.pixels, alternate);
}

TEST(PictDecoder, DirectImagesOfEightBitsOrFewerGetAGreyRamp)
{
    SPict p;
    // 0x1B holds the pixels 0, 1, 2 and 3; four levels lie 255 / 3 = 85 apart.
    const SResult r = DecodePict(p.DirectBits(0x8001, 1, 4, 0, 2, 1, {0x1B}).End());
    ASSERT_TRUE(r.out.complete);
    EXPECT_EQ(r.out.rgb.rgb, Bytes({0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}));
}

TEST(PictDecoder, JpegBandsOfOneWidthAreStacked)
{
    const Bytes baseline = ReadFixture("baseline.jpg"), progressive = ReadFixture("progressive.jpg"),
                small = ReadFixture("small.jpg");
    SPict p;
    // The stated length is 0 and filler surrounds the images, so the bands have to be found by
    // their own data. No end opcode follows the last one.
    p.Op(0x8200).b.Be32(0).Fill(30, 0x11).Put(baseline).Fill(7, 0x22).Put(small).Fill(150, 0x33).Put(progressive);
    for (EFeed how : {EFeed::kWhole, EFeed::kRandomPieces}) {
        const SResult r = DecodePict(p.b.b, how);
        ASSERT_TRUE(r.out.complete) << r.out.errCode;
        const SRgb top = ReadPnm("baseline.ppm"), bottom = ReadPnm("progressive.ppm");
        // Both kept bands are 48 wide, so the second one's RGB bytes begin exactly where the first
        // one's end.
        ASSERT_EQ(r.out.rgb.width, 48u);
        ASSERT_EQ(r.out.rgb.height, 64u) << "the 13-wide band is dropped";
        const Bytes& rgb = r.out.rgb.rgb;
        EXPECT_TRUE(std::equal(top.rgb.begin(), top.rgb.end(), rgb.begin()));
        // the later band keeps its final pass, not its first
        EXPECT_TRUE(std::equal(bottom.rgb.begin(), bottom.rgb.end(), rgb.begin() + top.rgb.size()));
    }
}
