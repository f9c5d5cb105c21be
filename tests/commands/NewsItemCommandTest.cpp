// Deleting and creating news bundles and categories: the rights of each
// kind, the question's arguments, the name dialogs and the requests the
// peer receives.
#include "FileCommandFixture.h"
#include "NameDialogFakes.h"

namespace {

// News commands ask their questions through alerts with two arguments, so twoArgs takes the place
// of the base fixture's alert recorder. Both name dialogs are watched from SetUp on, and every
// command gets the same window and the bundle Board as its parent.
struct NewsItemCommandTest : FileCommandTest {
    TwoArgumentAlerts twoArgs;
    CWindow window;
    peer::Bytes bundle = PathBytes({"Board"});

    void SetUp() override
    {
        FileCommandTest::SetUp();
        CAlertServices::Install(&twoArgs);
        NewFolderDialog::Reset();
        NewNewsCatUser::Arm();
    }
    void TearDown() override
    {
        // The scripts are static, and a test may queue steps that are never played. Clearing them
        // keeps such steps out of the next test's dialogs.
        NewFolderDialog::script.Clear();
        NewNewsCatUser::script.Clear();
        // twoArgs is a member and dies with the fixture, so the alert services are pointed back at
        // ordered first.
        CAlertServices::Install(&ordered);
        FileCommandTest::TearDown();
    }
    void Delete(const std::string& name, Uint16 type)
    {
        app->DoDeleteNewsItem(&window, P(name).data(), bundle.data(), Uint32(bundle.size()), type);
    }
};

} // namespace

// The older listing's bundle (1) needs both rights; the newer one's bundle
// (2) and both forms of category (3, 10) that of categories alone.
TEST_F(NewsItemCommandTest, EachKindIsDeletedByItsRights)
{
    // For type 1 the bundle right, 37, is checked before the category right, 35: with neither, the
    // alert names bundles, and with 37 alone it names categories. The other types need 35, and 37
    // does not replace it.
    struct Case {
        Uint16 type;
        std::initializer_list<Uint32> bits;
        std::string alert;
        bool sent;
    } cases[] = {
        {1, {35, 37}, "160:news bundle|Old", true},
        {1, {37}, "You are not allowed to delete news categories.", false},
        {1, {35}, "You are not allowed to delete news bundles.", false},
        {1, {}, "You are not allowed to delete news bundles.", false},
        {2, {35}, "160:news item|Old", true},
        {2, {37}, "You are not allowed to delete news categories.", false},
        {3, {35}, "160:news item|Old", true},
        {10, {35}, "160:news item|Old", true},
        {3, {37}, "You are not allowed to delete news categories.", false},
        {10, {}, "You are not allowed to delete news categories.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ": " << c.alert);
        Events().clear();
        server.ClearRecord();
        Access(182, c.bits);
        Delete("Old", c.type);
        // Each row leaves exactly one alert, either the question or the refusal, so a refused
        // delete never reaches the question.
        EXPECT_EQ(std::vector<std::string>{c.alert}, Alerts());
        auto sent = RequestsThroughMarker(380);
        // This has to be an ASSERT, since sent[0] is read next. The request carries the full path,
        // Board followed by Old, not the name apart from its parent.
        ASSERT_EQ(c.sent ? 1u : 0u, sent.size());
        if (c.sent) {
            EXPECT_EQ(PathBytes({"Board", "Old"}), sent[0].fields.Data(325));
        }
    }
}

TEST_F(NewsItemCommandTest, CancellingTheQuestionOrAnUnknownTypeSendsNothing)
{
    // Both rights are granted, so a missing right cannot be what stops these three calls. Answer 2
    // cancels the first one's question; the unknown type 7 and the null window end without asking,
    // which leaves one alert.
    Access(182, {35, 37});
    twoArgs.answer = 2;
    Delete("Old", 3);
    Delete("Old", 7);
    app->DoDeleteNewsItem(nullptr, P("Old").data(), bundle.data(), Uint32(bundle.size()), 3);
    EXPECT_EQ(std::vector<std::string>{"160:news item|Old"}, Alerts());
    EXPECT_TRUE(RequestsThroughMarker(380).empty());
}

TEST_F(NewsItemCommandTest, CreateSendsTheTypedNameAndCancelNothing)
{
    Access(182, {34, 36});
    TypeName(NewNewsCatUser::script, "Ideas").Press(1);
    app->DoNewNewsCategory(&window, bundle.data(), Uint32(bundle.size()));
    TypeName(NewFolderDialog::script, "Archive").Press(1);
    app->DoNewNewsBundle(&window, bundle.data(), Uint32(bundle.size()));
    EXPECT_EQ("Enter a name for the new news bundle:", NewFolderDialog::prompt);
    // Button 2 cancels after a name was typed, so the typed text alone must not cause a request.
    TypeName(NewNewsCatUser::script, "Typed then cancelled").Press(2);
    app->DoNewNewsCategory(&window, nullptr, 0);

    auto categories = RequestsThroughMarker(382);
    ASSERT_EQ(1u, categories.size());
    EXPECT_EQ("Ideas", categories[0].fields.Text(322));
    EXPECT_EQ(bundle, categories[0].fields.Data(325));
    // The marker was sent after all three commands, so the bundle request has arrived as well and
    // the record can be read without another wait. A bundle's name travels in field 201, a
    // category's in 322.
    auto bundles = server.RequestsOfType(381);
    ASSERT_EQ(1u, bundles.size());
    EXPECT_EQ("Archive", bundles[0].fields.Text(201));
    EXPECT_EQ(bundle, bundles[0].fields.Data(325));
    // The cancelled dialog counts too, which gives 2 dialogs for 1 category request.
    EXPECT_EQ(2, NewNewsCatUser::made);
    EXPECT_EQ(1, NewFolderDialog::made);
    EXPECT_FALSE(IsWindowOpen<CMyNewNewsCatWin>() || IsWindowOpen<CMyNewFolderWin>()) << "destroyed at the end";
}

TEST_F(NewsItemCommandTest, TheRightComesBeforeAnyDialog)
{
    Access(182, {});
    TypeName(NewNewsCatUser::script, "Refused").Press(1); // played only if a dialog came
    app->DoNewNewsCategory(&window, nullptr, 0);
    app->DoNewNewsBundle(&window, nullptr, 0);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to create news categories.",
                                        "You are not allowed to create news bundles."}),
              Alerts());
    EXPECT_EQ(0, NewNewsCatUser::made + NewFolderDialog::made);
}

// The peer drops the client while the dialog waits: Create sends nothing.
TEST_F(NewsItemCommandTest, CreateAfterTheConnectionEndedSendsNothing)
{
    Access(182, {34});
    // Button 1 is held back until the client has noticed the closed connection. Pressed sooner, it
    // could still find the client logged in.
    TypeName(NewNewsCatUser::script, "Late")
        .Then([&](CWindow&) { server.Close(0, true); })
        .Press(1, [&] { return !app->IsLoggedIn(); });
    app->DoNewNewsCategory(&window, nullptr, 0);
    EXPECT_EQ(1, NewNewsCatUser::made);
    EXPECT_FALSE(IsWindowOpen<CMyNewNewsCatWin>());
    // The connection is gone, so no marker could pass through it; the record is read as it stands.
    EXPECT_TRUE(server.RequestsOfType(382).empty());
}
