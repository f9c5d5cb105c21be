// The application keeps the news read history: the end of a connection and
// the quit write what was read to "News History" in "Data".
#include "ClientFixture.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CNZReadList.h"
#include "framework/base/UFileSys.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct NewsHistoryRoadTest : ClientTest {
    std::string path;
    const std::string key = std::string(15, '\x11') + "k";
    void SetUp() override
    {
        ClientTest::SetUp();
        std::filesystem::create_directories(programFolder.path + "/Data");
        path = programFolder.path + "/Data/News History";
        StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
        app->newsHistory = new CMyNewsReadHistory(ref.Get());
        ref.Release();
    }
    void MarkRead(Uint32 id)
    {
        app->newsHistory->GetReadList(reinterpret_cast<const Uint8*>(key.data()))->SetRead(id, true);
    }
    // The run of the one category: its count and first id, as stored.
    std::string Run() const
    {
        std::ifstream in(path, std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return file.size() >= 14600 ? file.substr(14592, 8) : "";
    }
};

const std::string kRunOf7 = std::string("\0\0\0\x01\x07\0\0\0", 8);

} // namespace

TEST_F(NewsHistoryRoadTest, TheEndOfAConnectionWritesIt)
{
    LogInToPeer();
    MarkRead(7);
    EXPECT_EQ("", Run());
    server.Close(0, true);
    ASSERT_TRUE(PumpUntil([&] { return app->session == nullptr; }));
    EXPECT_EQ(kRunOf7, Run());
}

TEST_F(NewsHistoryRoadTest, QuitWritesIt)
{
    MarkRead(7);
    app->Quit();
    EXPECT_EQ(kRunOf7, Run());
}
