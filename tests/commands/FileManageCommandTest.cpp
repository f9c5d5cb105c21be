// Moving, making aliases of and deleting server items, and listing a
// folder again, as the peer receives them.
#include "FileCommandFixture.h"

namespace {

// The move, delete and listing commands are called on the client directly, and the peer's record
// shows what went out: 208 for a move, 209 for an alias, 204 for a delete and 200 for a listing.
// Fields 201 and 202 carry the item's name and its folder, and 212 the target folder of a move or
// alias. Folders are the encoded bytes from PathBytes; the root is empty and is passed as null
// with length 0.
constexpr Uint16 kControl = 1, kAlt = 2;

} // namespace

// An item can't go into itself, below itself or into the folder it is already in. Paths are
// compared by whole levels: moving "Docs" to "Docs2" is sent although the names begin alike.
TEST_F(FileCommandTest, DropsMoveOrAliasUnlessIntoTheItemItself)
{
    Access(182, {31});
    CWindow window;
    struct Case {
        std::string name;
        // The folder that holds the item, without the item: "Old" in {"Docs"} is the path Docs,
        // Old, which is why a target of Docs, Old, x is refused.
        std::initializer_list<std::string> from, to;
        // Only Control and Alt together, 1 | 2 = 3, make an alias; either one alone still moves.
        Uint16 modifiers;
        Uint16 sent; // 0: nothing
    } cases[] = {
        {"Docs", {}, {"Docs"}, 0, 0},                    // into itself
        {"Docs", {}, {"Docs", "Old", "Older"}, 0, 0},    // below itself
        {"Old", {"Docs"}, {"Docs", "Old", "x"}, 0, 0},   // below itself, from a folder
        {"Docs", {}, {"Docs2"}, 0, 208},                 // a sibling that begins the same
        {"a.txt", {}, {}, 0, 0},                         // root to root
        {"a.txt", {"Docs"}, {"Docs"}, 0, 0},             // its own folder
        {"a.txt", {"Docs"}, {}, kAlt, 208},
        {"a.txt", {"Docs"}, {}, kControl, 208},
        {"a.txt", {"Docs"}, {"Pub"}, kControl | kAlt, 209},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " modifiers " + std::to_string(c.modifiers));
        server.ClearRecord();
        const peer::Bytes from = PathBytes(c.from), to = PathBytes(c.to);
        app->DoMoveOrAliasFile(&window, c.modifiers, P(c.name).data(), from.empty() ? nullptr : from.data(),
                               Uint32(from.size()), to.empty() ? nullptr : to.data(), Uint32(to.size()));
        // Runs before the aliases are read, so a request of either type has arrived by then.
        auto sent = RequestsThroughMarker(c.sent ? c.sent : 208);
        auto aliases = server.RequestsOfType(209);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(aliases.empty());
            continue;
        }
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.name, sent[0].fields.Text(201));
        EXPECT_EQ(from, sent[0].fields.Data(202));
        EXPECT_EQ(to, sent[0].fields.Data(212));
    }
    EXPECT_TRUE(Alerts().empty());

    Access(182, {});
    server.ClearRecord();
    // One level takes 9 bytes: 2 for the count, 2 zero bytes, 1 for the length and 4 for "Docs".
    const peer::Bytes docs = PathBytes({"Docs"});
    app->DoMoveOrAliasFile(&window, kControl | kAlt, P("a.txt").data(), nullptr, 0, docs.data(), Uint32(docs.size()));
    EXPECT_EQ(std::vector<std::string>{"You are not allowed to make aliases."}, Alerts());
    // Even without modifiers or a refused right, a null window ends the command before a request
    // goes out.
    app->DoMoveOrAliasFile(nullptr, 0, P("a.txt").data(), nullptr, 0, docs.data(), Uint32(docs.size()));
    EXPECT_TRUE(RequestsThroughMarker(209).empty());
    EXPECT_TRUE(server.RequestsOfType(208).empty()) << "no window, no move";
}

// Bit 0 allows deleting files and bit 6 folders, and neither stands in for the other. A missing
// right shows the refusal in place of the question; otherwise files get alert 140 and folders 147,
// and only answer 1 sends the request.
TEST_F(FileCommandTest, DeleteAsksTheQuestionOfItsKindAfterTheRight)
{
    struct Case {
        std::initializer_list<Uint32> bits;
        bool folder;
        Int16 answer;
        std::string alert;
        bool sent;
    } cases[] = {
        {{0}, false, 1, "140", true},
        {{0}, true, 1, "You are not allowed to delete folders.", false},
        {{6}, true, 1, "147", true},
        {{6}, false, 1, "You are not allowed to delete files.", false},
        {{0, 6}, true, 2, "147", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        Events().clear();
        server.ClearRecord();
        Access(182, c.bits);
        ordered.answer = c.answer;
        const peer::Bytes docs = PathBytes({"Docs"});
        app->DoDeleteFile(P("Old").data(), docs.data(), Uint32(docs.size()), c.folder);
        EXPECT_EQ(std::vector<std::string>{c.alert}, Alerts());
        auto sent = RequestsThroughMarker(204);
        ASSERT_EQ(c.sent ? 1u : 0u, sent.size());
        if (c.sent) {
            EXPECT_EQ("Old", sent[0].fields.Text(201));
            EXPECT_EQ(docs, sent[0].fields.Data(202));
        }
    }
}

// A folder the server no longer has shows its parent's listing instead.
TEST_F(FileCommandTest, RefreshFallsBackToTheParentQuietly)
{
    // Meant for the first listing request only, so the one for the parent isn't answered with this
    // error.
    server.QueueReply(200, peer::Reply::Error(1, "no such folder"));
    const peer::Bytes old = PathBytes({"Docs", "Old"});
    app->DoRequestFileList(old.data(), Uint32(old.size()));
    ASSERT_TRUE(server.WaitForRequest(200, std::chrono::milliseconds(5000), 0));
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(200).size() >= 2; }));
    auto lists = server.RequestsOfType(200);
    EXPECT_EQ(old, lists[0].fields.Data(202));
    EXPECT_EQ(PathBytes({"Docs"}), lists[1].fields.Data(202));
    // Gives a late alert time to appear before its absence is checked.
    PumpFor(20ms);
    EXPECT_TRUE(ordered.shown.empty()) << "no error shown";
}

// The root has no parent to fall back on, so the error is shown and no second request follows.
TEST_F(FileCommandTest, RefreshOfTheRootReportsItsError)
{
    server.QueueReply(200, peer::Reply::Error(1, "listing refused"));
    app->DoRequestFileList(nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return !ordered.shown.empty(); }));
    EXPECT_EQ(1u, server.RequestsOfType(200).size());
    // For the root the path field is left out, not sent empty.
    EXPECT_FALSE(server.RequestsOfType(200)[0].fields.Has(202));
}
