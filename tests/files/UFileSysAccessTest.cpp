/*
 * Exercises UFileSys on real files in a temporary folder, from opening and reading to renaming,
 * copying and moving to the trash. A test makes its starting state with the standard library, acts
 * through a file reference, and then checks the disk independently of UFileSys. References carry
 * state between calls: the path, which a successful rename or move updates, and the open file,
 * which is -1 while closed. Expected failures are compared by error class and code, and several
 * tests also check that the reference or the disk was left as it was.
 */
#include "FileTestSupport.h"

#include "framework/base/UMacRoman.h"
#include "platform/files.h"

namespace {

class FileAccess : public TempFolderTest {
protected:
    SFileRef* Ref(const std::string& rel) { return RefTo(Path(rel)); }
};

// Walks one reference through open, write, read, resize and close, then uses a second one for the
// modes that depend on whether the file exists. Opening a reference that is already open, or
// reading and resizing through a closed one, gives 1/3.
TEST_F(FileAccess, OpenModesReadAndWrite)
{
    WriteFile(Path("f"), "0123456789");
    StFileRef ref(Ref("f"));
    UFileSys::Open(ref.Get(), 0, 0, kOpen_Replace, kPerm_ReadWrite);
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), 0u);   // mode 2 leaves it empty
    EXPECT_SERROR(UFileSys::Open(ref.Get(), 0, 0, kOpen_Existing, kPerm_Read), 1, 3);
    // Writing at 5 in an empty file leaves a gap that reads as zeros, so the size becomes 5 + 3 =
    // 8.
    EXPECT_EQ(UFileSys::Write(ref.Get(), 5, "abc", 3), 3u);
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), 8u);
    char buffer[16];
    // Asking for more than is left is no error: from position 5 of 8 bytes, a request for 16
    // answers 3.
    EXPECT_EQ(UFileSys::Read(ref.Get(), 5, buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(UFileSys::Read(ref.Get(), 100, buffer, 4), 0u);
    UFileSys::SetSize(ref.Get(), 6);
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), 6u);
    UFileSys::Flush(ref.Get());
    UFileSys::Close(ref.Get());
    // The length is passed because the text begins with NUL bytes and would otherwise end at once.
    // Size 6 keeps the five zeros and the 'a'.
    EXPECT_EQ(ReadFile(Path("f")), std::string("\0\0\0\0\0a", 6));
    EXPECT_SERROR(UFileSys::Read(ref.Get(), 0, buffer, 1), 1, 3);
    EXPECT_SERROR(UFileSys::SetSize(ref.Get(), 0), 1, 3);

    StFileRef missing(Ref("missing"));
    EXPECT_SERROR(UFileSys::Open(missing.Get(), 0, 0, kOpen_Existing, kPerm_Read), 4, 103);
    EXPECT_EQ(missing->file, -1);
    // This open creates the file that the previous mode could not find, which is what makes
    // kOpen_CreateNew and CreateFile fail with 115 below.
    UFileSys::Open(missing.Get(), 0, 0, kOpen_Always, kPerm_Write);
    UFileSys::Close(missing.Get());
    EXPECT_TRUE(fs::exists(Path("missing")));
    EXPECT_SERROR(UFileSys::Open(missing.Get(), 0, 0, kOpen_CreateNew, kPerm_Write), 4, 115);
    EXPECT_SERROR(UFileSys::CreateFile(missing.Get(), 0, 0), 4, 115);
}

