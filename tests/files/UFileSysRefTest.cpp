/*
 * Checks how UFileSys builds, names, compares and resolves file references. UFileSys::New joins a
 * base, a path and a name into one host path, escaping the name; its flags then decide whether the
 * state of the disk yields a reference, null or an SError, and an optional output reports what was
 * found. Names pass in and out as Mac Roman but are stored as UTF-8, so length limits apply to the
 * converted bytes. Tests that need real files make them in the fixture's temporary folder, while
 * the others work on paths alone.
 */
#include "FileTestSupport.h"

namespace {

class FileRef : public TempFolderTest {};

TEST_F(FileRef, NewJoinsBasePathAndNameWithoutTouchingTheDisk)
{
    StFileRef ref(UFileSys::New(kFolder_Program, P("Bookmarks"), P("My Server"), 0, nullptr));
    ASSERT_TRUE(ref.Get());
    EXPECT_EQ(RefPath(ref.Get()), UFileSys::FolderPath(kFolder_Program) + "/Bookmarks/My Server");
    // Making a reference opens nothing, so the descriptor stays at -1.
    EXPECT_EQ(ref->file, -1);

    StFileRef base(RefTo(root));
    // "\r" separates the components of the path argument, and the empty ones at its start and end
    // drop out: "\ra\rb\r" adds just "/a/b".
    StFileRef nested(UFileSys::New(base.Get(), P("\ra\rb\r"), P("c"), 0, nullptr));
    EXPECT_EQ(RefPath(nested.Get()), root + "/a/b/c");

    // The root's path is already "/", so joining must not add a second slash.
    StFileRef slash(UFileSys::New(kFolder_Root, nullptr, P("etc"), 0, nullptr));
    EXPECT_EQ(RefPath(slash.Get()), "/etc");
    // The cast picks the overload that takes a reference as its base.
    EXPECT_SERROR(UFileSys::New(static_cast<const SFileRef*>(nullptr), nullptr, P("x"), 0, nullptr), 1, 2);
}

TEST_F(FileRef, ProgramAndTempFoldersComeFromTheHost)
{
    // On Linux this link names the running executable, so the program folder is what precedes its
    // last slash.
    std::string program = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(UFileSys::FolderPath(kFolder_Program), program.substr(0, program.rfind('/')));
    EXPECT_EQ(UFileSys::FolderPath(kFolder_Program2), UFileSys::FolderPath(kFolder_Program));

    setenv("TMPDIR", (root + "/").c_str(), 1);
    // The same setting is seen in two forms: FolderPath drops the trailing slash,
    // GetTempFolderPath ends with one.
    EXPECT_EQ(UFileSys::FolderPath(kFolder_Temp), root);
    char buffer[300];
    Uint32 n = UFileSys::GetTempFolderPath(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), root + "/");
    // The environment belongs to the whole process, so the setting must go before the fallback is
    // tested and before later tests run.
    unsetenv("TMPDIR");
    EXPECT_EQ(UFileSys::FolderPath(kFolder_Temp), "/tmp");

    n = UFileSys::GetProgramFolderURL(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), "file://" + UFileSys::FolderPath(kFolder_Program));
    EXPECT_EQ(UFileSys::GetProgramFolderURL(buffer, 7), 0u);
}

TEST_F(FileRef, ANameKeepsToTheHostsLimitInBytes)
{
    // the base "/" and a name of at most 255 bytes of UTF-8
    StFileRef ok(UFileSys::New(kFolder_Root, nullptr, P(std::string(255, 'a')), 0, nullptr));
    EXPECT_EQ(ok->length, 256u);

    // bytes, not characters: a Mac Roman 0x8E (e acute) is two bytes on the host
    StFileRef accents(UFileSys::New(kFolder_Root, nullptr, P(std::string(127, '\x8E')), 0, nullptr));
    // 127 accented letters become 254 bytes, plus the leading slash. One letter more makes 256
    // bytes, over the limit of 255, though it is only 128 characters.
    EXPECT_EQ(accents->length, 1u + 127 * 2);
    Uint8 name[256];
    UFileSys::GetName(accents.Get(), name, nullptr);
    // Reading the name back converts it to Mac Roman again, one byte per letter.
    EXPECT_EQ(Str(name), std::string(127, '\x8E'));
    EXPECT_SERROR(UFileSys::New(kFolder_Root, nullptr, P(std::string(128, '\x8E')), 0, nullptr), 4, 130);
    EXPECT_SERROR(UFileSys::New(kFolder_Root, nullptr, P(std::string(200, '\x8E')), 0, nullptr), 4, 130);

    StFileRef ref(UFileSys::New(kFolder_Root, nullptr, P("x"), 0, nullptr));
    EXPECT_SERROR(UFileSys::SetRefName(ref.Get(), P(std::string(128, '\x8E'))), 4, 130);
    // The refused rename left the old name in place. The renames that follow make the path much
    // longer and then shorter again in the same reference.
    EXPECT_EQ(RefPath(ref.Get()), "/x");
    UFileSys::SetRefName(ref.Get(), P(std::string(255, 'b')));
    EXPECT_EQ(RefPath(ref.Get()), "/" + std::string(255, 'b'));
    UFileSys::SetRefName(ref.Get(), P("y.txt"));
    EXPECT_EQ(RefPath(ref.Get()), "/y.txt");
}

