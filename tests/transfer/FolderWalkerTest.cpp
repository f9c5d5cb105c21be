// The folder walker on real temporary trees: the order it hands items out,
// the path levels it writes, links inside and outside the walked folder,
// loops, the depth limit and the 32-bit total.
#include "client/tasks/CMyFolderWalker.h"
#include "tests/files/FileTestSupport.h"

#include <functional>
#include <set>

namespace {

struct WalkedItem {
    std::vector<std::string> levels;
    bool isFolder;
    std::string path;
};

// Every item with its levels, the walked folder's own name first.
std::vector<WalkedItem> WalkAll(CMyFolderWalker& walker)
{
    std::vector<WalkedItem> out;
    for (;;) {
        Uint8 buffer[1024];
        // NextItem fills the buffer from its back: it puts the levels in front of end and moves
        // end down. Afterwards the path starts at end and reads forward from the walked folder to
        // the item.
        Uint8* end = buffer + sizeof buffer;
        Int16 room = sizeof buffer;
        Uint16 levels = 0;
        // 9 is neither of the two answers, so a folder whose flag was left unset would come out
        // here as not a folder and fail the comparison.
        Uint8 isFolder = 9;
        SFileRef* ref = walker.NextItem(end, room, levels, isFolder);
        if (!ref)
            break;
        // A negative room is how the walker says that the path did not fit; 1024 bytes are ample
        // for the trees used with this helper.
        EXPECT_GE(room, 0);
        WalkedItem item{{}, isFolder == 1, RefPath(ref)};
        const Uint8* p = end;
        for (Uint16 i = 0; i < levels; i++) {
            // Each level is two zero bytes, a length byte and the name without a terminator, so
            // "top" takes 3 + 3 = 6 bytes.
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 0);
            item.levels.emplace_back(reinterpret_cast<const char*>(p + 3), p[2]);
            p += 3 + p[2];
        }
        // The levels counted must use up exactly the bytes written, which catches a wrong level
        // count as well as a wrong length byte.
        EXPECT_EQ(p, buffer + sizeof buffer);
        out.push_back(item);
    }
    return out;
}

// The names of a folder in the order the file system lists them.
std::vector<std::string> ListingOrder(const std::string& folder)
{
    std::vector<std::string> names;
    StFileRef ref(UFileSys::NewRefFromPath(folder.data(), Uint32(folder.size())));
    StHandle listing(UFileSys::GetListing(ref.Get(), kListing_KeepShortcuts));
    Uint8 name[256];
    // Carries the position from one GetListingItem call to the next, so it has to live outside the
    // loop.
    Uint32 offset = 0;
    while (listing.Get()
           && UFileSys::GetListingItem(listing.Get(), offset, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        names.push_back(Str(name));
    return names;
}

class FolderWalkerTest : public TempFolderTest {
protected:
    // The new reference is handed to the walker and not disposed here. The caller owns the walker,
    // and errors in the tree come out of this call because the constructor raises them.
    CMyFolderWalker* Walk(const std::string& rel)
    {
        std::string p = Path(rel);
        return new CMyFolderWalker(UFileSys::NewRefFromPath(p.data(), Uint32(p.size())), nullptr);
    }
    void Folder(const std::string& rel) { fs::create_directories(Path(rel)); }
    // The target is stored as written, so a relative one is resolved from the folder that holds
    // the link: "real" at top/alias means top/real.
    void Link(const std::string& target, const std::string& rel) { fs::create_symlink(target, Path(rel)); }
};

TEST_F(FolderWalkerTest, DepthFirstEachFolderBeforeItsContentsInListingOrder)
{
    Folder("top/s/deeper");
    WriteFile(Path("top/a"), "aaaa");
    WriteFile(Path("top/b"), "bb");
    WriteFile(Path("top/s/c"), "c");
    WriteFile(Path("top/s/deeper/d"), "ddddd");

    // what the walker must give: built from the listing order, recursively
    std::vector<std::vector<std::string>> expected;
    // A std::function, because the lambda has to call itself by name through the captured
    // reference.
    std::function<void(const std::string&, std::vector<std::string>)> expect =
        [&](const std::string& folder, std::vector<std::string> levels) {
            expected.push_back(levels);
            for (const std::string& name : ListingOrder(folder)) {
                auto sub = levels;
                sub.push_back(name);
                if (fs::is_directory(folder + "/" + name))
                    expect(folder + "/" + name, sub);
                else
                    expected.push_back(sub);
            }
        };
    expect(Path("top"), {"top"});

    std::unique_ptr<CMyFolderWalker> walker(Walk("top"));
    // Seven with the walked folder itself: top, a, b, s, s/c, s/deeper and s/deeper/d. Folders add
    // nothing to the size, which is 4 + 2 + 1 + 5 = 12.
    EXPECT_EQ(walker->CountItems(), 7u);
    EXPECT_EQ(walker->TotalSize(), 12u);
    auto items = WalkAll(*walker);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); i++) {
        EXPECT_EQ(items[i].levels, expected[i]) << i;
        std::string rel;
        for (auto& l : items[i].levels)
            rel += (rel.empty() ? "" : "/") + l;
        // The levels and the reference are two accounts of the same item; joining the levels with
        // slashes must lead to the reference's path.
        EXPECT_EQ(items[i].path, Path(rel));
        EXPECT_EQ(items[i].isFolder, fs::is_directory(Path(rel)));
    }
    // exhausted stays exhausted
    Uint8 buffer[16];
    Uint8* end = buffer + 16;
    Int16 room = 16;
    Uint16 levels = 0;
    Uint8 isFolder;
    EXPECT_EQ(walker->NextItem(end, room, levels, isFolder), nullptr);
    EXPECT_EQ(levels, 0);
}