// The count goes in as the wish and comes back as the number of bytes read. With nothing left to
// read there is no handle at all, so a caller must be ready for null.
TEST_F(FileAccess, ReadToHandleCutsAtTheEnd)
{
    WriteFile(Path("f"), std::string(100, 'x'));
    StFileRef ref(Ref("f"));
    UFileSys::OpenExisting(ref.Get(), kPerm_Read);
    Uint32 count = 100;
    // At position 99 of 100 bytes one byte is left, so the wish for 100 comes back as 1.
    StHandle h(UFileSys::ReadToHandle(ref.Get(), 99, count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(UMemory::GetHandleSize(h.Get()), 1u);
    count = 10;
    EXPECT_EQ(UFileSys::ReadToHandle(ref.Get(), 100, count), nullptr);
    EXPECT_EQ(count, 0u);
    UFileSys::Close(ref.Get());
}

// A sparse file past 4 GiB: positions and sizes keep their high bits.
TEST_F(FileAccess, PositionsAndSizesPast4GiB)
{
    constexpr Uint64 k4G = Uint64(1) << 32;
    StFileRef ref(Ref("big"));
    UFileSys::Open(ref.Get(), 0, 0, kOpen_Replace, kPerm_ReadWrite);
    EXPECT_EQ(UFileSys::Write(ref.Get(), k4G + 7, "end", 3), 3u);
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), k4G + 10);
    char buffer[8] = {};
    EXPECT_EQ(UFileSys::Read(ref.Get(), k4G + 7, buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "end");
    // Two of the three written bytes are cut off: the end moves from 4 GiB + 10 to 4 GiB + 8.
    UFileSys::SetSize(ref.Get(), k4G + 8);
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), k4G + 8);
    Uint32 count = 10;
    // The low 32 bits of the size are 8, so arithmetic in 32 bits would find 8 - 4 = 4 bytes left
    // and cut the count of 10 short.
    StHandle h(UFileSys::ReadToHandle(ref.Get(), 4, count));
    EXPECT_EQ(count, 10u) << "the whole file lies behind the position";
    UFileSys::Close(ref.Get());
    EXPECT_EQ(fs::file_size(Path("big")), k4G + 8);
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), k4G + 8) << "of a closed file";
}

TEST_F(FileAccess, ExistsCreateAndDelete)
{
    StFileRef folder(Ref("sub"));
    // Set to true first, so that the check below proves Exists clears it for a missing item.
    bool isFolder = true;
    EXPECT_FALSE(UFileSys::Exists(folder.Get(), &isFolder));
    EXPECT_FALSE(isFolder);
    UFileSys::CreateFolder(folder.Get());
    EXPECT_TRUE(UFileSys::Exists(folder.Get(), &isFolder));
    EXPECT_TRUE(isFolder);
    EXPECT_FALSE(UFileSys::Exists(nullptr, nullptr));

    StFileRef file(Ref("sub/file"));
    UFileSys::CreateFile(file.Get(), 0, 0);
    EXPECT_TRUE(UFileSys::Exists(file.Get(), &isFolder));
    EXPECT_FALSE(isFolder);
    UFileSys::OpenExisting(file.Get(), kPerm_Read);
    // A file that is open through its reference cannot be deleted. It has to be closed first, as
    // the next lines do.
    EXPECT_SERROR(UFileSys::Delete(file.Get()), 4, 116);
    UFileSys::Close(file.Get());
    UFileSys::Delete(file.Get());
    UFileSys::Delete(file.Get());   // already gone: no error
    UFileSys::DeleteFolder(folder.Get());
    UFileSys::DeleteFolder(folder.Get());
    EXPECT_FALSE(fs::exists(Path("sub")));
}

// The reference follows the item: after a successful rename or move it holds the new path and can
// be used for the next step without being made again.
TEST_F(FileAccess, RenameAndMove)
{
    fs::create_directory(Path("dest"));
    WriteFile(Path("a.txt"), "a");
    StFileRef ref(Ref("a.txt"));
    UFileSys::SetName(ref.Get(), P("b.txt"));
    EXPECT_EQ(RefPath(ref.Get()), Path("b.txt"));
    EXPECT_TRUE(fs::exists(Path("b.txt")));

    StFileRef dest(Ref("dest"));
    UFileSys::Move(ref.Get(), dest.Get());
    EXPECT_EQ(RefPath(ref.Get()), Path("dest/b.txt"));
    // The item is already in this folder, so only its name changes here.
    UFileSys::MoveAndRename(ref.Get(), dest.Get(), P("c.txt"));
    EXPECT_EQ(ReadFile(Path("dest/c.txt")), "a");

    // a failed rename keeps the old path
    StFileRef gone(Ref("gone"));
    EXPECT_SERROR(UFileSys::SetName(gone.Get(), P("x")), 4, 103);
    EXPECT_EQ(RefPath(gone.Get()), Path("gone"));
    EXPECT_THROW(UFileSys::Move(gone.Get(), dest.Get()), SError);
    EXPECT_EQ(RefPath(gone.Get()), Path("gone"));
}

