// Send Message (new and as an answer), Broadcast and Post Message, and the
// undelivered notice: their layouts and keys.
#include "MessageWindowFixture.h"

namespace {

struct MessageDialogsTest : MessageWindowTest {};

} // namespace

TEST_F(MessageDialogsTest, AnAnswerGrowsBy70WithTheGreyQuoteAboveTheField)
{
    CMySendPrivMsgWin plain;
    EXPECT_EQ("340x264", Size(plain));
    EXPECT_FALSE(plain.GetQuoteScroller()->IsVisible());

    CMySendPrivMsgWin w;
    w.SetRecipient(P("Admin").data());
    w.SetQuotedText(NewText("your question"));
    EXPECT_EQ("340x334", Size(w));
    // The quote is 63 high (70 to 133) and the field begins 7 below it at 140. Together that is
    // the 70 by which the height goes from 264 to 334.
    EXPECT_EQ(Rect({10, 70, 330, 133}), Rect(w.GetQuoteScroller()->GetBounds()));
    EXPECT_TRUE(w.GetQuoteScroller()->IsVisible());
    EXPECT_EQ(Rect({10, 140, 330, 290}), Rect(w.GetEntryScroller()->GetBounds()));
    EXPECT_EQ(Rect({150, 301, 230, 325}), Rect(ViewWithID(w, 1)->GetBounds()));
    EXPECT_EQ(Rect({250, 301, 330, 325}), Rect(ViewWithID(w, 2)->GetBounds()));
    EXPECT_EQ("your question", FieldText(w.GetQuoteText()));
    EXPECT_EQ((SColor{0x7F7F, 0x7F7F, 0x7F7F}), TextColor(w.GetQuoteText()));
    EXPECT_FALSE(w.GetQuoteText()->GetEngine()->editable);
    EXPECT_EQ("Admin", LabelText(w.GetRecipientLabel()));
    // Centred again in the work area.
    const auto area = Display().GetWorkArea();
    // Each sum of left and right is twice a centre, so a difference of 2 lets the window sit one
    // pixel off, as halving an odd width can leave it. Only the horizontal centre is checked.
    const SRect r = Content(w);
    EXPECT_LE(std::abs((r.left + r.right) - (area.left + area.right)), 2);
}

TEST_F(MessageDialogsTest, ReturnIsALineKeypadEnterSendsEscapeCancelsAndOnlyPostSelectsAllByTab)
{
    // All three pointers lead into one dialog: window and hits are two bases of the same object
    // and entry is a view it holds. None may be used once the window is deleted.
    struct Dialog {
        CWindow* window;
        HitLog* hits;
        CTextView* entry;
    };
    struct Case {
        const char* name;
        // Makes the dialog only when its case runs, so one case's window is gone before the next
        // is built.
        std::function<Dialog()> make;
        bool selectsAll;
    };
    const Case cases[] = {
        {"Send Message", [] { auto* w = new HitsOf<CMySendPrivMsgWin>; return Dialog{w, w, w->GetEntryText()}; },
         false},
        {"Broadcast", [] { auto* w = new HitsOf<CMyBroadcastWin>; return Dialog{w, w, w->GetEntryText()}; }, false},
        {"Post Message", [] { auto* w = new HitsOf<CMyEnterMsgWin>; return Dialog{w, w, w->GetEntryText()}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d = c.make();
        std::unique_ptr<CWindow> owner(d.window);
        CWindow& w = *d.window;
        w.SetVisible(1);
        TypeKeys(w, "ab");
        Key(w, kKeyCodeReturn, '\r');
        TypeKeys(w, "c");
        AfterFlash();
        EXPECT_EQ("ab\rc", FieldText(d.entry));
        EXPECT_TRUE(d.hits->ids.empty()) << "Return does not send";
        // Tab round: the field, Send, Cancel, the field again.
        for (int i = 0; i < 3; i++)
            Key(w, kKeyCodeTab, '\t');
        // The text is four characters (a, b, return, c), so a full selection runs from 0 to 4.
        // Without it both ends are 0.
        EXPECT_EQ(0u, d.entry->GetEngine()->selStart);
        EXPECT_EQ(c.selectsAll ? 4u : 0u, d.entry->GetEngine()->selEnd);
        Key(w, kKeyCodeKeypadEnter, '\r');
        AfterFlash();
        Key(w, kKeyCodeEscape, 0x1B);
        AfterFlash();
        // The log is never cleared, so it covers the whole pass in order: 1 from keypad Enter,
        // then 2 from Escape. A hit from Tab would fail here too.
        EXPECT_EQ((std::vector<Uint32>{1, 2}), d.hits->ids);
    }
}

TEST_F(MessageDialogsTest, TheNoticeShowsTheTextAndItsOkWaitsHalfASecondEscapeNeverCloses)
{
    HitsOf<CMyCouldNotSendPrivMsgWin> w(P("Admin").data(), NewText("first\rsecond"));
    EXPECT_EQ("340x240", Size(w));
    EXPECT_EQ("Could not send the private message to user Admin because the user is no longer connected to the "
              "Server.\r\rA copy of your original message is below:",
              LabelText(w.GetLabel()));
    EXPECT_EQ("first\rsecond", FieldText(w.GetTextView()));
    EXPECT_EQ((SColor{0x7F7F, 0x7F7F, 0x7F7F}), TextColor(w.GetTextView()));
    EXPECT_FALSE(w.GetTextView()->GetEngine()->editable);
    EXPECT_EQ(Rect({247, 206, 327, 230}), Rect(w.GetOkButton()->GetBounds()));
    w.SetVisible(1);
    Key(w, kKeyCodeReturn, '\r');
    Key(w, kKeyCodeKeypadEnter, '\r');
    Key(w, kKeyCodeEscape, 0x1B);
    AfterFlash();
    EXPECT_TRUE(w.ids.empty());
    // The wait must be over and its messages handled before the last Return, or that key would be
    // ignored like the first one.
    Advance(300);
    UApplication::ProcessMessages();
    // Escape is tried again because its silence during the wait could have come from the wait
    // alone.
    Key(w, kKeyCodeEscape, 0x1B);
    AfterFlash();
    EXPECT_TRUE(w.ids.empty()) << "no cancel button: Escape does nothing";
    Key(w, kKeyCodeReturn, '\r');
    AfterFlash();
    // Exactly one hit also shows that the keys pressed too early were dropped, not held back and
    // delivered later.
    EXPECT_EQ(std::vector<Uint32>{1}, w.ids);
}
