// The client logged in to the peer fills real lists: the user list from the
// 300 reply and the 301 and 302 notices, the file list from a 200 reply of
// the peer's real folder.
#include "ClientFixture.h"

#include "../support/TempFolder.h"
#include "client/app/CMyCacheList.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/views/CMyFileListView.h"
#include "tests/peer/FolderRequests.h"
#include "tests/peer/LoginScript.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ListViewsRoadTest : ClientTest {
    // Rows are numbered from 1, so the loop runs up to and including the count. The length comes
    // from the row, not from a terminator.
    std::vector<std::string> UserNames()
    {
        std::vector<std::string> v;
        for (Uint32 i = 1; i <= userList.users.GetItemCount(); ++i) {
            const SMyUserListItem* r = userList.users.GetRow(i);
            v.emplace_back(reinterpret_cast<const char*>(r->Name()), r->nameLength);
        }
        return v;
    }
};

TEST_F(ListViewsRoadTest, UserListFollowsTheReplyAndTheNotices)
{
    // Queued before the login, because logging in is what makes the client ask for 300. Each entry
    // holds id, icon, flags and name.
    server.QueueReply(300, peer::Reply::Ok(peer::UserListFields({{1, 0, 0, "one"}, {2, 128, 2, "two"}})));
    LogInToPeer();
    CMyUserListView& list = userList.users;
    ASSERT_EQ(UserNames(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(list.GetRow(2)->userID, 2);
    EXPECT_EQ(list.GetRow(2)->flags, 2);

    auto notice = [](Uint16 id, Uint16 icon, Uint16 flags, const char* name) {
        return peer::FieldList().AddInteger(103, id).AddInteger(104, icon).AddInteger(112, flags).AddText(102, name);
    };
    // Id 3 is not in the list yet, so the notice adds a row at the end.
    Deliver(301, notice(3, 0, 1, "three"), [&] { return list.GetItemCount() == 3; });
    // Id 1 is listed, so the same kind of notice changes its row in place and the count stays 3.
    Deliver(301, notice(1, 131, 8, "uno"), [&] { return UserNames()[0] == "uno"; });
    EXPECT_EQ(list.GetRow(1)->flags, 8);
    // Removing id 2 moves "three" from row 3 up to row 2.
    Deliver(302, peer::FieldList().AddInteger(103, 2), [&] { return list.GetItemCount() == 2; });
    EXPECT_EQ(UserNames(), (std::vector<std::string>{"uno", "three"}));
    // the selection numbers the rows the notices left
    list.SetItemSelected(2, true);
    Uint8 name[256];
    // The result is the user's id, not the row number: row 2 now holds user 3.
    EXPECT_EQ(list.GetSelectedUser(name), 3);
    EXPECT_EQ(Str(name), "three");
}

TEST_F(ListViewsRoadTest, FileListFromTheServersFolder)
{
    // No files window: the tree layout's application caches the listing itself.
    app->options.fileLayout = kLayoutTree;
    TempFolder folder;
    folder.Write("b.txt", std::vector<std::uint8_t>(1500, 'x'));
    folder.Write("A.txt", {});
    std::filesystem::create_directory(folder.At("Uploads"));
    folder.Write("Uploads/inside", {1});
    // The peer must be able to answer folder requests before the listing task below sends one.
    peer::FolderRequests files(folder.path);
    files.Install(server);
    LogInToPeer();

    // A null path of length 0 stands for the root folder.
    new CMyGetFileListTask(nullptr, 0, true);
    // The listing arrives while the client is pumped, so its appearance in the cache marks the end
    // of the task.
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(nullptr, 0) != nullptr; }));
    CMyFileListView view(nullptr, {0, 0, 300, 200});
    ASSERT_TRUE(view.SetListing(app->cacheList->GetFileList(nullptr, 0)));
    std::vector<std::string> names;
    for (Uint32 i = 1; i <= view.GetItemCount(); ++i)
        names.emplace_back(reinterpret_cast<const char*>(view.GetRow(i)->Name()), view.GetRow(i)->nameLength);
    // The order ignores case and does not group folders: by plain byte values "Uploads" would come
    // before "b.txt".
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "b.txt", "Uploads"}));
    EXPECT_TRUE(view.GetRow(3)->IsFolder());
    Uint8 text[16];
    // 1500 bytes are about 1.46 K, and the text drops the fraction.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), MyFileItems::SizeText(*view.GetRow(2), text)), "1K");
    EXPECT_TRUE(view.FindItem(P("Uploads").c_str(), true));
}

} // namespace
