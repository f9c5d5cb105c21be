// The received private message window: how it grows to its text and its
// quotation, its buttons, and its keys and half-second guard.
#include "MessageWindowFixture.h"

namespace {

// Fills a window in the order these tests rely on, sender, text, then quotation, so that the
// height checked is the one reached after the last step.
struct ReceivedMessageWindowTest : MessageWindowTest {
    // An empty quote means ShowQuote is not called at all, which is how a message without a
    // quotation is tested. The same pointer comes back and ownership stays with the caller.
    static CMyPrivMsgWin* Filled(CMyPrivMsgWin* w, const std::string& text, const std::string& quote = "")
    {
        w->SetUser(5, P("Admin").data());
        w->SetMessageText(NewText(text));
        if (!quote.empty())
            w->ShowQuote(NewText(quote));
        return w;
    }
};

} // namespace

TEST_F(ReceivedMessageWindowTest, GrowsToItsTextUpTo250PixelsAndBy100ForAQuote)
{
    // An unfilled window gives the visible height and the line height, so the cases below follow
    // the font in use instead of assuming pixel counts.
    CMyPrivMsgWin probe(nullptr, false);
    const Int32 visible = probe.GetMessageScroller()->GetVisibleHeight();
    const Int32 line = probe.GetMessageView()->GetEngine()->lineHeight;
    // Joins n lines with carriage returns and puts none at the end, so the text has exactly n
    // lines and no empty last one.
    auto lines = [](Int32 n) {
        std::string s;
        for (Int32 i = 0; i < n; i++)
            s += i ? "\rline" : "line";
        return s;
    };
    // With 80 visible pixels and 16-pixel lines, for example, 80 / 16 + 1 = 6 lines, or 96 pixels.
    const Int32 justOver = visible / line + 1; // the first count that does not fit
    const Int32 tall = 400 / line + 1;         // wraps to over 400 pixels
    // The 74 is what the window needs besides its text. A short text stays at 160, a tall one
    // stops at 250 + 74 = 324, and a quotation adds 100 to either: 160 becomes 260 and 324 becomes
    // 424.
    struct Case { std::string text, quote; Int32 height; } cases[] = {
        {"one line", "", 160},
        {lines(justOver), "", justOver * line + 74},
        {lines(tall), "", 250 + 74},
        {"one line", "what I asked", 260},
        {lines(tall), "what I asked", 424},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        CMyPrivMsgWin w(nullptr, false);
        Filled(&w, c.text, c.quote);
        EXPECT_EQ(320, Content(w).Width());
        EXPECT_EQ(c.height, Content(w).Height());
        // The buttons follow the bottom.
        EXPECT_EQ(Rect({219, c.height - 31, 299, c.height - 7}), Rect(w.GetDismissButton()->GetBounds()));
        EXPECT_EQ(!c.quote.empty(), w.GetQuoteScroller()->IsVisible());
        // The 100 pixels a quotation adds go above the message, whose scroller moves from 10 down
        // to 110.
        EXPECT_EQ(c.quote.empty() ? 10 : 110, w.GetMessageScroller()->GetBounds().top);
    }
}

TEST_F(ReceivedMessageWindowTest, AQuoteStandsGreyAboveTheReplyLabelAndSetsTheMinimum)
{
    // 63 characters fill the name, so the label built around it has to be cut.
    const std::string longName(63, 'n');
    CMyPrivMsgWin w(nullptr, false);
    w.SetUser(5, P(longName).data());
    w.SetMessageText(NewText("the answer"));
    w.ShowQuote(NewText("my question"));
    EXPECT_EQ(Rect({10, 25, 310, 88}), Rect(w.GetQuoteScroller()->GetBounds()));
    EXPECT_EQ("my question", FieldText(w.GetQuoteView()));
    EXPECT_EQ((SColor{0x7F7F, 0x7F7F, 0x7F7F}), TextColor(w.GetQuoteView()));
    EXPECT_FALSE(w.GetQuoteView()->GetEngine()->editable);
    const std::string label = LabelText(w.GetReplyLabel());
    // The whole label would be 1 + 63 + 8 = 72 characters. Cut to 63 it is "<" and 62 of the n's,
    // without the closing bracket or "reply:".
    EXPECT_EQ(("<" + longName + "> reply:").substr(0, 63), label);
    // The user cannot make it smaller than its minimum.
    w.SetVisible(1);
    SRect r = Content(w);
    // Asks for 100 by 100, far below the minimum, so the size that results is the minimum itself.
    Display().UserSizes(Id(w), {r.left, r.top, r.left + 100, r.top + 100});
    // The new size arrives through the event loop, so the test waits until the width has left its
    // first value before it reads the size.
    PumpUntil([&] { return Content(w).Width() != r.Width(); });
    EXPECT_EQ("266x230", Size(w));
}

