// Flavours of a drag record and how an incoming drag's blocks read back:
// text, the program's own flavours with any stored length and offset, file
// lists and promised files.
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/CView.h"
#include "framework/ui/UDragAndDrop.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PixelArt.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace {

// A drag of another program whose blocks are given as they are.
class CBlockData final : public CDragData {
public:
    // A format with no entry is one the drag doesn't offer; an entry with an empty vector is a
    // block that is there but holds no bytes.
    std::map<Uint16, std::vector<Uint8>> blocks;
    bool HasFormat(Uint16 format) override { return blocks.count(format) != 0; }
    const std::vector<Uint8>* GetBlock(Uint16 format) override
    {
        // find is used because operator[] would add the format and make HasFormat true from then
        // on. The pointer returned leads into the map and holds as long as the entry does.
        auto it = blocks.find(format);
        return it == blocks.end() ? nullptr : &it->second;
    }
};

std::vector<Uint8> Bytes(const std::string& s)
{
    return std::vector<Uint8>(s.begin(), s.end());
}

// Setting data is what makes a fresh record an incoming one. Don't copy an Incoming: both
// destructors would dispose the same record.
struct Incoming {
    SDragRecord* record = UDragAndDrop::NewDrag();
    CBlockData* data = new CBlockData;
    Incoming() { record->data = data; }
    ~Incoming() { UDragAndDrop::DisposeDrag(record); }
};

// The block an outgoing record holds for a format.
std::vector<Uint8> BlockOf(SDragRecord* record, Uint16 format)
{
    // The first flavour with the format wins, and an empty result also stands for none.
    for (SDragFlavor* f = record->flavors; f; f = f->next)
        if (f->format == format)
            return f->block;
    return {};
}

