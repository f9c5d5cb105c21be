// A file named by a start-up URL is found in its folder's listing whatever
// the case of the URL's spelling, and asked for under the name the server
// listed: the peer serves a real folder on a file system whose names are
// case-sensitive, so any other spelling would not be found there.
#include "TransferFixture.h"

#include "client/app/UMyDataFolder.h"

namespace {

class StartupItemDownloadTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        UMyDataFolder::SetProgramFolder(local.path);
    }
    void TearDown() override
    {
        UMyDataFolder::SetProgramFolder("");
        TransferTest::TearDown();
    }
    void OpenUrl(const std::string& path)
    {
        std::string url = "mirolan://127.0.0.1:" + std::to_string(port) + path;
        app->OpenURL(url.data(), Uint32(url.size()));
    }
};

TEST_F(StartupItemDownloadTest, TheItemIsDownloadedUnderTheListedName)
{
    remote.Write("Docs/ReadMe.TXT", Pattern(20000, 5));
    remote.Write("Docs/other.txt", Pattern(10));
    for (const char* spelling : {"readme.txt", "README.TXT", "ReadMe.TXT"}) {
        SCOPED_TRACE(spelling);
        std::filesystem::remove_all(local.At("Downloads"));
        std::size_t asked = files.Server().RequestsOfType(202).size();
        OpenUrl(std::string("/Files/Docs/") + spelling);
        ASSERT_TRUE(PumpUntil([&] { return local.Exists("Downloads/ReadMe.TXT"); }));
        EXPECT_EQ(local.Read("Downloads/ReadMe.TXT"), Pattern(20000, 5));
        EXPECT_FALSE(local.Exists("Downloads/ReadMe.TXT.mpf"));
        auto requests = files.Server().RequestsOfType(202);
        ASSERT_EQ(requests.size(), asked + 1);
        EXPECT_EQ(requests.back().fields.Text(201), "ReadMe.TXT");
        EXPECT_EQ(requests.back().fields.Data(202), peer::PathList({"Docs"}));
        EXPECT_TRUE(alerts.Texts().empty());
        EXPECT_TRUE(alerts.Errors().empty());
        ASSERT_TRUE(PumpUntil([&] { return UnfinishedTasks() == 0; }));
        Advance(600); // reap
    }
}

} // namespace
