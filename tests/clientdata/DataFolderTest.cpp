/*
 * Checks where the program's files are looked for and created, using a real temporary folder. The
 * fixture makes root the program folder, so Path names things beside the program and DataPath
 * things in its Data folder. Results depend on what already exists, so the order in which a test
 * plants its files matters.
 */
#include "client/app/UMyDataFolder.h"
#include "client/app/UMyUtilities.h"

#include "ClientDataFixture.h"

class DataFolderTest : public ClientDataTest {};

TEST_F(DataFolderTest, DownloadsGoToTheOlderFolderWhenItExists)
{
    // Starts as true so that the first call has to write false itself.
    bool older = true;
    StFileRef d(UMyDataFolder::GetDownloadsFolder(&older));
    EXPECT_FALSE(older);
    EXPECT_EQ(Path("Downloads"), RefPath(d.Get()));
    EXPECT_TRUE(fs::is_directory(Path("Downloads")));

    // Downloads exists by now as well, so this shows that the older name wins when both are
    // present.
    fs::create_directory(Path("Leeched Goods"));
    StFileRef l(UMyDataFolder::GetDownloadsFolder(&older));
    EXPECT_TRUE(older);
    EXPECT_EQ(Path("Leeched Goods"), RefPath(l.Get()));

    // A plain file takes the name, so the folder cannot be made.
    WriteFile(Path("Data"), "x");
    EXPECT_THROW(UMyDataFolder::NewDataFolderRef(), SError);
}

TEST_F(DataFolderTest, PartialDownloadsResumeOnlyIntoTheirOwnName)
{
    WriteFile(Path("song.mp3.mpf"), "part");
    WriteFile(Path("other.mpf"), "part");
    StFileRef target(RefTo(Path("song.mp3")));
    EXPECT_TRUE(UMyDataFolder::FindPartialDownload(target.Get(), false));
    // A hit redirects the caller's ref to the partial file; a miss, as with video.mov below,
    // leaves it unchanged.
    EXPECT_EQ(Path("song.mp3.mpf"), RefPath(target.Get()));

    StFileRef none(RefTo(Path("video.mov")));
    EXPECT_FALSE(UMyDataFolder::FindPartialDownload(none.Get(), false));
    EXPECT_EQ(Path("video.mov"), RefPath(none.Get()));

    fs::create_directory(Path("folder"));
    StFileRef folder(RefTo(Path("folder")));
    // With true, the existing folder itself is the match and no .mpf is needed.
    EXPECT_TRUE(UMyDataFolder::FindPartialDownload(folder.Get(), true));
    StFileRef missing(RefTo(Path("gone")));
    EXPECT_FALSE(UMyDataFolder::FindPartialDownload(missing.Get(), true));
}

TEST_F(DataFolderTest, BookmarksFolderIsMadeBesideTheProgram)
{
    StFileRef b(UMyDataFolder::NewBookmarksFolderRef());
    EXPECT_EQ(Path("Bookmarks"), RefPath(b.Get()));
    EXPECT_TRUE(fs::is_directory(Path("Bookmarks")));
}

TEST_F(DataFolderTest, RandomTextUsesLettersAndDigits)
{
    // The buffer is filled to its last byte with no terminating zero, which would fail the check
    // below.
    char buf[200];
    UMyUtilities::MakeRandomText(buf, sizeof buf);
    for (char c : buf)
        EXPECT_TRUE(isalnum(static_cast<unsigned char>(c))) << int(c);
}

TEST_F(DataFolderTest, NewsHistoryMovesIntoDataAndCookiesFollowTheOption)
{
    WriteFile(Path("News History"), "old");
    StFileRef h(UMyDataFolder::NewNewsHistoryRef());
    EXPECT_EQ(DataPath("News History"), RefPath(h.Get()));
    EXPECT_EQ("old", ReadFile(DataPath("News History")));
    EXPECT_FALSE(fs::exists(Path("News History")));

    // a newer one in "Data" wins and the older stays where it is
    WriteFile(Path("News History"), "older");
    StFileRef again(UMyDataFolder::NewNewsHistoryRef());
    EXPECT_EQ("old", ReadFile(DataPath("News History")));
    EXPECT_TRUE(fs::exists(Path("News History")));

    UMyDataFolder::SaveCookies(true);
    EXPECT_FALSE(fs::exists(DataPath("Cookies")));
    UMyDataFolder::LoadCookies(); // nothing to load, no error
}