TEST_F(FileAccess, RenameKeepsToTheHostsNameAndPathLimits)
{
    // Names: 255 bytes of UTF-8 fit, 256 do not; "\x8E" (an e with an
    // acute accent) takes two.
    WriteFile(Path("f"), "");
    StFileRef file(Ref("f"));
    // Lengths are counted after conversion to UTF-8: 127 accented letters and one 'n' take 127 * 2
    // + 1 = 255 bytes, while 128 accented letters take 256 although they are fewer than 255
    // characters.
    const struct {
        std::string name;
        bool fits;
    } names[] = {
        {std::string(255, 'n'), true},
        {std::string(127, '\x8E') + "n", true},
        {std::string(128, '\x8E'), false},
        {std::string(127, '\x8E') + "nn", false},
    };
    for (const auto& c : names) {
        // The same file is renamed from case to case, so the path to fall back on is whatever the
        // last successful rename left.
        const std::string before = RefPath(file.Get());
        if (c.fits) {
            UFileSys::SetName(file.Get(), P(c.name));
            EXPECT_EQ(RefPath(file.Get()), Path(UMacRoman::ToUTF8(c.name.data(), Uint32(c.name.size()))));
            EXPECT_TRUE(fs::exists(RefPath(file.Get())));
        } else {
            EXPECT_SERROR(UFileSys::SetName(file.Get(), P(c.name)), 4, 130);
            EXPECT_EQ(RefPath(file.Get()), before);
            EXPECT_TRUE(fs::exists(before));
        }
    }

    // The whole path: folders down to 150 bytes short of 4,095; a file whose
    // name brings the path to 4,095 bytes fits, one more does not.
    std::string deep = root;
    const std::size_t end = kMaxPathLength - 150 - 1; // where the file's '/' stands
    // Adds folders of 201 bytes, slash included, until the rest fits in a single name. The 'e'
    // folder then fills that rest, so the length of root does not matter.
    while (deep.size() + 1 + kMaxNameLength < end)
        deep += "/" + std::string(200, 'd');
    deep += "/" + std::string(end - deep.size() - 1, 'e');
    fs::create_directories(deep);
    WriteFile(deep + "/g", "");
    StFileRef inner(RefTo(deep + "/g"));
    // The folder path is 4,095 - 151 = 3,944 bytes long. One more goes to the slash, which leaves
    // 150 for the name.
    const Uint32 room = kMaxPathLength - Uint32(deep.size()) - 1;
    ASSERT_EQ(room, 150u);
    EXPECT_SERROR(UFileSys::SetName(inner.Get(), P(std::string(room + 1, 'g'))), 4, 130);
    EXPECT_EQ(RefPath(inner.Get()), deep + "/g");
    UFileSys::SetName(inner.Get(), P(std::string(room, 'g')));
    EXPECT_EQ(RefPath(inner.Get()).size(), kMaxPathLength);
    EXPECT_TRUE(fs::exists(RefPath(inner.Get())));

    // A folder whose contents would then lie past the limit: 4/131.
    fs::create_directories(Path("d/") + std::string(10, 's'));
    StFileRef folder(Ref("d"));
    // The slash in front counts too: 1 + 10 = 11.
    EXPECT_EQ(UFileSys::GetLongestSubpath(folder.Get()), 11u);
    fs::create_directories(deep + "/h/" + std::string(100, 's'));
    StFileRef moved(RefTo(deep + "/h"));
    EXPECT_EQ(UFileSys::GetLongestSubpath(moved.Get()), 101u);
    // The folder's own path would fit, but 3,944 + 1 + 50 + 101 = 4,096 for its contents is one
    // too many. With 49 letters the sum is 4,095 and the rename goes through.
    EXPECT_SERROR(UFileSys::SetName(moved.Get(), P(std::string(room - 100, 'h'))), 4, 131);
    EXPECT_TRUE(fs::exists(deep + "/h"));
    UFileSys::SetName(moved.Get(), P(std::string(room - 101, 'h')));
    EXPECT_TRUE(fs::exists(deep + "/" + std::string(room - 101, 'h') + "/" + std::string(100, 's')));
}

