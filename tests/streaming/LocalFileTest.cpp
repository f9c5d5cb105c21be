/*
 * Checks opening, reading, writing, seeking and measuring against real files in a fresh temporary
 * folder. A CFSLocalFileRefWin holds the path, and a CLocalFile built on it does the work.
 * Failures arrive as CFSException, which a helper catches and returns so that a test can compare
 * code, system error and operation number. Two parameter tables run one body over several access
 * and share values.
 */
#include "StreamingTestSupport.h"

#include "streaming/library/CFSException.h"
#include "streaming/library/CFSLocalFileRefWin.h"
#include "streaming/library/CLocalFile.h"

#include <system_error>

using namespace Orvix;
namespace fs = std::filesystem;

namespace {

// The exception stores the system's own error number as an unsigned 32-bit value; taking it from
// errc avoids a platform-specific literal.
const std::uint32_t kNoFile = std::uint32_t(std::errc::no_such_file_or_directory);

// Runs body and returns a copy of the exception it throws. If nothing is thrown, the test is
// marked as failed but goes on with a zeroed exception, so the caller's comparisons still run.
// Exceptions of another type pass through.
template <class F>
CFSException FSFailure(F body)
{
    try {
        body();
    } catch (const CFSException& e) {
        return e;
    }
    ADD_FAILURE() << "no file-system exception";
    return CFSException(0, 0, 0, CString());
}

// size and position are compared just for rows that open; a row with fails set returns before they
// are read.
struct AccessCase {
    std::uint8_t access;
    bool existing;
    bool fails;
    std::uint64_t size;     // after Open
    std::uint64_t position; // after Open
};

class AccessTable : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessTable, OpenCreatesEmptiesOrKeeps)
{
    const AccessCase& c = GetParam();
    streamingtest::TempFolder dir;
    if (c.existing)
        streamingtest::WriteFile(dir.Path("f"), "hello");
    CFSLocalFileRefWin ref(dir.Ref("f"));
    CLocalFile file(ref);
    if (c.fails) {
        CFSException e = FSFailure([&] { file.Open(c.access, CLocalFile::kShareNone); });
        EXPECT_EQ(e.Code(), 0x30000u);
        EXPECT_EQ(e.OSError(), kNoFile);
        EXPECT_EQ(e.Operation(), 23);
        EXPECT_EQ(e.Path(), ref.GetPath());
        EXPECT_FALSE(file.IsOpen());
        return;
    }
    file.Open(c.access, CLocalFile::kShareNone);
    EXPECT_EQ(file.GetSize(), c.size);
    EXPECT_EQ(file.GetPosition(), c.position);
    EXPECT_TRUE(fs::exists(dir.Path("f")));
}

// A missing file is an error for kRead alone; the other rows create it. With the five bytes of
// "hello" present, kAppend starts at 5, kWrite empties the file to size 0, and kReadWrite keeps
// all 5 bytes and starts at 0. Access 7 behaves like kReadWrite in both rows.
INSTANTIATE_TEST_SUITE_P(LocalFile, AccessTable, ::testing::Values(
    AccessCase{CLocalFile::kAppend, false, false, 0, 0}, AccessCase{CLocalFile::kAppend, true, false, 5, 5},
    AccessCase{CLocalFile::kRead, false, true, 0, 0}, AccessCase{CLocalFile::kRead, true, false, 5, 0},
    AccessCase{CLocalFile::kWrite, false, false, 0, 0}, AccessCase{CLocalFile::kWrite, true, false, 0, 0},
    AccessCase{CLocalFile::kReadWrite, false, false, 0, 0}, AccessCase{CLocalFile::kReadWrite, true, false, 5, 0},
    AccessCase{7, false, false, 0, 0}, AccessCase{7, true, false, 5, 0}));

class ShareTable : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(ShareTable, AReaderFollowsAWriterWhateverTheShareMode)
{
    streamingtest::TempFolder dir;
    CFSLocalFileRefWin ref(dir.Ref("movie"));
    CLocalFile writer(ref), reader(ref);
    writer.Open(CLocalFile::kWrite, GetParam());
    reader.Open(CLocalFile::kRead, GetParam());
    EXPECT_EQ(reader.GetSize(), 0u);
    writer.Write("abc", 3);
    // The writer has been neither flushed nor closed, so a written byte must be visible through
    // another open file at once. Holding it back in the writer would break a reader that follows
    // along.
    EXPECT_EQ(reader.GetSize(), 3u);
    writer.Write("def", 3);
    char out[8] = {};
    std::uint64_t at = 2;
    // Of the six bytes "abcdef", four remain from offset 2. Asking for 8 is no failure: the count
    // says what came, and at moves by that count, 2 + 4 = 6.
    EXPECT_EQ(reader.ReadAt(out, 8, at), 4u);
    EXPECT_EQ(std::string(out, 4), "cdef");
    EXPECT_EQ(at, 6u);
}

INSTANTIATE_TEST_SUITE_P(LocalFile, ShareTable, ::testing::Values(0, 1, 2, 3, 9));

