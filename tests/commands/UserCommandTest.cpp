// Disconnecting a user (the modifiers choose the option), their client
// information window reused per user, and the account login read from
// that window's text, which holds names the users chose.
#include "CommandFixture.h"

#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/MyAccountLogin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

namespace {

// A real information window the test fills as a reply would.
struct InfoWin : CMyUserInfoWin {
    // Until Show is called the window belongs to user 0, which the case with no user relies on.
    InfoWin() : CMyUserInfoWin(nullptr) {}
    // Packs the text into a single kFieldData field and passes it to SetInfo with the user's id
    // and name, so the window takes its text from a reply and not from a test-only setter.
    void Show(Uint16 id, const std::string& name, const std::string& info)
    {
        StFieldData reply;
        UFieldData::AddField(reply, kFieldData, info.data(), Uint32(info.size()));
        SetInfo(id, P(name).data(), reply);
    }
};

// The information windows the core made, in the order of the window list.
std::vector<CMyUserInfoWin*> Made()
{
    std::vector<CMyUserInfoWin*> made;
    // InfoWin derives from CMyUserInfoWin, so the first cast accepts it too. The second cast
    // leaves it out, because those windows are the tests' own locals and must be neither counted
    // nor deleted here.
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
        if (auto* info = dynamic_cast<CMyUserInfoWin*>(w); info && !dynamic_cast<InfoWin*>(w))
            made.push_back(info);
    return made;
}

// Each test starts logged in with every right granted; a test about refusals has to clear the
// rights itself.
struct UserCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        LogInToPeer();
        GrantAll();
    }
    void TearDown() override
    {
        // Made() returns a finished vector, so deleting windows in this loop does not disturb a
        // walk along the window list.
        for (CMyUserInfoWin* w : Made())
            delete w;
        CommandTest::TearDown();
    }
};

} // namespace

TEST_F(UserCommandTest, TheModifiersChooseTheConfirmationAndTheOption)
{
    struct Case {
        Uint16 modifiers;
        Int16 answer;
        std::vector<Int16> asked;
        std::optional<peer::FieldList> sent;
    };
    // Alt asks with alert 149 and sends option 1 in field 113. Control asks with 151 and sends
    // option 2 plus the name in field 101. With both held, Alt wins. Shift counts as no modifier:
    // no question and no option. Answer 2 cancels, so nothing is sent.
    const Case cases[] = {
        {0, 1, {}, peer::FieldList().AddInteger(103, 7)},
        {kModifierAlt, 1, {149}, peer::FieldList().AddInteger(103, 7).AddInteger(113, 1)},
        {kModifierAlt | kModifierControl, 1, {149}, peer::FieldList().AddInteger(103, 7).AddInteger(113, 1)},
        {kModifierControl, 1, {151}, peer::FieldList().AddInteger(103, 7).AddInteger(113, 2).AddText(101, "Bob")},
        {kModifierControl, 2, {151}, std::nullopt},
        {kModifierShift, 1, {}, peer::FieldList().AddInteger(103, 7)},
    };
    InfoWin shown;
    shown.Show(7, "Bob", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        ordered.shown.clear();
        ordered.answer = c.answer;
        // The peer's record is not cleared between cases, so each one is measured against the
        // count before it. The cancelled case, for example, starts at 4 and must stay at 4, and
        // the Shift case then brings it to 5.
        const size_t before = server.RequestsOfType(110).size();
        app->DoDisconnectShownUser(&shown, c.modifiers);
        EXPECT_EQ(c.asked, ordered.Resources());
        // With no alert expected, the list of shown alerts is empty and must not be indexed.
        if (!c.asked.empty()) {
            EXPECT_EQ("Bob", ordered.shown[0].text) << "the name is the alert's argument";
        }
        auto sent = RequestsThroughMarker(110);
        ASSERT_EQ(before + (c.sent ? 1 : 0), sent.size());
        if (c.sent) {
            // Comparing the encoded bytes checks the order of the fields and that there are no
            // extra ones, not just their values.
            EXPECT_EQ(c.sent->Encode(), sent.back().data);
        }
    }
    // A window of user 0 sends nothing.
    InfoWin nobody;
    app->DoDisconnectShownUser(&nobody, 0);
    // Five of the six cases above sent a request, so a total of 5 shows that user 0 added none.
    EXPECT_EQ(5u, RequestsThroughMarker(110).size());
}