TEST_F(FolderWalkerTest, EmptyFolderGivesItselfOnly)
{
    Folder("empty");
    std::unique_ptr<CMyFolderWalker> walker(Walk("empty"));
    // The walked folder counts as an item, so even an empty tree gives 1 and not 0.
    EXPECT_EQ(walker->CountItems(), 1u);
    EXPECT_EQ(walker->TotalSize(), 0u);
    auto items = WalkAll(*walker);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].levels, std::vector<std::string>{"empty"});
    EXPECT_TRUE(items[0].isFolder);
}

TEST_F(FolderWalkerTest, LinksInsideAreWalkedOnceLinksOutsideAndLoopsAreLeftOut)
{
    Folder("top/real");
    Folder("outside/secret");
    WriteFile(Path("top/real/r.txt"), "rrr");
    WriteFile(Path("top/plain.txt"), "pp");
    WriteFile(Path("outside/secret/key"), "0123456789");
    WriteFile(Path("outside/file"), "xyz");
    Link("real", "top/alias");                   // inside: the same folder as top/real
    Link("plain.txt", "top/again.txt");          // inside: the same file as top/plain.txt
    Link(Path("outside/secret"), "top/out1");    // absolute, outside
    Link("../outside/file", "top/out2");         // relative through "..", outside
    Link("../real/../../outside", "top/real/out3"); // inside-looking text, outside target
    Link("..", "top/real/up");                   // the walked folder itself: a loop
    Link(".", "top/real/self");                  // its own folder: a loop
    Link(Path("top"), "top/root");               // the walked folder again

    std::unique_ptr<CMyFolderWalker> walker(Walk("top"));
    auto items = WalkAll(*walker);
    // A multiset keeps duplicates, so an item handed out twice through a link fails the
    // comparison; a plain set would hide it.
    std::multiset<std::string> paths;
    for (auto& item : items)
        paths.insert(item.path);
    // each real item once, under its own name, whichever road reached it first
    EXPECT_EQ(paths, (std::multiset<std::string>{Path("top"), Path("top/real"), Path("top/real/r.txt"),
                                                  Path("top/plain.txt")}));
    for (auto& item : items)
        EXPECT_EQ(item.path.find("outside"), std::string::npos);
    EXPECT_EQ(walker->CountItems(), 4u);
    // 3 bytes of r.txt and 2 of plain.txt. Following the links to the outside would add the 10
    // bytes of key or the 3 of file.
    EXPECT_EQ(walker->TotalSize(), 5u);
    // the levels of a linked folder are its target's name
    for (auto& item : items) {
        // The listing order decides whether alias or real is met first, yet the middle level must
        // read "real" either way.
        if (item.path == Path("top/real/r.txt")) {
            EXPECT_EQ(item.levels, (std::vector<std::string>{"top", "real", "r.txt"}));
        }
    }
}

TEST_F(FolderWalkerTest, LinkIntoAnInnerFolderIsFollowed)
{
    // a link whose target lies only through the link's own folder is still inside
    Folder("top/a/b");
    WriteFile(Path("top/a/b/f"), "ffff");
    Link("a/b", "top/zlink");
    std::unique_ptr<CMyFolderWalker> walker(Walk("top"));
    // top, a, b and f: the link and the direct way both lead to b, which is counted once.
    EXPECT_EQ(walker->CountItems(), 4u);
    EXPECT_EQ(walker->TotalSize(), 4u);
}

