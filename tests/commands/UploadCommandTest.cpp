// Uploads of a chosen file and of dropped files and folders: the rights by
// server version, one refusal per drop, the resume question from the
// folder's listing, and a drop whose window or connection goes while the
// listing is fetched.
#include "FileCommandFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/views/CMyFileDrops.h"
#include "client/windows/files/CMyFileListWin.h"
#include "framework/base/UMemory.h"

namespace {

// One folder-listing entry (field 200): type, creator, size, 6 bytes, name.
peer::Bytes Entry(const std::string& type, const std::string& creator, const std::string& name)
{
    peer::Bytes b(type.begin(), type.end());
    b.insert(b.end(), creator.begin(), creator.end());
    peer::PutU32(b, 10);
    b.insert(b.end(), 6, 0);
    peer::PutU16(b, std::uint16_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

struct UploadCommandTest : FileCommandTest {
    static inline std::string chosen;
    CWindow* window = nullptr;
    Uint64 windowSerial = 0;
    CMyFileDrops drops;
    std::string local;

    void SetUp() override
    {
        FileCommandTest::SetUp();
        chosen.clear();
        UFileSys::SetFileDialogProcs(
            [](const SFileRef*) -> SFileRef* {
                return chosen.empty() ? nullptr : UFileSys::NewRefFromPath(chosen.data(), Uint32(chosen.size()));
            },
            &ScriptedSave::Run);
        // The list window of the folder the uploads go to: the listing the
        // commands ask for reaches it, and it caches it.
        const peer::Bytes docs = PathBytes({"Docs"});
        window = new CMyFileListWin(nullptr, UMemory::NewCopy(docs.data(), Uint32(docs.size())), Uint32(docs.size()), 0);
        windowSerial = window->GetSerial();
        // Uploads wait for their reply: no transfer connection, no transfer alerts.
        server.OnRequest(203, peer::Reply::Ignore());
        server.OnRequest(213, peer::Reply::Ignore());
        local = programFolder.path + "/local";
        fs::create_directories(local + "/Album");
        std::ofstream(local + "/a.txt") << "alpha";
        std::ofstream(local + "/b.txt") << "beta";
        std::ofstream(local + "/Album/track") << "music";
    }
    void TearDown() override
    {
        drops.ClearDroppedRefs();
        if (CWindow::IsLive(window, windowSerial))
            delete window; // the end of a session takes the file windows with it
        FileCommandTest::TearDown();
    }
    void Listing(std::vector<peer::Bytes> entries)
    {
        peer::FieldList f;
        for (auto& e : entries)
            f.Add(200, e);
        server.OnRequest(200, peer::Reply::Ok(f));
    }
    void DropItems(std::initializer_list<std::string> names)
    {
        for (const std::string& n : names) {
            const std::string p = local + "/" + n;
            drops.AddDroppedRef(UFileSys::NewRefFromPath(p.data(), Uint32(p.size())));
        }
        const peer::Bytes docs = PathBytes({"Docs"});
        app->DoUploadItems(window, &drops, docs.data(), Uint32(docs.size()));
    }
    // The names of the uploads (203 files, 213 folders) and whether each resumes.
    std::vector<std::string> Uploads()
    {
        std::vector<std::string> names;
        // Each task sends its request when it first runs.
        const size_t tasks = Tasks<CMyTransferTask>().size();
        EXPECT_TRUE(PumpUntil([&] { return server.RequestsOfType(203).size() + server.RequestsOfType(213).size() >= tasks; }));
        RequestsThroughMarker(203);
        for (Uint16 type : {203, 213})
            for (auto& t : server.RequestsOfType(type))
                names.push_back(std::to_string(type) + " " + t.fields.Text(201) + (t.fields.Has(204) ? " resume" : ""));
        return names;
    }
};

} // namespace

TEST_F(UploadCommandTest, TheChosenFileResumesOnlyAnInterruptedUpload)
{
    Access(182, {1});
    struct Case {
        std::vector<peer::Bytes> listing;
        Int16 answer;
        std::vector<std::string> alerts, uploads;
    } cases[] = {
        {{Entry("TEXT", "ttxt", "a.txt")}, 1, {}, {"203 a.txt"}},
        {{Entry("MRft", "MRLC", "a.txt.mpf")}, 1, {"134"}, {"203 a.txt resume"}},
        {{Entry("MRft", "MRLC", "a.txt.mpf")}, 2, {"134"}, {}},
        {{Entry("TEXT", "ttxt", "a.txt.mpf")}, 1, {}, {"203 a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uploads.empty() ? "cancelled" : c.uploads[0]);
        Events().clear();
        server.ClearRecord();
        app->cacheList->Clear();
        Listing(c.listing);
        ordered.answer = c.answer;
        chosen = local + "/a.txt";
        const peer::Bytes docs = PathBytes({"Docs"});
        app->DoUploadFile(window, docs.data(), Uint32(docs.size()), 0);
        EXPECT_EQ(c.alerts, Alerts());
        EXPECT_EQ(c.uploads, Uploads());
        EXPECT_EQ(1u, server.RequestsOfType(200).size()) << "the folder listed first";
        for (CMyTransferTask* t : Tasks<CMyTransferTask>())
            delete t;
    }
    chosen.clear();
    server.ClearRecord();
    app->DoUploadFile(window, nullptr, 0, 0);
    EXPECT_TRUE(Uploads().empty()) << "the dialog cancelled";
    Access(182, {38});
    app->DoUploadFile(window, nullptr, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"You are not allowed to upload files."}, Alerts());
}

TEST_F(UploadCommandTest, DropsFollowTheRightsOfTheServerVersion)
{
    Listing({});
    struct Case {
        Uint16 version;
        std::initializer_list<Uint32> bits;
        std::vector<std::string> alerts, uploads;
    } cases[] = {
        {181, {38}, {"You are not allowed to upload."}, {}},
        {182, {38}, {"You are not allowed to upload files."}, {"213 Album", "213 Album"}},
        {182, {1}, {"You are not allowed to upload folders."}, {"203 a.txt", "203 b.txt"}},
        {181, {1}, {}, {"203 a.txt", "203 b.txt", "213 Album", "213 Album"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version);
        Events().clear();
        server.ClearRecord();
        Access(c.version, c.bits);
        DropItems({"a.txt", "Album", "b.txt", "missing", "Album"});
        EXPECT_EQ(c.alerts, Alerts());
        EXPECT_EQ(c.uploads, Uploads());
        EXPECT_EQ(0u, drops.CountDroppedRefs());
        for (CMyTransferTask* t : Tasks<CMyTransferTask>())
            delete t;
    }
}

TEST_F(UploadCommandTest, AFolderOfTheSameNameAsksToResume)
{
    Access(182, {1, 38});
    Listing({Entry("fldr", std::string(4, '\0'), "Album"), Entry("TEXT", "ttxt", "b.txt")});
    ordered.answer = 3;
    DropItems({"Album", "b.txt"});
    EXPECT_EQ(std::vector<std::string>{"134"}, Alerts()) << "a complete file of the name asks nothing";
    EXPECT_EQ((std::vector<std::string>{"203 b.txt", "213 Album resume"}), Uploads());
    EXPECT_EQ(2u, server.RequestsOfType(200).size()) << "an upload makes its folder's listing stale";
}

// A folder the server will not list: its parent is listed in its place, as
// for a window, and the upload goes on with nothing to resume.
TEST_F(UploadCommandTest, ARefusedListingIsRetriedWithTheParent)
{
    Access(182, {1});
    server.OnRequest(200, [](const peer::Transaction& t) {
        return t.fields.Has(202) ? peer::Reply::Error(1, "Cannot list this folder.") : peer::Reply::Ok();
    });
    chosen = local + "/a.txt";
    const peer::Bytes docs = PathBytes({"Docs"});
    app->DoUploadFile(window, docs.data(), Uint32(docs.size()), 0);
    EXPECT_EQ(std::vector<std::string>{"203 a.txt"}, Uploads());
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(200).size() >= 2; })) << "the parent never listed";
    const auto asked = server.RequestsOfType(200);
    EXPECT_TRUE(asked[0].fields.Has(202)) << "Docs first";
    EXPECT_FALSE(asked[1].fields.Has(202)) << "then the root, its parent";
}

// The window goes while its folder is listed: the drop ends there.
TEST_F(UploadCommandTest, ADropEndsWhenItsWindowGoesDuringTheListing)
{
    Access(182, {1, 38});
    server.OnRequest(200, [&](const peer::Transaction&) {
        loop->Post([this] {
            delete window;
            window = nullptr;
        });
        return peer::Reply::Ok().Delay(std::chrono::milliseconds(100));
    });
    DropItems({"a.txt", "b.txt"});
    EXPECT_EQ(nullptr, window);
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(UploadCommandTest, ADropEndsWhenThePeerDropsDuringTheListing)
{
    Access(182, {1, 38});
    // A window the end of the session leaves open: it lets go of its drops.
    delete window;
    window = new CWindow({10, 10, 200, 200}, kWindowLayerDocument);
    windowSerial = window->GetSerial();
    server.OnRequest(200, peer::Reply::Close());
    DropItems({"a.txt", "b.txt"});
    EXPECT_FALSE(app->IsLoggedIn());
    EXPECT_EQ(0u, drops.CountDroppedRefs()) << "the rest let go";
    EXPECT_TRUE(server.RequestsOfType(203).empty());
}