TEST_F(FileRef, NamesAreEscapedAndMadeValid)
{
    // Escaping replaces bytes in place and keeps the length. A dot is replaced only at the start,
    // so ".." becomes "-.", while slashes and backslashes are replaced wherever they stand.
    struct Case { std::string in, escaped; } escapes[] = {
        {".profile", "-profile"}, {"a\\b", "a-b"}, {"a/b", "a-b"}, {"..", "-."}, {"plain", "plain"},
    };
    for (const Case& c : escapes) {
        std::string s = c.in;
        UFileSys::EscapeName(reinterpret_cast<Uint8*>(s.data()), Uint32(s.size()));
        EXPECT_EQ(s, c.escaped) << c.in;
    }
    std::string s = "con?.txt. ";
    // Stricter than EscapeName: the question mark and the final dot and blank become dashes too.
    // The length stays 10 because bytes are replaced, not removed.
    EXPECT_EQ(UFileSys::MakeValidName(reinterpret_cast<Uint8*>(s.data()), Uint32(s.size())), 10u);
    EXPECT_EQ(s, "con-.txt--");
    std::string longName(300, 'n');
    // The new length comes back as the result; the std::string itself still has 300 bytes, so a
    // caller must go by the returned value.
    EXPECT_EQ(UFileSys::MakeValidName(reinterpret_cast<Uint8*>(longName.data()), 300), 255u);
    // The control byte, colon and bar are replaced, but 0x81 is a letter in Mac Roman and stays.
    std::string ctl = std::string("a\x01:b|c\x81", 7);
    UFileSys::MakeValidName(reinterpret_cast<Uint8*>(ctl.data()), Uint32(ctl.size()));
    EXPECT_EQ(ctl, "a--b-c\x81");
    // accented letters of Mac Roman are kept: "Café èçù" stays as it is
    std::string accented = "Caf\x8E \x8F\x8D\x9D\x9E\x90";
    const std::string kept = accented;
    UFileSys::MakeValidName(reinterpret_cast<Uint8*>(accented.data()), Uint32(accented.size()));
    EXPECT_EQ(accented, kept);

    // the name a reference is made with goes through the same escaping
    StFileRef base(RefTo(root));
    StFileRef ref(UFileSys::New(base.Get(), nullptr, P("../x"), 0, nullptr));
    // The first dot and the slash become dashes, so "../x" stays one component directly under the
    // base.
    EXPECT_EQ(RefPath(ref.Get()), root + "/-.-x");
}