TEST_F(UserCommandTest, RefusalsComeBeforeTheUserIsLookedAt)
{
    // Takes back the rights SetUp granted. User 0 is then refused like user 7, which shows that
    // the right is checked before the user is.
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    InfoWin shown;
    shown.Show(7, "Bob", "");
    app->DoDisconnectUser(0); // nothing selected
    Hit(&shown, kCmdDelete);
    Hit(&shown, kCmdRefresh);
    app->DoGetClientInfo(7, P("Bob").data());
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to disconnect users.",
                                        "You are not allowed to disconnect users.",
                                        "You are not allowed to get client information.",
                                        "You are not allowed to get client information."}),
              ordered.Texts());
    EXPECT_TRUE(RequestsThroughMarker(110).empty());
    EXPECT_TRUE(server.RequestsOfType(303).empty());
    EXPECT_EQ(0u, Made().size());
}

TEST_F(UserCommandTest, ClientInformationReusesTheUsersWindowAndAsksAgain)
{
    app->DoGetClientInfo(7, P("Bob").data());
    ASSERT_EQ(1u, Made().size());
    CMyUserInfoWin* w = Made()[0];
    EXPECT_EQ("Unnamed User", TitleOf(*w));
    EXPECT_TRUE(w->IsVisible());
    // Covers the user's window, so that finding it in front afterwards shows the second request
    // raised it.
    CWindow other({0, 0, 100, 100}, kWindowLayerDocument);
    other.SetVisible(1);
    app->DoGetClientInfo(7, P("Bob").data());
    EXPECT_EQ(1u, Made().size());
    EXPECT_EQ(w, CWindow::GetFront(w->GetLayer()));
    Hit(w, kCmdRefresh);
    app->DoGetClientInfo(0, P("nobody").data());
    auto asked = RequestsThroughMarker(303);
    // One request for opening, one for asking again and one for the refresh. The call for user 0
    // adds none, and all three name user 7.
    ASSERT_EQ(3u, asked.size());
    for (auto& t : asked)
        EXPECT_EQ(peer::FieldList().AddInteger(103, 7).Encode(), t.data);
}

TEST(AccountLogin, OnlyTheOneAccountLineBeforeTheAddressLineCounts)
{
    const std::string l64(64, 'l');
    struct Case { std::string text; std::string login; };
    // A login is found only if exactly one line begins with the account marker and the address
    // line comes straight after it. The markers are case-sensitive, so "ACCOUNT:" finds nothing.
    const Case cases[] = {
        {"Name:    Bob\rAccount:    bob\rAddress:    10.0.0.2\r", "bob"},
        {"Account:    " + l64 + "\rAddress:    x", std::string(63, 'l')},
        {"Account:    bob\rIdle:    3\rAddress:    x", ""},         // the address line must follow
        {"Name:    Bob\rAddress:    10.0.0.2\r", ""},               // no account line
        {"Account:    bob", ""},                                     // no address line
        {"Account:    \rAddress:    x", ""},                         // empty login
        {"Name:    x Account:    admin\rAddress:    1", ""},         // the marker must begin a line
        // A name holding CR and the markers: two account lines, no login.
        {"Name:    x\rAccount:    admin\rAddress:    1\rAccount:    bob\rAddress:    10.0.0.2", ""},
        {"Name:    Bob\rAccount:    admin\rAddress:    1\rAccount:    bob\rAddress:    2", ""},
        {"ACCOUNT:    bob\rAddress:    x", ""},
    };
    for (const Case& c : cases) {
        // The limit passed is 63, one less than the buffer, so the login of 64 letters comes back
        // cut to 63. The buffer is not cleared beforehand; only the first n bytes mean anything.
        Uint8 out[64];
        const Uint32 n = MyAccountLogin::Find(reinterpret_cast<const Uint8*>(c.text.data()), Uint32(c.text.size()), out, 63);
        EXPECT_EQ(c.login, std::string(reinterpret_cast<char*>(out), n)) << c.text;
    }
}

TEST_F(UserCommandTest, OpenAccountAsksForTheLoginOfTheOneAccountLine)
{
    InfoWin honest, forged;
    honest.Show(7, "Bob", "Name:    Bob\rAccount:    bob\rAddress:    10.0.0.2");
    forged.Show(8, "x\rAccount:    admin", "Name:    x\rAccount:    admin\rAddress:    1\rAccount:    eve\rAddress:    2");
    // The forged window is hit first. Its name contains a CR and a marker, which gives the text
    // two account lines, so it must send nothing; a request for "admin" would make the count below
    // 2.
    Hit(&forged, kCmdUserOpenAccount);
    Hit(&honest, kCmdUserOpenAccount);
    auto asked = RequestsThroughMarker(352);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(peer::Bytes({'b', 'o', 'b'}), asked[0].fields.Data(105));
}