TEST_F(FolderWalkerTest, BrokenLinkAndTooDeepTreeFail)
{
    Folder("broken");
    Link("nowhere", "broken/dangling");
    try {
        // Nothing is asked of the walker here, so the error has to come from making it and not
        // from a later NextItem.
        std::unique_ptr<CMyFolderWalker> walker(Walk("broken"));
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassFile);
        EXPECT_EQ(e.code, kErrorShortcutUnresolved);
    }

    std::string deep = "deep";
    // The <= makes kMaxDepth + 1 folders below "deep", one more than the walker accepts.
    for (Uint32 i = 0; i <= CMyFolderWalker::kMaxDepth; i++)
        deep += "/d";
    Folder(deep);
    try {
        std::unique_ptr<CMyFolderWalker> walker(Walk("deep"));
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, kErrorClassFile);
        EXPECT_EQ(e.code, kErrorFolderPathTooLong);
    }
    // one level less is walked
    fs::remove(Path(deep));
    std::unique_ptr<CMyFolderWalker> walker(Walk("deep"));
    EXPECT_EQ(walker->CountItems(), CMyFolderWalker::kMaxDepth + 1);
}

TEST_F(FolderWalkerTest, FreeRoomExactFitAndOverflow)
{
    Folder("top");
    WriteFile(Path("top/abc"), "");
    std::unique_ptr<CMyFolderWalker> walker(Walk("top"));
    Uint8 buffer[64];

    // the folder itself: "top" takes 6 bytes; exactly 6 fit
    Uint8* end = buffer + sizeof buffer;
    // room, not the size of the buffer, is the limit the walker keeps to, so a tight fit can be
    // tried in a buffer of 64 bytes.
    Int16 room = 6;
    Uint16 levels = 0;
    Uint8 isFolder = 0;
    ASSERT_NE(walker->NextItem(end, room, levels, isFolder), nullptr);
    EXPECT_EQ(room, 0);
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(isFolder, 1);
    EXPECT_EQ(end, buffer + sizeof buffer - 6);

    // "abc" fits (6 bytes) but "top" then does not: -1, the item is still given
    end = buffer + sizeof buffer;
    room = 8;
    levels = 0;
    SFileRef* ref = walker->NextItem(end, room, levels, isFolder);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(RefPath(ref), Path("top/abc"));
    EXPECT_EQ(room, -1);
    EXPECT_EQ(isFolder, 0);
    // The call that overflowed has changed these values, so they are set anew. The item that did
    // not fit counts as given: the walk goes on after it and finds nothing more.
    end = buffer + sizeof buffer;
    room = 64;
    levels = 0;
    EXPECT_EQ(walker->NextItem(end, room, levels, isFolder), nullptr);
}

TEST_F(FolderWalkerTest, ContainsKnowsTheTreeByPath)
{
    Folder("top/s");
    WriteFile(Path("top/s/x"), "x");
    std::unique_ptr<CMyFolderWalker> walker(Walk("top"));
    for (const char* rel : {"top", "top/s", "top/s/x"}) {
        // A fresh reference built from the path, not one the walker gave out, so a match cannot
        // rest on the reference being the same object.
        StFileRef r(UFileSys::NewRefFromPath(Path(rel).data(), Uint32(Path(rel).size())));
        EXPECT_TRUE(walker->Contains(r.Get())) << rel;
    }
    // Nothing was created at top/y: lying below the walked folder by name is not enough to be
    // contained.
    StFileRef other(UFileSys::NewRefFromPath(Path("top/y").data(), Uint32(Path("top/y").size())));
    EXPECT_FALSE(walker->Contains(other.Get()));
}

} // namespace

namespace {

TEST_F(FolderWalkerTest, TotalOverThirtyTwoBitsIsRefused)
{
    Folder("big");
    WriteFile(Path("big/small"), "1");
    fs::resize_file(Path("big/small"), 1);
    WriteFile(Path("big/huge"), "");
    // 0xFFFFFFFF is the largest 32-bit value, so the one byte of "small" brings the sum to 2^32,
    // which no longer fits.
    fs::resize_file(Path("big/huge"), 0xFFFFFFFFull);   // sparse: no disk space used
    {
        std::unique_ptr<CMyFolderWalker> walker(Walk("big"));
        // The tree can still be walked and counted; only asking for the total raises the error.
        EXPECT_EQ(walker->CountItems(), 3u);
        try {
            walker->TotalSize();
            ADD_FAILURE() << "no error";
        } catch (const SError& e) {
            EXPECT_EQ(e.errClass, kErrorClassGeneral);
            EXPECT_EQ(e.code, kErrorOutOfRange);
        }
    }
    fs::remove(Path("big/small"));
    // A second walker, made after the removal, meets the tree without "small". Its total is
    // exactly the limit, which is still accepted.
    std::unique_ptr<CMyFolderWalker> walker(Walk("big"));
    EXPECT_EQ(walker->TotalSize(), 0xFFFFFFFFu);
}

} // namespace