TEST_F(FileAccess, CopyFileReplacesALongerDestination)
{
    std::string data(1 << 20, '\0');
    // The i / 4096 part makes neighbouring 4,096-byte blocks differ. With i * 7 alone the pattern
    // repeats after 256 bytes, and a swapped or repeated block would go unnoticed.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = char(i * 7 + i / 4096);
    WriteFile(Path("src"), data);
    // The destination starts 5,000 bytes longer, so any old tail left behind would show up in the
    // comparison.
    WriteFile(Path("dst"), std::string((1 << 20) + 5000, 'z'));
    StFileRef src(Ref("src")), dst(Ref("dst"));
    EXPECT_TRUE(UFileSys::CopyFile(src.Get(), dst.Get()));
    EXPECT_EQ(ReadFile(Path("dst")), data);
    EXPECT_EQ(src->file, -1);
    EXPECT_EQ(dst->file, -1);

    WriteFile(Path("empty"), "");
    StFileRef empty(Ref("empty")), fresh(Ref("fresh"));
    // With no bytes to copy, the destination must still come into being.
    EXPECT_TRUE(UFileSys::CopyFile(empty.Get(), fresh.Get()));
    EXPECT_TRUE(fs::exists(Path("fresh")));
    EXPECT_EQ(fs::file_size(Path("fresh")), 0u);

    StFileRef none(Ref("none"));
    // A missing source or a null destination is answered with false, whereas a source that is
    // already open throws 1/3.
    EXPECT_FALSE(UFileSys::CopyFile(none.Get(), dst.Get()));
    EXPECT_FALSE(UFileSys::CopyFile(src.Get(), nullptr));
    UFileSys::OpenExisting(src.Get(), kPerm_Read);
    EXPECT_SERROR(UFileSys::CopyFile(src.Get(), dst.Get()), 1, 3);
}

// Points XDG_DATA_HOME into the temporary folder, so the tests fill a trash of their own and not
// the user's. The variable applies to the whole process, which is why TearDown takes it away
// again.
class Trash : public TempFolderTest {
protected:
    void SetUp() override
    {
        // Must come first: Path() needs the root that the base class sets.
        TempFolderTest::SetUp();
        fs::create_directory(Path("data"));
        setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }
};

TEST_F(Trash, MovesTheItemWithItsRecord)
{
    WriteFile(Path("old file%.txt"), "bye");
    StFileRef ref(RefTo(Path("old file%.txt")));
    UFileSys::MoveToTrash(ref.Get());
    EXPECT_FALSE(fs::exists(Path("old file%.txt")));
    EXPECT_EQ(ReadFile(Path("data/Trash/files/old file%.txt")), "bye");
    std::string info = ReadFile(Path("data/Trash/info/old file%.txt.trashinfo"));
    // In the record the space becomes %20 and the percent sign %25, while slashes stay. The name
    // in the trash folder itself is not escaped.
    std::string escaped = root + "/old%20file%25.txt";
    // The date differs from run to run, so the text is compared exactly up to that line and the
    // date by its first digits.
    EXPECT_EQ(info.substr(0, info.find("DeletionDate=")), "[Trash Info]\nPath=" + escaped + "\n");
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos);
    EXPECT_EQ(info.back(), '\n');

    // the same name again gets a number; a folder goes too
    WriteFile(Path("old file%.txt"), "again");
    // The reference still holds the original path after the first move, so it finds the newly
    // written file.
    UFileSys::MoveToTrashQuiet(ref.Get());
    EXPECT_EQ(ReadFile(Path("data/Trash/files/old file%.txt.2")), "again");
    EXPECT_TRUE(fs::exists(Path("data/Trash/info/old file%.txt.2.trashinfo")));
    fs::create_directories(Path("folder/inner"));
    StFileRef folder(RefTo(Path("folder")));
    UFileSys::MoveToTrash(folder.Get());
    EXPECT_TRUE(fs::is_directory(Path("data/Trash/files/folder/inner")));

    // a missing item is no error
    UFileSys::MoveToTrash(ref.Get());
}

TEST_F(Trash, FailureIsReportedNotIgnored)
{
    WriteFile(Path("keep"), "x");
    // the trash cannot be made: its place is taken by a file
    WriteFile(Path("data/Trash"), "not a folder");
    StFileRef ref(RefTo(Path("keep")));
    EXPECT_THROW(UFileSys::MoveToTrash(ref.Get()), SError);
    // An item that cannot reach the trash has to stay where it was and must not be deleted
    // instead.
    EXPECT_TRUE(fs::exists(Path("keep")));
}

} // namespace