TEST_F(FileRef, CheckFlagsDecideBetweenReferenceNullAndError)
{
    fs::create_directory(Path("folder"));
    WriteFile(Path("file"), "x");
    StFileRef base(RefTo(root));
    auto make = [&](const char* name, Uint32 flags, Uint16* kind) {
        return UFileSys::New(base.Get(), nullptr, P(name), flags, kind);
    };
    // Starts at a value the checks below do not expect, which shows that New sets the kind even
    // when it returns null.
    Uint16 kind = 99;
    EXPECT_EQ(make("missing", 0x212, &kind), nullptr);
    EXPECT_EQ(kind, kPathKind_MissingInFolder);
    EXPECT_EQ(make("file", 0x212, &kind), nullptr);
    EXPECT_EQ(kind, kPathKind_File);
    StFileRef folder(make("folder", 0x212, &kind));
    EXPECT_TRUE(folder.Get());
    EXPECT_EQ(kind, kPathKind_Folder);

    // With these flags the same two obstacles raise errors, and a wrong kind has its own code: 103
    // for a missing item, 124 for a folder.
    EXPECT_SERROR(make("missing", 0x2a0, nullptr), 4, 103);
    EXPECT_SERROR(make("folder", 0x2a0, nullptr), 4, 124);
    StFileRef file(make("file", 0x2a0, nullptr));
    EXPECT_TRUE(file.Get());

    StFileRef missing(make("missing", 0x300, &kind));
    EXPECT_TRUE(missing.Get());
    EXPECT_SERROR(make("file", 0x300, nullptr), 4, 125);
    EXPECT_SERROR(make("file", kRef_FailIfExists, nullptr), 4, 115);
    EXPECT_SERROR(make("missing", kRef_FailIfMissing, nullptr), 4, 102);
    // Adding the folder requirement changes the code for a missing item from 102 to 104.
    EXPECT_SERROR(make("missing", kRef_FailIfMissing | kRef_FailIfNotFolder, nullptr), 4, 104);

    StFileRef deep(UFileSys::New(base.Get(), P("nowhere"), P("x"), kRef_NilIfParentMissing | 0, &kind));
    EXPECT_EQ(deep.Get(), nullptr);
    // Here the parent folder itself is missing, which is a different kind from
    // kPathKind_MissingInFolder, where only the last component is.
    EXPECT_EQ(kind, kPathKind_Missing);
}

TEST_F(FileRef, ShortcutsAreSymbolicLinks)
{
    fs::create_directory(Path("target"));
    WriteFile(Path("doc.txt"), "hello");
    fs::create_symlink(Path("target"), Path("Downloads.lnk"));
    // A relative target counts from the link's own folder, so it must resolve to the full path of
    // doc.txt below.
    fs::create_symlink("doc.txt", Path("a.LNK"));
    fs::create_symlink(Path("gone"), Path("broken"));
    StFileRef base(RefTo(root));

    // Without kRef_ResolveShortcuts the reference keeps the link's path, and only the kind tells
    // what the link leads to.
    Uint16 kind;
    StFileRef toFolder(UFileSys::New(base.Get(), nullptr, P("Downloads.lnk"), 0, &kind));
    EXPECT_EQ(kind, kPathKind_ShortcutToFolder);
    EXPECT_EQ(RefPath(toFolder.Get()), Path("Downloads.lnk"));
    StFileRef toFile(UFileSys::New(base.Get(), nullptr, P("a.LNK"), 0, &kind));
    EXPECT_EQ(kind, kPathKind_ShortcutToFile);
    StFileRef broken(UFileSys::New(base.Get(), nullptr, P("broken"), 0, &kind));
    EXPECT_EQ(kind, kPathKind_BrokenShortcut);
    EXPECT_EQ(RefPath(broken.Get()), Path("broken"));

    StFileRef resolved(UFileSys::New(base.Get(), nullptr, P("a.LNK"), kRef_ResolveShortcuts, &kind));
    EXPECT_EQ(kind, kPathKind_File);
    EXPECT_EQ(RefPath(resolved.Get()), Path("doc.txt"));
    // a missing component reached through its ".lnk" link
    StFileRef through(UFileSys::New(base.Get(), nullptr, P("Downloads"), kRef_ResolveShortcuts, &kind));
    EXPECT_EQ(kind, kPathKind_Folder);
    EXPECT_EQ(RefPath(through.Get()), Path("target"));

    // Resolving a link whose target is gone is an error of its own, 128, unless kRef_NilIfMissing
    // turns it into null.
    EXPECT_SERROR(UFileSys::New(base.Get(), nullptr, P("broken"), kRef_ResolveShortcuts, nullptr), 4, 128);
    EXPECT_EQ(UFileSys::New(base.Get(), nullptr, P("broken"), kRef_ResolveShortcuts | kRef_NilIfMissing, nullptr),
              nullptr);
}

TEST_F(FileRef, ShortcutChainsResolveAndRingsFail)
{
    WriteFile(Path("file"), "");
    fs::create_symlink(Path("file"), Path("one"));
    fs::create_symlink(Path("one"), Path("two"));
    fs::create_symlink(Path("ringB"), Path("ringA"));
    fs::create_symlink(Path("ringA"), Path("ringB"));
    std::string target;
    // The last argument limits how many links are followed. "two" leads through "one" to the file,
    // well within 10.
    EXPECT_EQ(UFileSys::ResolveShortcut(Path("two").c_str(), &target, 10), 0);
    EXPECT_EQ(target, Path("file"));
    EXPECT_NE(UFileSys::ResolveShortcut(Path("ringA").c_str(), &target, 10), 0);
    // The string still held the path from the call before, so a failure has to clear it.
    EXPECT_TRUE(target.empty());
    // With a limit of 0 even a single link is too many.
    EXPECT_EQ(UFileSys::ResolveShortcut(Path("one").c_str(), &target, 0), 1);
}

