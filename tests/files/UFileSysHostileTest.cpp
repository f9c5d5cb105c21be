// Paths built from a server's names stay inside their folder and never follow a link.
#include "FileTestSupport.h"

namespace {

// The base is "downloads", and "outside" lies next to it as the place a path must not reach. The
// tests turn lists of levels into references below the base and then use them.
class HostilePath : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        fs::create_directories(Path("downloads/pub/docs"));
        fs::create_directory(Path("outside"));
        base.Reset(RefTo(Path("downloads")));
    }
    StFileRef base;
};

TEST_F(HostilePath, LevelsAndNamesThatWouldLeaveTheFolderAreRefused)
{
    // A refused case must throw 4/119 when the reference is made, before anything on disk is
    // touched. Texts with a NUL are given with their length, since a plain literal would end at
    // the NUL.
    struct Case {
        const char* label;
        std::vector<std::string> levels;
        std::string name;    // empty: the last level is the name
        bool refused;
        std::string expected;
    } cases[] = {
        {"plain", {"pub", "docs"}, "file", false, "downloads/pub/docs/file"},
        {"name from the last level", {"pub", "docs", "file"}, "", false, "downloads/pub/docs/file"},
        {"dot-dot level", {"pub", "..", "docs"}, "file", true, ""},
        {"dot level", {"pub", "."}, "file", true, ""},
        {"empty level", {"pub", ""}, "file", true, ""},
        {"slash in level", {"pub/../.."}, "file", true, ""},
        {"NUL in level", {std::string("pub\0x", 5)}, "file", true, ""},
        {"dot-dot as name", {"pub"}, "..", true, ""},
        {"dot as name", {"pub"}, ".", true, ""},
        {"slash in name", {"pub"}, "../x", true, ""},
        {"backslash in name", {"pub"}, "a\\b", true, ""},
        {"colon in name", {"pub"}, "x:y", true, ""},
        {"trailing dot", {"pub"}, "sub.", true, ""},
        {"NUL in name", {"pub"}, std::string("a\0b", 3), true, ""},
        {"dot-dot as last level", {"pub", ".."}, "", true, ""},
        {"empty last level", {"pub", ""}, "", true, ""},
        {"leading dot is escaped", {"pub"}, ".hidden", false, "downloads/pub/-hidden"},
    };
    for (const Case& c : cases) {
        std::vector<Uint8> list = PathList(c.levels);
        CPstr name = nullptr;
        // Declared outside the if because name points into it and is used by the calls below. An
        // empty name stays null, which makes the last level the item's name.
        P pname(c.name);
        if (!c.name.empty())
            name = pname;
        if (c.refused) {
            EXPECT_SERROR(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), name, 0, nullptr),
                          4, 119);
            continue;
        }
        StFileRef ref(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), name, 0, nullptr));
        ASSERT_TRUE(ref.Get()) << c.label;
        EXPECT_EQ(RefPath(ref.Get()), Path(c.expected)) << c.label;
        // The mark on the reference is what makes later operations keep to the folder, so it must
        // be set on references made this way.
        EXPECT_NE(ref->confined, 0u) << c.label;
    }
}

TEST_F(HostilePath, MissingFoldersAndCutListsAreHandled)
{
    std::vector<Uint8> list = PathList({"nope"});
    // A folder on the way has to exist, otherwise 4/104 is thrown. With kRef_NilIfMissing the same
    // case is answered with null and a kind.
    EXPECT_SERROR(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), P("f"), 0, nullptr), 4, 104);
    // A start value of 9 shows that the call really stores the kind.
    Uint16 kind = 9;
    EXPECT_EQ(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), P("f"), kRef_NilIfMissing, &kind),
              nullptr);
    EXPECT_EQ(kind, kPathKind_Missing);

    // a count that promises more levels than the bytes hold stops at the data
    std::vector<Uint8> cut = PathList({"pub"});
    // This is the low byte of the count, so the list now claims 200 levels while holding one.
    cut[1] = 200;
    StFileRef ref(UFileSys::NewFromPathList(base.Get(), cut.data(), Uint32(cut.size()), P("f"), 0, nullptr));
    EXPECT_EQ(RefPath(ref.Get()), Path("downloads/pub/f"));
    // a level whose name runs past the end is not used
    std::vector<Uint8> over = PathList({"pub", "docs"});
    // "docs" keeps its length of 4 but has just "do" left, so the level is dropped whole, not used
    // in its shortened form.
    over.resize(over.size() - 2);
    StFileRef ref2(UFileSys::NewFromPathList(base.Get(), over.data(), Uint32(over.size()), P("f"), 0, nullptr));
    EXPECT_EQ(RefPath(ref2.Get()), Path("downloads/pub/f"));

    // one level without a name names that level in the base folder
    std::vector<Uint8> one = PathList({"single"});
    // "single" was never created: the last item may be missing, unlike the folders leading to it.
    StFileRef ref3(UFileSys::NewFromPathList(base.Get(), one.data(), Uint32(one.size()), nullptr, 0, nullptr));
    EXPECT_EQ(RefPath(ref3.Get()), Path("downloads/single"));
}