TEST(CLocalFile, OpeningTwiceKeepsTheFirstOpen)
{
    streamingtest::TempFolder dir;
    CFSLocalFileRefWin ref(dir.Ref("f"));
    CLocalFile file(ref);
    file.Open(CLocalFile::kReadWrite, CLocalFile::kShareNone);
    file.Write("xy", 2);
    // The second Open asks for another access and is refused with system error 0. Position 2, left
    // by the write, shows that the first open was not disturbed.
    CFSException e = FSFailure([&] { file.Open(CLocalFile::kRead, CLocalFile::kShareNone); });
    EXPECT_EQ(e.Code(), 0x30016u);
    EXPECT_EQ(e.OSError(), 0u);
    EXPECT_EQ(e.Operation(), 23);
    EXPECT_EQ(file.GetPosition(), 2u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(CLocalFile, ReadsAtAndPastTheEndGiveNothing)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("f"), "12345");
    CFSLocalFileRefWin ref(dir.Ref("f"));
    CLocalFile file(ref);
    file.Open(CLocalFile::kRead, CLocalFile::kShareRead);
    char out[10];
    EXPECT_EQ(file.Read(out, 10), 5u);
    EXPECT_EQ(file.Read(out, 10), 0u);
    // ReadAt works from the offset it is given. Past the end it returns 0 without an exception and
    // leaves the offset at 100.
    std::uint64_t at = 100;
    EXPECT_EQ(file.ReadAt(out, 10, at), 0u);
    EXPECT_EQ(at, 100u);
    // positions: from the start, relative (origin 1 and any unknown byte), from the end
    file.SetPosition(CLocalFile::kFromStart, 1);
    // The steps are 1 + 2 = 3, then 3 - 1 = 2 through the unknown origin 9. From the end, 5 - 1 =
    // 4 leaves one byte to read, '5'.
    file.SetPosition(CLocalFile::kFromCurrent, 2);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.SetPosition(9, -1);
    EXPECT_EQ(file.GetPosition(), 2u);
    file.SetPosition(CLocalFile::kFromEnd, -1);
    EXPECT_EQ(file.Read(out, 10), 1u);
    EXPECT_EQ(out[0], '5');
    // A target before the start throws; it is not moved up to 0.
    EXPECT_EQ(FSFailure([&] { file.SetPosition(CLocalFile::kFromStart, -1); }).Operation(), 27);
}

TEST(CLocalFile, WritingNeverFollowsAPlantedLink)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("precious"), "keep me");
    // Opening with kWrite empties an existing file, so following this link would destroy the
    // content of "precious". That content is compared after the refusal.
    fs::create_symlink(dir.Path("precious"), dir.Path("movie.tmp"));
    CFSLocalFileRefWin ref(dir.Ref("movie.tmp"));
    CLocalFile file(ref);
    CFSException e = FSFailure([&] { file.Open(CLocalFile::kWrite, CLocalFile::kShareRead); });
    EXPECT_EQ(e.Operation(), 23);
    EXPECT_NE(e.OSError(), 0u);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(streamingtest::ReadFile(dir.Path("precious")), "keep me");
    // a folder in the way is refused too
    fs::create_directory(dir.Path("sub"));
    CFSLocalFileRefWin folder(dir.Ref("sub"));
    CLocalFile f2(folder);
    EXPECT_EQ(FSFailure([&] { f2.Open(CLocalFile::kWrite, 0); }).Operation(), 23);
}

TEST(CLocalFile, SizeOfAClosedFileComesFromItsEntry)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("f"), "1234567");
    CFSLocalFileRefWin ref(dir.Ref("f")), missing(dir.Ref("none"));
    CLocalFile file(ref), absent(missing);
    // Neither file is opened in this test. For a missing one GetSize reports operation 17, not the
    // 23 that Open uses.
    EXPECT_EQ(file.GetSize(), 7u);
    CFSException e = FSFailure([&] { absent.GetSize(); });
    EXPECT_EQ(e.Operation(), 17);
    EXPECT_EQ(e.OSError(), kNoFile);
    EXPECT_EQ(e.Code(), 0x30000u);
    // operations on a closed file fail by their own numbers
    char b[2];
    EXPECT_EQ(FSFailure([&] { file.Read(b, 2); }).Operation(), 28);
    EXPECT_EQ(FSFailure([&] { file.Write(b, 2); }).Operation(), 29);
    EXPECT_EQ(FSFailure([&] { file.Flush(); }).Operation(), 25);
}

TEST(CLocalFile, APathWithoutAHostFormIsRefused)
{
    // The explicit length of 8 keeps the zero unit inside the string. Handed to the system as a
    // zero-ended path it would stop at /tmp/a and name a different file, so Open refuses it, with
    // a code other than the one for a missing file.
    CFSLocalFileRefWin ref(CString(std::u16string(u"/tmp/a\0b", 8)));
    CLocalFile file(ref);
    CFSException e = FSFailure([&] { file.Open(CLocalFile::kWrite, 0); });
    EXPECT_EQ(e.Operation(), 23);
    EXPECT_EQ(e.Code(), 0x3000du);
}

} // namespace
