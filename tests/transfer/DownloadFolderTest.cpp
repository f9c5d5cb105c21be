/*
 * Runs folder downloads against a test peer that serves either a real remote tree or a list of
 * items made up by the test, and checks the files that land in the local folder. A test first
 * arranges both folders and the peer's behaviour, then starts the task, and pumps the loop until
 * the task is finished or has raised its gone flag. The peer's record of the session shows the
 * other side: which actions the client asked for and where it resumed. The last test needs no peer
 * and gives path bytes straight to the header's check.
 */
#include "TransferFixture.h"

#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/SMyFolderItemHeader.h"

namespace {

// The task is given the addresses of gone and cut and reports through them, so a copy of this
// struct would not see them change.
struct FolderDownload {
    CMyDownloadFldrTask* task = nullptr;
    Uint8 gone = 0;
    Uint8 cut = 0;
    // gone is tested first, so the task pointer is not followed once that flag is set.
    bool Ended() const { return gone || task->IsFinished(); }
};

class DownloadFolderTest : public TransferTest {
protected:
    void Start(FolderDownload& d, const std::string& name)
    {
        peer::Bytes path = peer::PathList({"share"});
        StFileRef target(LocalRef(name));
        // Read before the task is made, so it tells how things stood ahead of the download: true
        // for "top" and "hostile", which the tests fill first, false for "pair".
        bool existed = local.Exists(name);
        d.task = new CMyDownloadFldrTask(path.data(), Uint32(path.size()), P(name).data(), target.Get(), existed,
                                         false, &d.gone, &d.cut);
    }
    bool Run(FolderDownload& d) { return PumpUntil([&] { return d.Ended(); }); }
};

TEST_F(DownloadFolderTest, SendsSkipsAndResumesItemByItem)
{
    remote.Write("share/top/a.txt", Pattern(40000, 1));
    remote.Write("share/top/b.txt", Pattern(500, 2));
    remote.Write("share/top/c.txt", Pattern(90000, 3));
    remote.Write("share/top/sub/d.bin", Pattern(7000, 4));
    std::filesystem::create_directories(remote.At("share/top/sub/empty"));
    local.Write("top/b.txt", peer::ToBytes("mine"));                           // complete: skipped
    peer::Bytes c = Pattern(90000, 3);
    // The partial file is a true prefix of the same pattern, so comparing the whole c.txt later
    // shows that the remaining 60000 bytes were joined on at the right place.
    local.Write("top/c.txt.mpf", peer::Bytes(c.begin(), c.begin() + 30000)); // resumed
    peer::TransferFaults f;
    f.closeWhenSent = true; // the server sends the last item and closes at once
    files.SetFaults(f);
    FolderDownload d;
    Start(d, "top");
    ASSERT_TRUE(Run(d));
    ASSERT_FALSE(d.gone);
    EXPECT_EQ(local.Read("top/a.txt"), Pattern(40000, 1));
    EXPECT_EQ(local.Read("top/b.txt"), peer::ToBytes("mine"));
    EXPECT_EQ(local.Read("top/c.txt"), Pattern(90000, 3));
    EXPECT_FALSE(local.Exists("top/c.txt.mpf"));
    EXPECT_EQ(local.Read("top/sub/d.bin"), Pattern(7000, 4));
    EXPECT_TRUE(std::filesystem::is_directory(local.At("top/sub/empty")));
    // The six are a.txt, b.txt, c.txt, sub, sub/d.bin and sub/empty: skipped items and folders
    // count, the downloaded folder itself does not.
    EXPECT_EQ(d.task->itemsDone, 6u);

    auto s = files.Transfers().Sessions().at(0);
    EXPECT_EQ(s.header.kind, 1);
    // opening; a.txt 1, next; b.txt skipped; c.txt 2, next; sub; sub/d.bin 1, next; sub/empty
    EXPECT_EQ(s.actions, (std::vector<std::uint16_t>{3, 1, 3, 3, 2, 3, 3, 1, 3, 3}));
    ASSERT_EQ(s.resumeRecords.size(), 1u);
    EXPECT_EQ(s.resumeRecords[0], peer::ResumeRecord(30000));
    std::uint64_t all = peer::FlatSize("a.txt", 40000) + peer::FlatSize("b.txt", 500) + peer::FlatSize("c.txt", 90000) +
                        peer::FlatSize("d.bin", 7000);
    // b.txt lowers the total by the 4 bytes of "mine" found on disk, not by the 500 bytes the
    // server holds.
    EXPECT_EQ(d.task->transferSize, all - 4 - 30000); // less the skipped and the resumed local sizes
    EXPECT_TRUE(files.Transfers().Problems().empty());
}

TEST_F(DownloadFolderTest, HostileItemPathsNeverLeaveTheFolder)
{
    struct Case {
        const char* what;
        peer::Bytes path;
        bool isFolder;
    };
    // A path list is a two-byte level count, then for each level two zero bytes, a length byte and
    // the name. So {0, 3, 0, 0, 1, 'a'} claims three levels but holds one.
    const Case cases[] = {
        {"parent", peer::PathList({".."}), false},
        {"parent inside", peer::PathList({"x", "..", "..", "evil"}), false},
        {"dot", peer::PathList({"."}), true},
        {"slash", peer::PathList({"a/../../evil"}), false},
        {"empty name", peer::PathList({""}), false},
        {"no level", peer::PathList({}), false},
        {"NUL", peer::PathList({std::string("ev\0il", 5)}), false},
        {"announces more levels", peer::Bytes{0, 3, 0, 0, 1, 'a'}, false},
        {"link in the folder", peer::PathList({"link", "evil"}), false},
    };
    std::filesystem::create_directories(local.At("hostile"));
    TempFolder outside;
    // With this link, the path link/evil leads out of the folder although none of its levels looks
    // unusual, so a check of the names alone would not stop it.
    std::filesystem::create_directory_symlink(outside.path, local.At("hostile/link"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer::FolderItem item;
        item.pathList = c.path;
        item.isFolder = c.isFolder;
        item.name = "evil";
        item.data = peer::ToBytes("payload");
        files.SetFolderItems({item});
        FolderDownload d;
        Start(d, "hostile");
        ASSERT_TRUE(Run(d));
        EXPECT_TRUE(d.gone) << "the task ends with its error";
        // Seen from "hostile", one step up is the local folder and two steps up its parent; both
        // are searched, and then the link's target.
        EXPECT_FALSE(std::filesystem::exists(local.At("evil")));
        EXPECT_FALSE(std::filesystem::exists(local.path + "/../evil"));
        EXPECT_TRUE(std::filesystem::is_empty(outside.path));
    }
    EXPECT_FALSE(alerts.Errors().empty());
}

TEST_F(DownloadFolderTest, EachItemTakesOnlyItsOwnSize)
{
    // two items whose bytes arrive together: the second header follows the
    // first file's data at once, and a lying size is caught by the next header
    peer::FolderItem one, two;
    one.pathList = peer::PathList({"one.txt"});
    one.data = Pattern(3000, 7);
    two.pathList = peer::PathList({"two.txt"});
    two.data = Pattern(10, 8);
    files.SetFolderItems({one, two});
    FolderDownload d;
    Start(d, "pair");
    ASSERT_TRUE(Run(d));
    ASSERT_FALSE(d.gone);
    EXPECT_EQ(local.Read("pair/one.txt"), Pattern(3000, 7));
    EXPECT_EQ(local.Read("pair/two.txt"), Pattern(10, 8));

    // a size that says more than the stream: the file stays partial and the task fails
    peer::FolderItem lying = one;
    // Announces 100 bytes fewer than the flat size of a 3000-byte one.txt, so the announced end of
    // the item falls inside its stream.
    lying.announcedSize = std::uint32_t(peer::FlatSize("one.txt", 3000) - 100);
    files.SetFolderItems({lying, two});
    FolderDownload e;
    Start(e, "lying");
    ASSERT_TRUE(Run(e));
    EXPECT_TRUE(e.gone);
    EXPECT_FALSE(local.Exists("lying/one.txt"));
    EXPECT_TRUE(local.Exists("lying/one.txt.mpf"));
}

TEST_F(DownloadFolderTest, CountsAndSizesOutsideTheRange)
{
    // an item count of 65536 is not 0: the task connects and asks for items
    remote.Write("share/many/a.txt", Pattern(10));
    // 65536 is 0x10000, whose low 16 bits are all zero: a count kept in 16 bits would read as an
    // empty folder.
    files.SetNextItemCount(65536);
    FolderDownload d;
    Start(d, "many");
    // Run would wait for an end that does not come, so the wait stops at the first finished item.
    ASSERT_TRUE(PumpUntil([&] { return d.gone || d.task->itemsDone == 1; }));
    ASSERT_FALSE(d.gone);
    EXPECT_EQ(d.task->itemCount, 65536u);
    EXPECT_EQ(local.Read("many/a.txt"), Pattern(10));
    delete d.task; // the server has one item; the rest never comes

    // an item that would carry the running count past 32 bits is refused
    peer::FolderItem big;
    big.pathList = peer::PathList({"big.bin"});
    big.data = Pattern(10);
    big.announcedSize = 0xFFFFFFF0u;
    peer::FolderItem small;
    small.pathList = peer::PathList({"small.bin"});
    small.data = Pattern(100);
    // small must come first. Its stream of over 100 bytes is already counted when big announces
    // 0xFFFFFFF0, which is 16 short of 2^32; from a count of zero that size would still fit.
    files.SetFolderItems({small, big});
    FolderDownload e;
    Start(e, "big");
    ASSERT_TRUE(Run(e));
    EXPECT_TRUE(e.gone);
    EXPECT_EQ(local.Read("big/small.bin"), Pattern(100));
    EXPECT_FALSE(local.Exists("big/big.bin"));
}

TEST_F(DownloadFolderTest, ServerClosingInTheMiddleKeepsTheFinishedItems)
{
    remote.Write("share/cut/a.txt", Pattern(2000, 1));
    remote.Write("share/cut/b.txt", Pattern(200000, 2));
    peer::TransferFaults f;
    // Lets all of a.txt through and roughly a quarter of b.txt, so the close falls inside the
    // second file.
    f.closeAfter = peer::FlatSize("a.txt", 2000) + 50000;
    files.SetFaults(f);
    FolderDownload d;
    Start(d, "cut");
    ASSERT_TRUE(Run(d));
    EXPECT_TRUE(d.gone);
    EXPECT_TRUE(d.cut);
    EXPECT_EQ(local.Read("cut/a.txt"), Pattern(2000, 1));
    EXPECT_GT(local.Read("cut/b.txt.mpf").size(), 0u);
    EXPECT_FALSE(local.Exists("cut/b.txt"));
}

TEST(FolderItemHeader, ValidatesPaths)
{
    struct Case {
        peer::Bytes path;
        bool valid;
    };
    // "..." is an ordinary name; only one or two dots are refused. The last two cases show that
    // the levels must fill the given size exactly, with neither a missing nor a spare byte.
    const Case cases[] = {
        {peer::PathList({"a"}), true},
        {peer::PathList({"a", "b c", "..."}), true},
        {peer::PathList({}), false},
        {peer::PathList({".."}), false},
        {peer::PathList({"a", "."}), false},
        {peer::PathList({"a/b"}), false},
        {peer::PathList({""}), false},
        {peer::Bytes{0, 1, 0, 0, 2, 'a'}, false},     // short
        {peer::Bytes{0, 1, 0, 0, 1, 'a', 'x'}, false}, // trailing byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(SMyFolderItemHeader::IsValidItemPath(c.path.data(), Uint32(c.path.size())), c.valid)
            << peer::Hex(c.path);
}

} // namespace
