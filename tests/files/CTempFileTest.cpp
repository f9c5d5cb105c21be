/*
 * Checks CTempFile against real files in the test's own folder: the names it picks, appending and
 * reading, deletion, the trash and saving a copy. The fixture points TMPDIR at that folder and
 * sets the name counter to 0 before each test, so exact names such as MRLC0.jpg can be expected.
 * CTempFile objects share this counter, so the names in a test depend on the order of its Create
 * calls.
 */
#include "FileTestSupport.h"

#include "framework/base/CTempFile.h"

namespace {

class TempFile : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        setenv("TMPDIR", root.c_str(), 1);
        CTempFile::SetNameCounter(0);
    }
    void TearDown() override
    {
        unsetenv("TMPDIR");
        TempFolderTest::TearDown();
    }
    static std::string TempName(const CTempFile& t)
    {
        Uint8 name[256];
        EXPECT_TRUE(t.GetTempName(name, sizeof name));
        return Str(name);
    }
};

TEST_F(TempFile, NamesAreUniqueAndFilesPrivate)
{
    CTempFile first, second, third;
    ASSERT_TRUE(first.Create(P("pic.jpg"), FourCC("JPEG"), FourCC("GKON"), false));
    EXPECT_EQ(TempName(first), "MRLC0.jpg");
    // a name already taken, even by a link, is passed over without touching it
    WriteFile(Path("MRLC1.jpg"), "someone else's");
    // The link's target does not exist, so a search for a free name that followed links would take
    // MRLC2 and create the target through it.
    fs::create_symlink(Path("elsewhere"), Path("MRLC2.jpg"));
    ASSERT_TRUE(second.Create(P("pic.jpg"), FourCC("JPEG"), FourCC("GKON"), false));
    EXPECT_EQ(TempName(second), "MRLC3.jpg");
    EXPECT_EQ(ReadFile(Path("MRLC1.jpg")), "someone else's");
    EXPECT_FALSE(fs::exists(Path("elsewhere")));

    fs::perms perms = fs::status(Path("MRLC0.jpg")).permissions();
    EXPECT_EQ(perms, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(Path("MRLC3.jpg")), 0u);

    ASSERT_TRUE(third.Create(P("README"), FourCC("TEXT"), FourCC("ttxt"), false));
    // With no dot in the source name the ending comes from the codes passed: TEXT gives .txt here
    // and ABCD gives .dat below, while true as the last argument gives .tmp instead.
    EXPECT_EQ(TempName(third), "MRLC4.txt");
    ASSERT_TRUE(third.Create(P("README"), FourCC("TEXT"), FourCC("ttxt"), true));
    EXPECT_EQ(TempName(third), "MRLC5.tmp");
    EXPECT_FALSE(fs::exists(Path("MRLC4.txt")));   // the earlier file went
    ASSERT_TRUE(third.Create(P("a.tar.gz"), 0, 0, false));
    EXPECT_EQ(TempName(third), "MRLC6.tar.gz");
    ASSERT_TRUE(third.Create(P("report.final.doc"), 0, 0, false));
    // The ending runs from the first dot and is cut to seven characters: .tar.gz is exactly seven
    // and stays whole, .final.doc is ten and loses its last three.
    EXPECT_EQ(TempName(third), "MRLC7.final.");
    ASSERT_TRUE(third.Create(P("noext"), FourCC("ABCD"), 0, false));
    EXPECT_EQ(TempName(third), "MRLC8.dat");
    // a server name cannot steer the file out of the temporary folder
    ASSERT_TRUE(third.Create(P("x./../a"), 0, 0, false));
    EXPECT_EQ(RefPath(third.GetFileRef()), Path("MRLC9.-..-a"));
    EXPECT_FALSE(third.Create(P(""), 0, 0, false));
    EXPECT_FALSE(third.Create(nullptr, 0, 0, false));
}

