// Uploads make the cached listing of their target folder stale, the root
// (cached under the empty path) as much as any other, so that the next
// listing of it is asked from the server (which lists its real folder).
#include "TransferFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyUploadFldrTask.h"
#include "framework/net/UFieldData.h"

namespace {

class ListingCacheTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // No files window: the tree layout's application caches every listing.
        app->options.fileLayout = kLayoutTree;
    }
    // The number of entries of the root listing as the cache holds it, after
    // listing the root anew; -1 when it does not reach the cache.
    long ListRoot()
    {
        std::size_t asked = files.Server().RequestsOfType(200).size();
        new CMyGetFileListTask(nullptr, 0, true);
        if (!PumpUntil([&] { return app->cacheList->GetFileList(nullptr, 0) != nullptr; }))
            return -1;
        EXPECT_EQ(files.Server().RequestsOfType(200).size(), asked + 1);
        return UFieldData::GetFieldCount(app->cacheList->GetFileList(nullptr, 0));
    }
};

TEST_F(ListingCacheTest, AnUploadIntoTheRootExpiresTheRootListing)
{
    struct Case {
        const char* what;
        std::function<CMyTask*(SFileRef*)> upload;
        const char* local;
    };
    const Case cases[] = {
        {"file", [](SFileRef* ref) { return new CMyUploadFileTask(nullptr, 0, ref, false, false); }, "one.txt"},
        {"folder", [](SFileRef* ref) { return new CMyUploadFldrTask(nullptr, 0, ref, false, false); }, "dir"},
        {"file, by a path of no levels", [](SFileRef* ref) {
             static const Uint8 noLevels[2] = {0, 0};
             return new CMyUploadFileTask(noLevels, sizeof noLevels, ref, false, false);
         }, "two.txt"},
    };
    remote.Write("already.txt", Pattern(10));
    local.Write("one.txt", Pattern(500));
    local.Write("two.txt", Pattern(50));
    local.Write("dir/inner.txt", Pattern(300));
    long before = ListRoot();
    ASSERT_EQ(before, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(app->cacheList->GetFileList(nullptr, 0), nullptr);
        StFileRef ref(LocalRef(c.local));
        CMyTask* task = c.upload(ref.Get());
        EXPECT_EQ(app->cacheList->GetFileList(nullptr, 0), nullptr) << "stale from the moment it is asked for";
        ASSERT_TRUE(PumpUntil([&] { return app->tasks.GetItemIndex(task) == 0 || task->IsFinished(); }));
        ASSERT_TRUE(task->IsFinished());
        EXPECT_TRUE(remote.Exists(c.local));
        EXPECT_EQ(ListRoot(), ++before) << "the next listing comes from the server";
        Advance(600); // reap
    }
}

} // namespace
