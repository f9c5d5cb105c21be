#include "client/app/UMyDataFolder.h"
#include "client/app/UMyUtilities.h"

#include "ClientDataFixture.h"

class DataFolderTest : public ClientDataTest {};

TEST_F(DataFolderTest, DownloadsGoToTheOlderFolderWhenItExists)
{
    bool older = true;
    StFileRef d(UMyDataFolder::GetDownloadsFolder(&older));
    EXPECT_FALSE(older);
    EXPECT_EQ(Path("Downloads"), RefPath(d.Get()));
    EXPECT_TRUE(fs::is_directory(Path("Downloads")));

    fs::create_directory(Path("Leeched Goods"));
    StFileRef l(UMyDataFolder::GetDownloadsFolder(&older));
    EXPECT_TRUE(older);
    EXPECT_EQ(Path("Leeched Goods"), RefPath(l.Get()));

    WriteFile(Path("Data"), "x");
    EXPECT_THROW(UMyDataFolder::NewDataFolderRef(), SError);
}

TEST_F(DataFolderTest, PartialDownloadsResumeOnlyIntoTheirOwnName)
{
    WriteFile(Path("song.mp3.mpf"), "part");
    WriteFile(Path("other.mpf"), "part");
    StFileRef target(RefTo(Path("song.mp3")));
    EXPECT_TRUE(UMyDataFolder::FindPartialDownload(target.Get(), false));
    EXPECT_EQ(Path("song.mp3.mpf"), RefPath(target.Get()));

    StFileRef none(RefTo(Path("video.mov")));
    EXPECT_FALSE(UMyDataFolder::FindPartialDownload(none.Get(), false));
    EXPECT_EQ(Path("video.mov"), RefPath(none.Get()));

    fs::create_directory(Path("folder"));
    StFileRef folder(RefTo(Path("folder")));
    EXPECT_TRUE(UMyDataFolder::FindPartialDownload(folder.Get(), true));
    StFileRef missing(RefTo(Path("gone")));
    EXPECT_FALSE(UMyDataFolder::FindPartialDownload(missing.Get(), true));
}

TEST_F(DataFolderTest, RandomTextUsesLettersAndDigits)
{
    char buf[200];
    UMyUtilities::MakeRandomText(buf, sizeof buf);
    for (char c : buf)
        EXPECT_TRUE(isalnum(static_cast<unsigned char>(c))) << int(c);
}
