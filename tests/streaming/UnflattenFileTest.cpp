// The unflattener turns streams cut any way into one file in its folder.
#include "StreamingTestSupport.h"

#include "streaming/datahandler/CUnflattenFile.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/CListener.h"
#include "streaming/library/HostText.h"

#include "tests/peer/FlatFile.h"

#include <filesystem>
#include <vector>

using namespace Orvix;

namespace {

// Bytes 3, 10, 17 and so on, wrapping from 255 to 6 at index 37. The step 7 is odd, so the
// sequence repeats only after 256 bytes and shifted data is noticed.
peer::Bytes Pattern(std::size_t n)
{
    peer::Bytes b(n);
    for (std::size_t i = 0; i < n; i++)
        b[i] = std::uint8_t(i * 7 + 3);
    return b;
}

// Records the messages and what the file looked like at 'CrDt'.
class Recorder : public CListener {
public:
    Recorder(CUnflattenFile& u, std::string path) : CListener(nullptr), mU(u), mPath(std::move(path)) {}
    // Looks at the file and the data size while Write is still running, since both may have moved
    // on by the time it returns. A missing file is recorded as -1, which keeps it apart from an
    // empty one.
    void ListenToMessage(const CMessage& m) override
    {
        codes.push_back(m.Code());
        if (m.Code() == FourCC("CrDt")) {
            sizeAtCreate.push_back(std::filesystem::exists(mPath) ? long(std::filesystem::file_size(mPath)) : -1);
            dataSizes.push_back(mU.GetDataSize());
        }
    }
    std::vector<std::uint32_t> codes;
    std::vector<long> sizeAtCreate;
    std::vector<std::uint32_t> dataSizes;

private:
    CUnflattenFile& mU;
    std::string mPath;
};

struct Fed {
    std::vector<std::uint32_t> codes;
    std::string file;
    std::uint32_t dataSize = 0;
    bool finished = false;
};

// Writes the stream in pieces of the given size, the last one shorter if need be: 10 bytes in
// pieces of 4 go as 4, 4 and 2. The piece must not be 0, or the loop would never advance.
Fed Feed(const streamingtest::TempFolder& dir, const peer::Bytes& stream, std::size_t piece)
{
    CUnflattenFile u(CString((dir.Path("") ).c_str()), CString("movie.tmp"));
    Recorder r(u, dir.Path("movie.tmp"));
    u.AddListener(&r);
    for (std::size_t at = 0; at < stream.size(); at += piece)
        u.Write(stream.data() + at, std::uint32_t(std::min(piece, stream.size() - at)));
    Fed f;
    f.codes = r.codes;
    // Read while the unflattener still exists, so the data must be in the file after the last
    // Write and not only once the object is destroyed.
    f.file = streamingtest::ReadFile(dir.Path("movie.tmp"));
    f.dataSize = u.GetDataSize();
    f.finished = u.IsFinished();
    // The recorder is declared after the unflattener and so destroyed before it; removing it first
    // leaves no dangling listener behind.
    u.RemoveListener(&r);
    return f;
}

std::string Text(const peer::Bytes& b)
{
    return std::string(b.begin(), b.end());
}

TEST(UnflattenFile, OneBytePerWriteGivesWhatOneWriteGives)
{
    streamingtest::TempFolder a, b;
    peer::Bytes data = Pattern(10000);
    peer::Bytes stream = peer::Flatten("clip.mov", data);
    Fed whole = Feed(a, stream, stream.size());
    Fed bytes = Feed(b, stream, 1);
    EXPECT_EQ(whole.file, Text(data));
    EXPECT_EQ(bytes.file, Text(data));
    EXPECT_EQ(bytes.codes, whole.codes);
    // One message of each kind, in this order, even when every header is split across single-byte
    // writes.
    EXPECT_EQ(bytes.codes, (std::vector<std::uint32_t>{FourCC("RefL"), FourCC("CrDt")}));
    EXPECT_EQ(bytes.dataSize, 10000u);
    EXPECT_TRUE(bytes.finished);
}

TEST(UnflattenFile, CreateDataComesWithTheFileThereAndEmpty)
{
    streamingtest::TempFolder dir;
    // The stream up to the point where 500 data bytes would begin. None of them is sent, so 'CrDt'
    // must come from the headers alone, with the size known and the file still at 0 bytes.
    peer::Bytes prefix = peer::FlatPrefix("clip.mov", 0, 0, 500);
    CUnflattenFile u(CString(dir.Path("").c_str()), CString("movie.tmp"));
    Recorder r(u, dir.Path("movie.tmp"));
    u.AddListener(&r);
    u.Write(prefix.data(), std::uint32_t(prefix.size()));
    ASSERT_EQ(r.sizeAtCreate, std::vector<long>{0});
    EXPECT_EQ(r.dataSizes, std::vector<std::uint32_t>{500});
    u.RemoveListener(&r);
}

TEST(UnflattenFile, HostileStreams)
{
    peer::Bytes info = peer::FlatInfo("name", 0, 0);
    peer::Bytes data = Pattern(300);
    // These are also the first 77 bytes of data, so a fork wrongly added to the file shows in the
    // length: 377 bytes instead of 300.
    peer::Bytes other = Pattern(77);
    struct Case {
        const char* name;
        std::vector<peer::FlatFork> forks;
        // The count as stated in the stream, which need not match the list. With 0 stated, the
        // INFO fork is still taken, but the DATA fork after it is not, so no file appears.
        std::uint16_t count;
        // Compared directly with what ReadFile returns, so the marker for no file differs from "",
        // which stands for a file that exists and is empty.
        std::string file;        // "<missing>" when none is made
        std::uint32_t creates;   // 'CrDt' messages
        bool throws;
    } cases[] = {
        {"fork after the data is dropped", {{"INFO", info, {}}, {"DATA", data, {}}, {"MACR", other, {}}}, 3,
         Text(data), 1, false},
        {"fork before the data is skipped", {{"INFO", info, {}}, {"MACR", other, {}}, {"DATA", data, {}}}, 3,
         Text(data), 1, false},
        {"a second data fork rewrites the file", {{"INFO", info, {}}, {"DATA", other, {}}, {"DATA", data, {}}}, 3,
         Text(data), 2, false},
        {"fork count 0 still takes one fork", {{"INFO", info, {}}, {"DATA", data, {}}}, 0, "<missing>", 0, false},
        {"data before any info", {{"DATA", data, {}}}, 1, "<missing>", 0, true},
        {"empty name and empty data", {{"INFO", peer::FlatInfo("", 0, 0), {}}, {"DATA", {}, {}}}, 2, "", 1, false},
        {"info shorter than its name", {{"INFO", peer::Bytes(info.begin(), info.begin() + 72), {}}}, 1, "<missing>",
         0, true},
        {"empty info fork", {{"INFO", {}, {}}}, 1, "<missing>", 0, true},
        {"info above the cap", {{"INFO", info, 0xFFFFFFFFu}}, 1, "<missing>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for every case, since the entries in it are counted below.
        streamingtest::TempFolder dir;
        peer::Bytes stream = peer::FlatForks(c.forks, c.count);
        CUnflattenFile u(CString(dir.Path("").c_str()), CString("movie.tmp"));
        Recorder r(u, dir.Path("movie.tmp"));
        u.AddListener(&r);
        bool threw = false;
        try {
            u.Write(stream.data(), std::uint32_t(stream.size()));
        } catch (const CFSException& e) {
            threw = true;
            EXPECT_EQ(e.Code(), 3u);
        }
        EXPECT_EQ(threw, c.throws);
        EXPECT_EQ(streamingtest::ReadFile(dir.Path("movie.tmp")), c.file);
        EXPECT_EQ(std::uint32_t(std::count(r.codes.begin(), r.codes.end(), FourCC("CrDt"))), c.creates);
        // the INFO name never becomes a file
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), {}),
                  c.file == "<missing>" ? 0 : 1);
        u.RemoveListener(&r);
    }
}