TEST_F(FileRef, ReferencesCompareCloneAndDispose)
{
    StFileRef a(RefTo("/tmp/A"));
    StFileRef b(RefTo("/tmp/a"));
    StFileRef c(UFileSys::Clone(a.Get()));
    // Paths differing only in case are different references.
    EXPECT_FALSE(UFileSys::Equal(a.Get(), b.Get()));
    EXPECT_TRUE(UFileSys::Equal(a.Get(), c.Get()));
    UFileSys::SetRef(b.Get(), a.Get());
    EXPECT_TRUE(UFileSys::Equal(a.Get(), b.Get()));
    EXPECT_SERROR(UFileSys::Equal(a.Get(), nullptr), 1, 2);
    EXPECT_SERROR(UFileSys::NewTempRef(), 1, 4);
    UFileSys::Dispose(nullptr);

    Uint8 name[256];
    UFileSys::GetName(a.Get(), name, nullptr);
    EXPECT_EQ(Str(name), "A");
    char text[4];
    StFileRef longName(RefTo("/x/abcdefg"));
    // A small buffer is filled completely, leaving no room for a terminator, so the text must be
    // read by the returned length.
    EXPECT_EQ(UFileSys::GetNameText(longName.Get(), text, 4, nullptr), 4u);
    EXPECT_EQ(std::string(text, 4), "abcd");
}

TEST(FileTypes, ExtensionsGiveTypeAndCreator)
{
    // Case is ignored, the last extension counts ("archive.tar.zip" is ZIP), and a dot in a
    // folder's name is no extension.
    struct Case { const char* path; const char* type; const char* creator; } cases[] = {
        {"/x/Readme.TXT", "TEXT", "ttxt"},   {"/x/main.cpp", "TEXT", "CWIE"},   {"/x/movie.MPEG", "BINA", "dosa"},
        {"/x/noext", "BINA", "dosa"},        {"/x/archive.tar.zip", "ZIP ", "ZIP "}, {"/x/photo.JPG", "JPEG", "GKON"},
        {"/x/notes.readme", "BINA", "dosa"}, {"/x/Server.mbm", "MRbm", "MRLC"}, {"/x/part.mpf", "MRft", "MRLC"},
        {"/x/dir.old/file", "BINA", "dosa"}, {"/x/c.h", "TEXT", "CWIE"},        {"/x/song.mp3", "MP3 ", "MAmp"},
    };
    for (const Case& c : cases) {
        StFileRef ref(RefTo(c.path));
        Uint32 type, creator;
        UFileSys::GetTypeAndCreator(ref.Get(), type, creator);
        // FourCC takes an array of five chars, so the table's strings must be exactly four
        // characters, padded with a blank where needed, as in "ZIP ".
        EXPECT_EQ(type, FourCC(reinterpret_cast<const char(&)[5]>(*c.type))) << c.path;
        EXPECT_EQ(creator, FourCC(reinterpret_cast<const char(&)[5]>(*c.creator))) << c.path;
    }
    Uint8 ext[256];
    std::string p = "/x/a." + std::string(20, 'e');
    UFileSys::GetExtension(p.data(), Uint32(p.size()), ext);
    // An extension is cut to 15 characters.
    EXPECT_EQ(Str(ext), std::string(15, 'e'));
    EXPECT_EQ(UFileSys::TypeToCreator(FourCC("TEXT")), FourCC("ttxt"));
    // Differs from a path without a known extension, which is BINA with the creator dosa.
    EXPECT_EQ(UFileSys::TypeToCreator(FourCC("BINA")), FourCC("hDmp"));
    EXPECT_EQ(UFileSys::TypeToCreator(FourCC("ABCD")), FourCC("dosa"));
    EXPECT_TRUE(UFileSys::IsShortcutName("x.LnK", 5));
    // The ending alone, with no name before it, does not count as a shortcut.
    EXPECT_FALSE(UFileSys::IsShortcutName(".lnk", 4));
}

} // namespace