TEST_F(ReceivedMessageWindowTest, AnAutomaticResponseHasNoReplyAndDismissStandsAlone)
{
    CMyPrivMsgWin w(nullptr, true);
    Filled(&w, "away");
    EXPECT_EQ(nullptr, w.GetReplyButton());
    EXPECT_EQ(nullptr, ViewWithID(w, kCmdReplyPrivateMessage));
    // Dismiss keeps the place it has beside a Reply button: at height 160 its top is 160 - 31 =
    // 129 and its bottom 160 - 7 = 153.
    EXPECT_EQ(Rect({219, 129, 299, 153}), Rect(w.GetDismissButton()->GetBounds()));
}

TEST_F(ReceivedMessageWindowTest, DismissWaitsHalfASecondThenReturnTakesIt)
{
    // HitsOf records the hits in place of acting on them, so the window outlives its own Dismiss
    // and can be asked again.
    HitsOf<CMyPrivMsgWin> w(nullptr, false);
    Filled(&w, "hello");
    w.SetVisible(1);
    Key(w, kKeyCodeReturn, '\r');
    Key(w, kKeyCodeKeypadEnter, '\r');
    AfterFlash();
    EXPECT_TRUE(w.ids.empty()) << "within 500 ms";
    EXPECT_FALSE(w.GetDismissButton()->IsEnabled());
    // AfterFlash has already advanced 200 ms, and 200 + 300 reaches the 500 at which Dismiss is
    // enabled.
    Advance(300); // 500 ms since it was made
    UApplication::ProcessMessages();
    EXPECT_TRUE(w.GetDismissButton()->IsEnabled());
    Key(w, kKeyCodeReturn, '\r');
    AfterFlash();
    // One entry shows that the two early keys were dropped and not kept for later.
    EXPECT_EQ(std::vector<Uint32>{kCmdDismiss}, w.ids);
}

TEST_F(ReceivedMessageWindowTest, RRepliesAndEscapeClosesAtAnyTime)
{
    // Without a Reply button the letter r reports nothing, while Escape reports the close hit, not
    // kCmdDismiss, with or without that button.
    struct Case { bool noReply; Uint16 code; char32_t c; std::vector<Uint32> ids; } cases[] = {
        {false, 'r', 'r', {kCmdReplyPrivateMessage}},
        {false, 'R', 'R', {kCmdReplyPrivateMessage}},
        {true, 'r', 'r', {}},
        {false, kKeyCodeEscape, 0x1B, {kCloseHitID}},
        {true, kKeyCodeEscape, 0x1B, {kCloseHitID}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.noReply ? " without reply" : ""));
        HitsOf<CMyPrivMsgWin> w(nullptr, c.noReply);
        Filled(&w, "hello");
        w.SetVisible(1);
        // No time is advanced before the key, so it falls inside the half second in which Dismiss
        // is still disabled.
        Key(w, c.code, c.c);
        AfterFlash();
        EXPECT_EQ(c.ids, w.ids);
    }
}

TEST_F(ReceivedMessageWindowTest, ButtonsFollowTheVersionAndTheRights)
{
    // At 181 chat is enabled without bit 11. At 182 it follows that bit, and information is
    // enabled in the one row that has bit 24.
    struct Case { Uint16 version; bool bit11, bit24; bool chat, info; } cases[] = {
        {181, false, false, true, false},
        {182, false, true, false, true},
        {182, true, false, true, false},
    };
    for (const Case& c : cases) {
        app->serverVersion = c.version;
        // Rights live in the application and outlast a case, so all are granted again before the
        // missing ones are taken away.
        GrantAll();
        if (!c.bit11)
            Revoke(11);
        if (!c.bit24)
            Revoke(24);
        CMyPrivMsgWin w(nullptr, false);
        w.UpdateButtons();
        EXPECT_EQ(c.chat, w.GetChatButton()->IsEnabled()) << c.version;
        EXPECT_EQ(c.info, w.GetInfoButton()->IsEnabled()) << c.version;
    }
}

TEST_F(ReceivedMessageWindowTest, ADeliveredMessageIsShownAtTheBackOrInFront)
{
    LogInToPeer();
    app->serverVersion = 151;
    CWindow other({200, 200, 400, 300}, kWindowLayerDocument);
    other.SetVisible(1);
    // The front pass comes first. The second needs the other window active at its start, to show
    // that a message at the back leaves it so.
    for (bool atBack : {false, true}) {
        app->options.opt = atBack ? kOptPrivMsgAtBack : 0;
        DeliverAndSettle(104, peer::FieldList().AddInteger(103, 5).AddText(102, "Admin").AddText(101, "hi"));
        CMyPrivMsgWin* w = nullptr;
        // Delivery returns no window, so the new one is looked for by type among all open windows.
        for (CWindow* x = CWindow::GetFirstWindow(); x; x = x->GetNextWindow())
            if (auto* r = dynamic_cast<CMyPrivMsgWin*>(x))
                w = r;
        ASSERT_NE(nullptr, w);
        EXPECT_TRUE(w->IsVisible());
        EXPECT_EQ(!atBack, Display().GetActiveWindow() == Id(*w)) << atBack;
        // Removed here so that the next pass cannot find this message in place of its own.
        delete w;
        other.BringToFront(true);
    }
}
