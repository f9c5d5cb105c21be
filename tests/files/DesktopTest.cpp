#include "FileTestSupport.h"

#include "framework/base/UFileTypeRegistry.h"
#include "platform/desktop.h"
#include "platform/files.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

// The desktop data in the test's folder; the MIME database's refresh is a
// program on the PATH that only notes each run, its start and, 200 ms on,
// its end (a run that overlapped another would show as two starts before
// the first end).
class Desktop : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "/usr/bin:/bin";
        fs::create_directory(Path("bin"));
        WriteFile(Path("bin/update-mime-database"),
                  "#!/bin/sh\necho \"start $1\" >> '" + Path("refreshes") + "'\nsleep 0.2\necho end >> '" +
                      Path("refreshes") + "'\n");
        fs::permissions(Path("bin/update-mime-database"), fs::perms::owner_all);
        setenv("PATH", (Path("bin") + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        // a refresh still running writes into the folder
        WaitForRefreshes();
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }

    static bool Register(const std::string& extension, const std::string& description)
    {
        return platform::desktop::RegisterDocumentTypes({{extension, description}}) == std::vector<bool>{true};
    }

    // The refreshes' lines once every one started has ended (within 30 s);
    // with some, once at least one has started too.
    std::string WaitForRefreshes(bool some = false) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string text;
        for (;;) {
            text = ReadFile(Path("refreshes"));
            const auto count = [&](const std::string& word) {
                std::size_t n = 0;
                for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
                    ++n;
                return n;
            };
            if ((count("start") == count("end") && (!some || !text.empty())) ||
                std::chrono::steady_clock::now() > deadline)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string oldPath;
};

TEST_F(Desktop, EntryAndPackagesHaveTheirExactContents)
{
    namespace d = platform::desktop;
    EXPECT_EQ(d::EntryPath(), root + "/applications/mirolan.desktop");
    EXPECT_EQ(d::MimePackagePath("MBM"), root + "/mime/packages/mirolan-mbm.xml");

    ASSERT_TRUE(d::RegisterHandler("/opt/Mirolan Client/mirolan", d::SchemeMimeType("mirolan")));
    ASSERT_TRUE(Register("mbm", "Mirolan Bookmark & <more>"));
    ASSERT_TRUE(d::RegisterHandler("/opt/Mirolan Client/mirolan", d::DocumentMimeType("mbm")));
    EXPECT_EQ(ReadFile(d::EntryPath()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Version=1.0\n"
              "Name=Mirolan\n"
              "Comment=Chat and file sharing on Mirolan servers\n"
              "Exec=\"/opt/Mirolan Client/mirolan\" %u\n"
              "Terminal=false\n"
              "StartupWMClass=Mirolan\n"
              "Icon=mirolan\n"
              "Categories=Network;Chat;FileTransfer;\n"
              "MimeType=x-scheme-handler/mirolan;application/x-mirolan-mbm;\n");
    EXPECT_EQ(ReadFile(d::MimePackagePath("mbm")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-mirolan-mbm\">\n"
              "    <comment>Mirolan Bookmark &amp; &lt;more&gt;</comment>\n"
              "    <glob pattern=\"*.mbm\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");

    // registering again adds nothing twice
    ASSERT_TRUE(d::RegisterHandler("/opt/Mirolan Client/mirolan", d::SchemeMimeType("mirolan")));
    EXPECT_EQ(d::ListedMimeTypes(), (std::vector<std::string>{"x-scheme-handler/mirolan", "application/x-mirolan-mbm"}));

    // characters with a meaning in Exec are escaped
    EXPECT_NE(d::EntryText("/a\"b$c\\d%e", {}).find("Exec=\"/a\\\\\"b\\\\$c\\\\\\\\d%%e\" %u\n"), std::string::npos);
    EXPECT_EQ(d::EntryText("/a\nb", {}), "");
    EXPECT_FALSE(Register("../x", "bad"));
}

// A start that finds what it would write already there writes nothing (each
// file keeps its inode; a write renames a new file over it); a file that
// differs, a changed description or a hand's edit, is written again.
TEST_F(Desktop, RegisteringAgainWritesOnlyWhatDiffers)
{
    namespace d = platform::desktop;
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const std::string program = "/opt/m", scheme = d::SchemeMimeType("mirolan");
    ASSERT_TRUE(d::RegisterHandler(program, scheme));
    ASSERT_TRUE(Register("mbm", "Mirolan Bookmark"));
    const ino_t entry = inode(d::EntryPath()), package = inode(d::MimePackagePath("mbm"));
    ASSERT_NE(ino_t(0), entry);
    ASSERT_NE(ino_t(0), package);

    ASSERT_TRUE(d::RegisterHandler(program, scheme));
    ASSERT_TRUE(Register("mbm", "Mirolan Bookmark"));
    EXPECT_EQ(entry, inode(d::EntryPath()));
    EXPECT_EQ(package, inode(d::MimePackagePath("mbm")));

    ASSERT_TRUE(Register("mbm", "Mirolan Bookmark File"));
    EXPECT_NE(package, inode(d::MimePackagePath("mbm")));
    EXPECT_EQ(d::MimePackageText("mbm", "Mirolan Bookmark File"), ReadFile(d::MimePackagePath("mbm")));

    WriteFile(d::EntryPath(), "[Desktop Entry]\nExec=\"/opt/m\" %u\nMimeType=x-scheme-handler/mirolan;\n");
    ASSERT_TRUE(d::RegisterHandler(program, scheme));
    EXPECT_EQ(d::EntryText(program, {scheme}), ReadFile(d::EntryPath()));
}

TEST_F(Desktop, RegisteredIsReadBackForThisProgramOnly)
{
    namespace d = platform::desktop;
    EXPECT_FALSE(d::IsHandlerRegistered("/opt/m", d::SchemeMimeType("mirolan")));
    ASSERT_TRUE(d::RegisterHandler("/opt/m", d::SchemeMimeType("mirolan")));
    EXPECT_TRUE(d::IsHandlerRegistered("/opt/m", d::SchemeMimeType("mirolan")));
    EXPECT_FALSE(d::IsHandlerRegistered("/opt/moved", d::SchemeMimeType("mirolan")));
    EXPECT_FALSE(d::IsHandlerRegistered("/opt/m", d::DocumentMimeType("mpf")));
    // after the program moves, registering again rewrites the command
    ASSERT_TRUE(d::RegisterHandler("/opt/moved", d::SchemeMimeType("mirolan")));
    EXPECT_TRUE(d::IsHandlerRegistered("/opt/moved", d::SchemeMimeType("mirolan")));

    EXPECT_FALSE(UOperatingSystem::IsFileTypeRegistered(P("mbm")));
    const P mbm("mbm"), bookmark("Mirolan Bookmark"), mpf("mpf"), partial("Mirolan Partial Download");
    const UOperatingSystem::SFileType types[] = {{mbm, bookmark}, {mpf, partial}};
    UOperatingSystem::RegisterFileTypes(types, 2);
    EXPECT_TRUE(UOperatingSystem::IsFileTypeRegistered(P("mbm")));
    EXPECT_TRUE(UOperatingSystem::IsFileTypeRegistered(P("mpf")));
    EXPECT_FALSE(UOperatingSystem::IsFileTypeRegistered(P("txt")));
    EXPECT_TRUE(d::IsHandlerRegistered(platform::files::ProgramPath(), d::DocumentMimeType("mpf")));
    fs::remove(d::MimePackagePath("mbm"));
    EXPECT_FALSE(UOperatingSystem::IsFileTypeRegistered(P("mbm")));
}

// Every type is written before the one refresh starts: two refreshes at
// once on the same folder rename each other's files away ("Failed to
// rename ..." on the terminal). A start that finds every package in place
// refreshes nothing; a type that cannot be registered leaves the others.
TEST_F(Desktop, EveryTypeIsWrittenThenTheDatabaseRefreshedOnce)
{
    namespace d = platform::desktop;
    const std::vector<d::DocumentType> types = {{"mbm", "Mirolan Bookmark"}, {"mpf", "Mirolan Partial File"}};
    EXPECT_EQ(d::RegisterDocumentTypes(types), (std::vector<bool>{true, true}));
    EXPECT_EQ(WaitForRefreshes(true), "start " + root + "/mime\nend\n");
    EXPECT_TRUE(d::IsDocumentTypeRegistered("mbm"));
    EXPECT_TRUE(d::IsDocumentTypeRegistered("mpf"));

    fs::remove(Path("refreshes"));
    EXPECT_EQ(d::RegisterDocumentTypes(types), (std::vector<bool>{true, true}));
    EXPECT_EQ(d::RegisterDocumentTypes({{"../x", "bad"}, {"mbm", "Mirolan Bookmark"}}),
              (std::vector<bool>{false, true}));
    EXPECT_FALSE(fs::exists(Path("refreshes"))) << "nothing written, nothing refreshed";

    EXPECT_EQ(d::RegisterDocumentTypes({{"mbm", "Mirolan Bookmark File"}, {"bad/", ""}, {"mpf", "Partial"}}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(WaitForRefreshes(true), "start " + root + "/mime\nend\n");
}

TEST_F(Desktop, MimeTypesByExtensionFromATable)
{
    WriteFile(Path("mime.types"),
              "# comment line\n"
              "text/plain\t\t\ttxt text conf\n"
              "image/jpeg jpeg jpg jpe # trailing comment\n"
              "application/x-empty\n");
    std::string table = Path("mime.types");
    EXPECT_EQ(platform::desktop::MimeTypeForExtension("txt", table), "text/plain");
    EXPECT_EQ(platform::desktop::MimeTypeForExtension("JPG", table), "image/jpeg");
    EXPECT_EQ(platform::desktop::MimeTypeForExtension("mbm", table), "");
    EXPECT_EQ(platform::desktop::MimeTypeForExtension("x", Path("missing")), "");
}

} // namespace