TEST_F(TempFile, AppendReadAndByteSum)
{
    CTempFile t;
    EXPECT_FALSE(t.Append("x", 1));
    ASSERT_TRUE(t.Create(P("data.bin"), FourCC("BINA"), FourCC("hDmp"), false));
    const Uint8 bytes[] = {0xFF, 0x01};
    EXPECT_TRUE(t.Append(bytes, 2));
    // 0xFF counts as 255, not -1, and the sum is wider than a byte: 255 + 1 = 256.
    EXPECT_EQ(t.GetByteSum(), 256u);
    std::string more(98, 'm');
    EXPECT_TRUE(t.Append(more.data(), Uint32(more.size())));
    EXPECT_FALSE(t.Append(nullptr, 3));
    EXPECT_FALSE(t.Append("x", 0));

    char buffer[10];
    // The file holds 2 + 98 = 100 bytes. Ten from 95 would end at 105, so the read is refused, not
    // shortened; ten from 90 end exactly at 100.
    EXPECT_FALSE(t.Read(95, buffer, 10));
    EXPECT_TRUE(t.Read(90, buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), std::string(10, 'm'));
    EXPECT_TRUE(t.ReadFromStart(buffer, 2));
    EXPECT_EQ(Uint8(buffer[0]), 0xFF);
    Uint32 type;
    StHandle all(t.ReadAll(type));
    EXPECT_EQ(type, FourCC("BINA"));
    EXPECT_EQ(UMemory::GetHandleSize(all.Get()), 100u);
    EXPECT_EQ(t.GetFileRef()->file, -1);   // never held open between calls
}

TEST_F(TempFile, MatchTitleDeleteAndTrash)
{
    CTempFile t;
    ASSERT_TRUE(t.Create(P("pic.jpg"), FourCC("JPEG"), FourCC("GKON"), false));
    Uint8 out[256];
    // The match ignores case, and out receives the other name of the pair: the temporary one here,
    // the source one from MatchTempName.
    EXPECT_TRUE(t.MatchSourceName(P("PIC.JPG"), out));
    EXPECT_EQ(Str(out), "MRLC0.jpg");
    EXPECT_FALSE(t.MatchSourceName(P("pic.jpeg"), out));
    EXPECT_TRUE(t.MatchTempName(P("mrlc0.JPG"), out));
    EXPECT_EQ(Str(out), "pic.jpg");

    t.SetTitle(P(std::string(80, 't')));
    char title[100];
    EXPECT_EQ(t.GetTitle(title, sizeof title), 63u);
    EXPECT_EQ(t.GetTitle(title, 10), 10u);

    // The path is taken first because GetFileRef gives null after Delete.
    std::string path = RefPath(t.GetFileRef());
    t.Delete();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(t.GetType(), FourCC("BINA"));
    EXPECT_FALSE(t.Exists());
    EXPECT_EQ(t.GetFileRef(), nullptr);

    fs::create_directory(Path("data"));
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    ASSERT_TRUE(t.Create(P("x.txt"), FourCC("TEXT"), FourCC("ttxt"), false));
    std::string name = TempName(t);
    t.MoveToTrash();
    EXPECT_TRUE(fs::exists(Path("data/Trash/files/" + name)));
    unsetenv("XDG_DATA_HOME");

    // a file removed behind the object's back is no error on destruction
    auto* gone = new CTempFile;
    ASSERT_TRUE(gone->Create(P("y.txt"), 0, 0, false));
    fs::remove(RefPath(gone->GetFileRef()));
    EXPECT_FALSE(gone->Exists());
    delete gone;

    {
        CTempFile scoped;
        ASSERT_TRUE(scoped.Create(P("z.txt"), 0, 0, false));
        path = RefPath(scoped.GetFileRef());
    }
    EXPECT_FALSE(fs::exists(path));
}

// SaveProc gets no context argument, so the test hands it the target and reads back the proposed
// name through these globals.
SFileRef* gSaveTarget = nullptr;
std::string gProposed;
SFileRef* SaveProc(const SFileRef*, CPstr defaultName, CPstr)
{
    gProposed = defaultName ? Str(defaultName) : "";
    return gSaveTarget;
}

TEST_F(TempFile, SaveAsCopiesToTheChosenPlace)
{
    CTempFile t;
    ASSERT_TRUE(t.Create(P("a:b"), 0, 0, false));
    t.Append("saved", 5);
    EXPECT_FALSE(t.SaveAs(nullptr));   // no dialog installed: cancelled
    // This is fourteen characters against the five of "saved", so a copy that did not truncate
    // would leave a tail.
    WriteFile(Path("chosen"), "old and longer");
    gSaveTarget = RefTo(Path("chosen"));
    UFileSys::SetFileDialogProcs(nullptr, SaveProc);
    EXPECT_TRUE(t.SaveAs(nullptr));
    UFileSys::SetFileDialogProcs(nullptr, nullptr);
    EXPECT_EQ(gProposed, "a-b");
    EXPECT_EQ(ReadFile(Path("chosen")), "saved");
}

} // namespace