std::vector<Uint8> FileBlock(const std::vector<std::string>& paths)
{
    // A 20-byte header whose first byte is the offset of the list, then each path with its NUL,
    // then one more NUL to end the list. For "/x" that is 20 + 3 + 1 = 24 bytes.
    std::vector<Uint8> block(20, 0);
    block[0] = 20;
    for (const std::string& p : paths) {
        block.insert(block.end(), p.begin(), p.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

// Promised files go to a private folder of $TMPDIR, made once per process:
// give the whole test program a temporary folder of its own.
struct TempDirEnvironment : ::testing::Environment {
    TempFolder folder{"mirolan-dragtest-"};
    void SetUp() override { setenv("TMPDIR", folder.path.c_str(), 1); }
};
[[maybe_unused]] ::testing::Environment* const gTempDir = ::testing::AddGlobalTestEnvironment(new TempDirEnvironment);

} // namespace

TEST(DragFlavor, TextBlocksKeepMacRomanWithCrLf)
{
    struct Case {
        std::string text;
        std::string block;
    } cases[] = {
        {"a\rb", std::string("a\r\nb\0", 5)},
        {"", std::string("\0", 1)},
        {"\x8E\r", std::string("\x8E\r\n\0", 4)}, // Mac Roman stays Mac Roman inside the program
    };
    for (const Case& c : cases) {
        SDragRecord* r = UDragAndDrop::NewDrag();
        UDragAndDrop::AddFlavor(r, 1, c.text.data(), Uint32(c.text.size()), 0, 0);
        // CR grows to CR LF and a NUL is added, so the three bytes a, CR, b are stored as five.
        // Empty text still stores its NUL.
        EXPECT_EQ(BlockOf(r, kFormatText), Bytes(c.block)) << c.text;
        UDragAndDrop::DisposeDrag(r);
    }
}

TEST(DragFlavor, IncomingTextDropsLineFeeds)
{
    struct Case {
        std::string block;
        std::string text;
        Uint32 offset;
    } cases[] = {
        {std::string("a\r\nb\0", 5), "a\rb", 0},
        {std::string("a\nb\0", 4), "ab", 0},
        {std::string("a\r\nb\0zz", 7), "\rb", 1},
        {std::string("ab", 2), "ab", 0}, // no NUL: the block's end ends it
        {std::string("ab\0", 3), "", 9},
    };
    // LF is dropped, not turned into CR, so a, LF, b reads as "ab". Bytes after the NUL, such as
    // "zz", don't count, and an offset past the end gives no bytes.
    for (const Case& c : cases) {
        Incoming in;
        in.data->blocks[kFormatText] = Bytes(c.block);
        char buffer[16] = {};
        const Uint32 n = UDragAndDrop::GetFlavorData(in.record, 1, kFlavorText, buffer, sizeof buffer, c.offset);
        EXPECT_EQ(std::string(buffer, n), c.text);
        // The size is that of the whole text whatever the offset, so it can be compared with
        // c.text at offset 0 alone.
        if (c.offset == 0) {
            EXPECT_EQ(UDragAndDrop::GetFlavorSize(in.record, 1, kFlavorText), c.text.size());
        }
    }
}

TEST(DragFlavor, PrivateFlavourIsLengthThenBytes)
{
    SDragRecord* r = UDragAndDrop::NewDrag();
    UDragAndDrop::AddFlavorHandle(r, 1, FourCC("ISDR"), "wxyz", 4, 0);
    // The length takes four bytes, low byte first, so four bytes of data make a block of eight.
    EXPECT_EQ(BlockOf(r, 0x4452), Bytes(std::string("\x04\0\0\0wxyz", 8)));
    // A picture has no medium here; nothing is added.
    UDragAndDrop::AddFlavorHandle(r, 1, kFlavorPicture, "p", 1, 0);
    EXPECT_TRUE(BlockOf(r, kFormatBitmap).empty());
    UDragAndDrop::DisposeDrag(r);

    Incoming in;
    in.data->blocks[0x4452] = Bytes(std::string("\x04\0\0\0wxyz", 8));
    EXPECT_EQ(UDragAndDrop::GetFlavorSize(in.record, 1, FourCC("ISDR")), 4u);
    char buffer[10];
    // Offsets count from the first data byte, not from the length word: 1 leaves 3 of the 4 bytes.
    EXPECT_EQ(UDragAndDrop::GetFlavorData(in.record, 1, FourCC("ISDR"), buffer, 10, 1), 3u);
    EXPECT_EQ(std::string(buffer, 3), "xyz");
}

TEST(DragFlavor, PrivateReadsStayInsideTheBlock)
{
    // The size is the smaller of stored and dataBytes. The count is what is left of the size after
    // offset, at most max, and 0 when offset reaches the size. So stored 2 with 8 bytes and offset
    // 1 gives size 2 and count 1, and stored 100 with 4 bytes gives 4 and 4.
    struct Case {
        Uint32 stored;
        Uint32 dataBytes; // after the length word
        Uint32 offset;
        Uint32 max;
        Uint32 size, count;
    } cases[] = {
        {4, 4, 0, 10, 4, 4},
        {4, 4, 3, 10, 4, 1},
        {4, 4, 4, 10, 4, 0},          // offset at the stored length
        {4, 4, 5, 10, 4, 0},
        {100, 4, 0, 10, 4, 4},        // a stored length past the block
        {100, 4, 4, 10, 4, 0},        // offset at the block's end
        {100, 4, 0xFFFFFFF0, 10, 4, 0},
        {2, 8, 1, 10, 2, 1},          // a block longer than its length
        {0xFFFFFFFF, 0, 0, 10, 0, 0},
        {4, 4, 0, 2, 4, 2},
    };
    for (const Case& c : cases) {
        Incoming in;
        // The length word is built byte by byte, so its low-first order doesn't depend on the
        // host.
        std::vector<Uint8> block = {Uint8(c.stored), Uint8(c.stored >> 8), Uint8(c.stored >> 16), Uint8(c.stored >> 24)};
        for (Uint32 i = 0; i < c.dataBytes; ++i)
            block.push_back(Uint8('a' + i));
        in.data->blocks[0x4452] = block;
        char buffer[16];
        EXPECT_EQ(UDragAndDrop::GetFlavorSize(in.record, 1, FourCC("ISDR")), c.size) << c.stored << "/" << c.offset;
        EXPECT_EQ(UDragAndDrop::GetFlavorData(in.record, 1, FourCC("ISDR"), buffer, c.max, c.offset), c.count)
            << c.stored << "/" << c.offset;
    }
    // Blocks too short for the length word hold nothing.
    for (std::size_t size = 0; size < 4; ++size) {
        Incoming in;
        // Filled with 1, so a length pieced together from the partial word wouldn't come out as
        // zero by chance.
        in.data->blocks[0x4452] = std::vector<Uint8>(size, 1);
        char buffer[4];
        EXPECT_EQ(UDragAndDrop::GetFlavorSize(in.record, 1, FourCC("ISDR")), 0u);
        EXPECT_EQ(UDragAndDrop::GetFlavorData(in.record, 1, FourCC("ISDR"), buffer, 4, 0), 0u);
    }
}

TEST(DragFlavor, DroppedFilesReadBack)
{
    Incoming in;
    in.data->blocks[kFormatFiles] = FileBlock({"/tmp/a b", "/tmp/c", "/tmp/d"});
    EXPECT_TRUE(UDragAndDrop::HasFlavor(in.record, 15));
    EXPECT_EQ(UDragAndDrop::CountItems(in.record), 3u);
    // For files the size is the number of files, not of bytes.
    EXPECT_EQ(UDragAndDrop::GetFlavorSize(in.record, 1, kFlavorFile), 3u);
    const char* expected[] = {"/tmp/a b", "/tmp/c", "/tmp/d"};
    for (Uint32 item = 1; item <= 3; ++item) {
        SFileRef* ref = UDragAndDrop::GetFileRef(in.record, item);
        ASSERT_NE(ref, nullptr);
        EXPECT_STREQ(ref->path, expected[item - 1]);
        UFileSys::Dispose(ref);
    }
    // Items count from 1, so 0 and 4 lie just outside the three files.
    EXPECT_EQ(UDragAndDrop::GetFileRef(in.record, 0), nullptr);
    EXPECT_EQ(UDragAndDrop::GetFileRef(in.record, 4), nullptr);
    char buffer[5];
    // The path is cut to leave room for a NUL that the count leaves out: a buffer of 5 gives 4
    // characters. Item 0 is accepted here, although GetFileRef gives null for it.
    EXPECT_EQ(UDragAndDrop::GetFlavorData(in.record, 0, 15, buffer, sizeof buffer, 0), 4u);
    EXPECT_STREQ(buffer, "/tmp");

    // Damaged blocks name no file; a drag without files counts as one item.
    std::vector<Uint8> wide = FileBlock({"/x"});
    wide[16] = 1;
    std::vector<Uint8> farOffset = FileBlock({"/x"});
    farOffset[0] = 200;
    std::vector<Uint8> unterminated = FileBlock({"/x"});
    unterminated.resize(22);
    // Each block breaks one thing. The first has byte 16 set; the second puts the list at 200,
    // past its 24 bytes; the third is cut to 22, the header and "/x" with no NUL; the last, at 19,
    // is shorter than the header.
    for (const auto& block : {wide, farOffset, unterminated, std::vector<Uint8>(19, 0)}) {
        Incoming bad;
        bad.data->blocks[kFormatFiles] = block;
        EXPECT_EQ(UDragAndDrop::CountItems(bad.record), 0u);
        EXPECT_EQ(UDragAndDrop::GetFileRef(bad.record, 1), nullptr);
    }
    Incoming none;
    EXPECT_EQ(UDragAndDrop::CountItems(none.record), 1u);
    EXPECT_FALSE(UDragAndDrop::HasFlavor(none.record, kFlavorFile));
}

TEST(DragFlavor, IncomingRecordsTakeNoFlavours)
{
    Incoming in;
    UDragAndDrop::AddFlavor(in.record, 1, "x", 1, 0, 0);
    UDragAndDrop::AddFlavorHandle(in.record, 1, FourCC("ISDR"), "x", 1, 0);
    UDragAndDrop::AddPromisedFile(in.record, 1, "x", 0);
    // All three calls were ignored because the record has data.
    EXPECT_EQ(in.record->flavors, nullptr);
    // Acceptance is for incoming drags only.
    SDragRecord* out = UDragAndDrop::NewDrag();
    UDragAndDrop::SetAccepted(out);
    UDragAndDrop::SetAccepted(in.record);
    EXPECT_EQ(out->accepted, 0);
    EXPECT_EQ(in.record->accepted, 1);
    EXPECT_FALSE(UDragAndDrop::IsSameDrag(out, in.record)); // no drag runs
    EXPECT_TRUE(UDragAndDrop::IsSameDrag(out, out));
    EXPECT_FALSE(UDragAndDrop::IsSameDrag(out, nullptr));
    UDragAndDrop::DisposeDrag(out);
}

TEST(DragFlavor, PromisedFileNamesAreOneComponent)
{
    const std::string bad[] = {"", ".", "..", "a/b", std::string("a\0b", 3), "/etc"};
    for (const std::string& name : bad) {
        SDragRecord* r = UDragAndDrop::NewDrag();
        // The length is passed separately, so the name with a NUL inside arrives as three bytes
        // and is refused as a whole instead of being cut to "a".
        UDragAndDrop::AddPromisedFile(r, Uint32(name.size()), name.data(), 0);
        EXPECT_EQ(r->flavors, nullptr) << name;
        UDragAndDrop::DisposeDrag(r);
    }
    // Too long for the path limit.
    const std::string longName(2100, 'n');
    SDragRecord* r = UDragAndDrop::NewDrag();
    UDragAndDrop::AddPromisedFile(r, Uint32(longName.size()), longName.data(), 0);
    // The refusal leaves r empty and usable, and the next name goes into the same record. That
    // name ends in two dots, which is allowed; just the bare ".." is not.
    EXPECT_EQ(r->flavors, nullptr);

    // Mac Roman names become UTF-8 paths in one private folder.
    UDragAndDrop::AddPromisedFile(r, 6, "caf\x8E..", 0);
    SDragRecord* r2 = UDragAndDrop::NewDrag();
    UDragAndDrop::AddPromisedFile(r2, 3, "two", 0);
    Incoming in;
    // A promise is stored in the same format as dropped files, so its path can be read back by
    // handing the block to an incoming record.
    in.data->blocks[kFormatFiles] = BlockOf(r, kFormatFiles);
    Incoming in2;
    in2.data->blocks[kFormatFiles] = BlockOf(r2, kFormatFiles);
    SFileRef* a = UDragAndDrop::GetFileRef(in.record, 1);
    SFileRef* b = UDragAndDrop::GetFileRef(in2.record, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::string pa = a->path, pb = b->path;
    const std::string folder = pa.substr(0, pa.rfind('/'));
    EXPECT_EQ(pa, folder + "/caf\xC3\xA9..");
    EXPECT_EQ(pb, folder + "/two");
    // rfind with position 0 matches at the start or not at all, so this checks that the folder's
    // path begins with TMPDIR.
    EXPECT_EQ(folder.rfind(std::string(std::getenv("TMPDIR")) + "/", 0), 0u);
    struct stat st {};
    // The folder exists as soon as a name has been promised, and mode 0700 keeps other users out;
    // the files come later.
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing is made before another program takes a drop.
    EXPECT_NE(lstat(pa.c_str(), &st), 0);
    SFileRef* dropFolder = UDragAndDrop::GetDropFolder(nullptr);
    ASSERT_NE(dropFolder, nullptr);
    EXPECT_EQ(std::string(dropFolder->path), folder);
    UFileSys::Dispose(dropFolder);
    UFileSys::Dispose(a);
    UFileSys::Dispose(b);
    UDragAndDrop::DisposeDrag(r);
    UDragAndDrop::DisposeDrag(r2);
}

TEST(DragFlavor, FlavourTable)
{
    ASSERT_NE(UDragAndDrop::FindFlavorType(kFlavorText), nullptr);
    EXPECT_EQ(UDragAndDrop::FindFlavorType(kFlavorText)->format, kFormatText);
    EXPECT_EQ(UDragAndDrop::FindFlavorType(kFlavorFile)->format, kFormatFiles);
    EXPECT_EQ(UDragAndDrop::FindFlavorType(kFlavorPath)->format, kFormatPrivatePath);
    EXPECT_EQ(UDragAndDrop::FindFlavorType(kFlavorPicture)->medium, kMediumPicture);
    // A private type has no entry here, yet AddFlavorHandle still finds a format for it, so null
    // from the table doesn't mean that the type can't be used.
    EXPECT_EQ(UDragAndDrop::FindFlavorType(FourCC("ISDR")), nullptr);
    EXPECT_EQ(UDragAndDrop::GetDragAction(nullptr), 0);
}

TEST(DragFlavor, ABaseViewOffersNothingAndRefusesTheDrop)
{
    CView view(nullptr, {0, 0, 10, 10});
    SDragRecord* r = UDragAndDrop::NewDrag();
    SDragEvent e;
    // The event carries the record as an integer in extra.
    e.extra = reinterpret_cast<std::uintptr_t>(r);
    for (Uint32 step : {kMsgDragEnter, kMsgDragMove}) {
        // With copy set beforehand, none afterwards must come from the view itself.
        r->action = kDragActionCopy; // left from another view
        step == kMsgDragEnter ? view.DragEnter(e) : view.DragMove(e);
        EXPECT_EQ(r->action, kDragActionNone);
        EXPECT_TRUE(view.GetFlags() & kViewDragInside);
    }
    EXPECT_FALSE(view.Drop(e));
    view.DragLeave(e);
    // The flag is set by enter as well as by move, outlasts the refused drop and is cleared by the
    // leave.
    EXPECT_FALSE(view.GetFlags() & kViewDragInside);
    EXPECT_FALSE(view.IsDragSource(r));
    UDragAndDrop::DisposeDrag(r);
}

TEST(DragFlavor, HiliteIsATwoPixelFrameInDropBlue)
{
    pixelart::Image img(8, 7);
    UDragAndDrop::DrawHilite(img.ctx, {1, 1, 7, 6});
    EXPECT_EQ(img.At(1, 1), 0x6699CCu);
    // Right and bottom are exclusive, so the rect covers x 1 to 6 and y 1 to 5. Two pixels off
    // each side leave the hole at x 3 and 4, y 3.
    EXPECT_EQ(img.Art('o'), pixelart::Rows({"........",
                                            ".oooooo.",
                                            ".oooooo.",
                                            ".oo..oo.",
                                            ".oooooo.",
                                            ".oooooo.",
                                            "........"}));
    // The pen is back to one pixel afterwards.
    pixelart::Image after(4, 4);
    UDragAndDrop::DrawHilite(after.ctx, {0, 0, 4, 4});
    UGraphics::SetColor(after.ctx, SColor{0, 0, 0});
    UGraphics::FrameRect(after.ctx, {0, 0, 4, 4});
    // The black frame drawn last is one pixel wide and covers the edge, so the blue shows at 1, 1.
    // Had the pen stayed at two pixels, this pixel would be black.
    EXPECT_EQ(after.At(1, 1), 0x6699CCu);
}