TEST(UnflattenFile, BeforeTheirForksTheReferenceAndSizeThrow)
{
    // The folder does not exist, yet construction must succeed: nothing is opened until the stream
    // asks for a file.
    CUnflattenFile u(CString("/nonexistent/"), CString("movie.tmp"));
    struct Case {
        std::function<void()> call;
        std::uint8_t operation;
    } cases[] = {{[&] { u.GetFileRef(); }, 30}, {[&] { u.GetDataSize(); }, 17}};
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const CFSException& e) {
            EXPECT_EQ(e.Code(), 3u);
            // No system call is behind these errors, so the system code is 0 and the path empty.
            // The operation tells the two calls apart: 30 for the reference, 17 for the size.
            EXPECT_EQ(e.OSError(), 0u);
            EXPECT_EQ(e.Operation(), c.operation);
            EXPECT_TRUE(e.Path().IsEmpty());
        }
    }
}

TEST(UnflattenFile, NameThatIsNotPlainGetsNoFile)
{
    // Path steps, an empty name, a separator and a name of 34 characters are each refused with an
    // exception.
    for (const char* name : {"../x", "", ".", "..", "a/b", "0123456789012345678901234567890123"}) {
        SCOPED_TRACE(name);
        streamingtest::TempFolder dir;
        std::filesystem::create_directories(dir.Path("sub"));
        // Seen from "sub/", the name "../x" would lead to this file. Its unchanged content shows
        // that nothing was written outside the folder.
        streamingtest::WriteFile(dir.Path("x"), "keep");
        peer::Bytes stream = peer::Flatten("x", Pattern(10));
        CUnflattenFile u(CString(dir.Path("sub/").c_str()), CString(name));
        EXPECT_THROW(u.Write(stream.data(), std::uint32_t(stream.size())), CFSException);
        EXPECT_EQ(streamingtest::ReadFile(dir.Path("x")), "keep");
    }
}

TEST(UnflattenFile, InfoLargerThanTheInputKeepsWaiting)
{
    streamingtest::TempFolder dir;
    peer::Bytes info(4000, 0);
    peer::Bytes stream = peer::FlatForks({{"INFO", info, {}}}, 1);
    // INFO is the only fork, so the missing 100 bytes are the end of its 4000.
    stream.resize(stream.size() - 100);
    CUnflattenFile u(CString(dir.Path("").c_str()), CString("movie.tmp"));
    u.Write(stream.data(), std::uint32_t(stream.size()));
    // 4000 - 100 = 3900: the headers have been consumed and only the incomplete fork is held. Too
    // little input is no error here; the unflattener waits for the next Write.
    EXPECT_EQ(u.Buffered(), 3900u);
    EXPECT_FALSE(u.IsFinished());
}

} // namespace