TEST_F(HostilePath, LinksAreNotFollowedOnTheWayOrAtTheEnd)
{
    // a folder link inside the downloads pointing outside them
    fs::create_directory_symlink(Path("outside"), Path("downloads/escape"));
    std::vector<Uint8> list = PathList({"escape"});
    // The link is treated like a folder that is not there, with the same 4/104, even though its
    // target exists.
    EXPECT_SERROR(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), P("f"), 0, nullptr), 4, 104);

    // the item itself is a link to a file outside: it is neither read nor written through
    WriteFile(Path("outside/secret"), "secret");
    fs::create_symlink(Path("outside/secret"), Path("downloads/pub/file"));
    std::vector<Uint8> pub = PathList({"pub"});
    Uint16 kind;
    StFileRef ref(UFileSys::NewFromPathList(base.Get(), pub.data(), Uint32(pub.size()), P("file"), 0, &kind));
    ASSERT_TRUE(ref.Get());
    // A reference to the link itself can still be made, so that it can be shown, but its kind says
    // that it leads nowhere usable. Asking to resolve it throws 4/128.
    EXPECT_EQ(kind, kPathKind_BrokenShortcut);
    EXPECT_SERROR(UFileSys::NewFromPathList(base.Get(), pub.data(), Uint32(pub.size()), P("file"),
                                            kRef_ResolveShortcuts, nullptr),
                  4, 128);
    EXPECT_THROW(UFileSys::StartUnflatten(ref.Get()), SError);
    // Replace would empty the target if the link were followed. The check of the secret's content
    // below would then fail.
    EXPECT_THROW(UFileSys::Open(ref.Get(), 0, 0, kOpen_Replace, kPerm_ReadWrite), SError);
    EXPECT_THROW(UFileSys::StartFlatten(ref.Get()), SError);
    EXPECT_EQ(ReadFile(Path("outside/secret")), "secret");

    // a link swapped in for a folder after the reference was made is refused when used
    fs::create_directory(Path("downloads/later"));
    std::vector<Uint8> later = PathList({"later"});
    StFileRef lateRef(UFileSys::NewFromPathList(base.Get(), later.data(), Uint32(later.size()), P("x"), 0, nullptr));
    // The folder was genuine when the reference was made, so a check at that moment is not enough.
    // The path must be checked again at the time of use.
    fs::remove(Path("downloads/later"));
    fs::create_directory_symlink(Path("outside"), Path("downloads/later"));
    EXPECT_THROW(UFileSys::CreateFile(lateRef.Get(), 0, 0), SError);
    EXPECT_FALSE(fs::exists(Path("outside/x")));
    // Exists answers false for such a path and does not throw, unlike the operations that would
    // change something.
    EXPECT_FALSE(UFileSys::Exists(lateRef.Get(), nullptr));

    // a listing of a confined folder shows links as shortcuts and does not follow them
    std::vector<Uint8> none = PathList({"pub"});
    StFileRef folder(UFileSys::NewFromPathList(base.Get(), none.data(), Uint32(none.size()), nullptr, 0, nullptr));
    // "pub" still holds the link called "file" from above, which the loop looks for.
    StHandle listing(UFileSys::GetListing(folder.Get(), 0));
    ASSERT_TRUE(listing.Get());
    Uint32 offset = 0, type = 0;
    Uint8 name[256];
    bool sawFile = false;
    // The offset carries the position from one call to the next and has to start at 0. Details
    // that are not wanted are passed as null.
    while (UFileSys::GetListingItem(listing.Get(), offset, name, &type, nullptr, nullptr, nullptr, nullptr, nullptr)) {
        if (Str(name) == "file") {
            sawFile = true;
            // The type is that of a shortcut. The listing does not report the target's type.
            EXPECT_EQ(type, FourCC("alis"));
        }
    }
    EXPECT_TRUE(sawFile);
}

TEST_F(HostilePath, ConfinedReferencesWorkNormallyInsideTheFolder)
{
    std::vector<Uint8> list = PathList({"pub", "docs"});
    StFileRef ref(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), P("new.txt"), 0, nullptr));
    UFileSys::CreateFile(ref.Get(), 0, 0);
    UFileSys::Open(ref.Get(), 0, 0, kOpen_Existing, kPerm_ReadWrite);
    EXPECT_EQ(UFileSys::Write(ref.Get(), 0, "abc", 3), 3u);
    UFileSys::Close(ref.Get());
    EXPECT_EQ(ReadFile(Path("downloads/pub/docs/new.txt")), "abc");
    EXPECT_EQ(UFileSys::GetSize(ref.Get()), 3u);
    // The rules for names hold for renaming too, so a confined item cannot be given a name that
    // leads out. The reference stays usable, as the next rename shows.
    EXPECT_SERROR(UFileSys::SetName(ref.Get(), P("..")), 4, 119);
    UFileSys::SetName(ref.Get(), P("renamed.txt"));
    EXPECT_TRUE(fs::exists(Path("downloads/pub/docs/renamed.txt")));
    UFileSys::Delete(ref.Get());
    EXPECT_FALSE(fs::exists(Path("downloads/pub/docs/renamed.txt")));

    // a reference made below a confined one stays confined
    StFileRef folder(UFileSys::NewFromPathList(base.Get(), list.data(), Uint32(list.size()), nullptr, 0, nullptr));
    // The child takes over the parent's value unchanged, so the limit stays the same however deep
    // references are built on one another.
    StFileRef child(UFileSys::New(folder.Get(), nullptr, P("child"), 0, nullptr));
    EXPECT_EQ(child->confined, folder->confined);
    UFileSys::CreateFolder(child.Get());
    EXPECT_TRUE(fs::is_directory(Path("downloads/pub/docs/child")));
}

} // namespace
