// The banner part and the agreement window off screen: where a banner of
// each size puts its scroller and the window's width, a failing banner
// leaving the one shown, and the agreement's three layouts.
#include "SmallWindowFixture.h"

#include "client/windows/agreement/CMyAgreementWin.h"
#include "framework/base/UMemory.h"
#include "framework/media/CImageView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "tests/support/BmpBytes.h"

#include <memory>

namespace {

// Owns a copy of the bytes for one scope: the constructor makes the handle and the destructor
// disposes it, also when an ASSERT leaves the test early. SetBanner is lent h and does not keep
// it, whether it succeeds or fails. Two objects holding the same h would both dispose it, so each
// is a local that is not copied.
struct Handle {
    explicit Handle(const std::string& bytes) : h(UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size()))) {}
    ~Handle() { UMemory::DisposeHandle(h); }
    SHandle h;
};

const Uint8 kNone[] = {0};

// The window's bounds moved to 0, 0, so that right and bottom are its width and height and can be
// compared with the bounds of views, wherever the window lies.
SRect Content(CWindow& w)
{
    SRect r;
    w.GetBounds(r);
    return {0, 0, r.Width(), r.Height()};
}

std::string Text(Int32 lines)
{
    std::string t;
    for (Int32 i = 0; i < lines; ++i)
        t += "Line " + std::to_string(i + 1) + " of the rules.\r";
    return t;
}

// Made for SetText, after which no test disposes it, unlike the handles lent to SetBanner.
SHandle TextHandle(const std::string& t)
{
    return UMemory::NewHandleCopy(t.data(), Int32(t.size()));
}

using AgreementWindowTest = SmallWindowTest;

} // namespace

TEST_F(AgreementWindowTest, BannerSizesPlaceTheScrollerAndWidenTheWindow)
{
    // The picture's size, then the expected scroller, window width and scroll bars.
    struct Case { Int32 w, h; SRect scroller; Int32 width; bool hbar, vbar; };
    // The scroller is 4 larger than the picture each way, up to 504 by 154, and a picture cut in
    // one direction adds 19 in the other for the bar. So 500 x 150 gives 504 x 154 from 10, 10,
    // and 300 x 400 gives 319 x 154 with its left at (430 - 319) / 2 = 55. The window is 430 wide,
    // or 8 past the scroller's right where that needs more: 514 + 8 = 522.
    const Case cases[] = {
        {20, 10, {198, 10, 232, 44}, 430, false, false},  // taken as 30 x 30, centred on 215
        {500, 150, {10, 10, 514, 164}, 522, false, false},
        {600, 100, {10, 10, 514, 129}, 522, true, false}, // 100 + 16 + 3 high
        {300, 400, {55, 10, 374, 164}, 430, false, true}, // 300 + 16 + 3 wide, centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        CMyAgreementWin win;
        Handle bmp(BmpBytes(c.w, c.h));
        // The qualified name calls the banner part's own SetBanner, past the agreement window's
        // layout. The last argument is the scroller's top, 10 in each case.
        ASSERT_TRUE(win.CMyBannerWin::SetBanner(bmp.h, FourCC("BMP "), kNone, kNone, 10));
        CScrollerView* s = win.GetBannerScroller();
        ASSERT_TRUE(s);
        EXPECT_EQ(c.scroller, s->GetBounds());
        EXPECT_EQ(c.width, Content(win).right);
        // Bit 1 of the options is the horizontal bar, bit 2 the vertical one.
        EXPECT_EQ(c.hbar, (s->GetOptions() & 1) != 0);
        EXPECT_EQ(c.vbar, (s->GetOptions() & 2) != 0);
        ASSERT_TRUE(win.GetPictureView());
        // The picture keeps its real width even where the layout takes another: 20, though 30 is
        // reserved for it.
        EXPECT_EQ(c.w, win.GetPictureView()->GetPictureWidth());
    }
}

TEST_F(AgreementWindowTest, AFailingBannerLeavesTheOneShownAndTooLargeOnesAreMarked)
{
    CMyAgreementWin win;
    Handle first(BmpBytes(40, 20));
    ASSERT_TRUE(win.SetBanner(first.h, FourCC("BMP "), kNone, kNone));
    // Kept to compare after each failure: the same pointer means that the view was not rebuilt,
    // the same bounds that nothing was laid out again.
    CImageView* shown = win.GetPictureView();
    const SRect where = win.GetBannerScroller()->GetBounds();

    struct Case { const char* name; std::string bytes; Uint32 kind; bool tooLarge; };
    std::string truncated = BmpBytes(40, 20);
    // Half the bytes of a good picture, so the data ends before the picture does.
    truncated.resize(truncated.size() / 2);
    // The GIF strings state their length because they hold zero bytes, at which a plain literal
    // would end. A case marked too large stands before one that is not, so the mark must be set
    // anew by each call.
    const Case cases[] = {
        {"truncated", truncated, FourCC("BMP "), false},
        {"a GIF cut after its screen", std::string("GIF89a\x02\x00\x02\x00", 10), FourCC("GIFf"), false},
        {"a GIF screen wider than any decoded", std::string("GIF89a\x20\x4E\x02\x00\x00\x00\x00;", 14), FourCC("GIFf"), true},
        {"no movie player for other kinds", "moov", FourCC("MooV"), false},
        {"wider than any picture decoded", BmpBytes(2, 2, 0, 0, 0, 20000), FourCC("BMP "), true},
        {"empty", "", FourCC("JPEG"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handle h(c.bytes);
        EXPECT_FALSE(win.SetBanner(h.h, c.kind, kNone, kNone));
        EXPECT_EQ(c.tooLarge, win.WasBannerTooLarge());
        EXPECT_EQ(shown, win.GetPictureView());
        EXPECT_EQ(where, win.GetBannerScroller()->GetBounds());
    }
    // Stated above 16 MiB: refused before a byte is decoded.
    SHandle big = UMemory::NewHandle(Int32(CMyBannerWin::kMaxBannerSize + 1));
    // One byte above the limit. The contents are never filled in, as the size alone decides.
    EXPECT_FALSE(win.SetBanner(big, FourCC("JPEG"), kNone, kNone));
    EXPECT_TRUE(win.WasBannerTooLarge());
    UMemory::DisposeHandle(big);
    // A good second banner replaces the first.
    Handle second(BmpBytes(500, 150));
    ASSERT_TRUE(win.SetBanner(second.h, FourCC("BMP "), kNone, kNone));
    EXPECT_NE(nullptr, win.GetPictureView());
    EXPECT_EQ(500, win.GetPictureView()->GetPictureWidth());
}

TEST_F(AgreementWindowTest, TabbingIntoTheTextSelectsNothing)
{
    CMyAgreementWin win;
    win.SetText(TextHandle(Text(3)));
    win.SetVisible(1);
    CTextView* text = win.GetTextView();
    ASSERT_TRUE(PumpUntil([&] { return text->GetState() == kViewInactive; }));
    ASSERT_TRUE(text->TabFocusNext());
    // Start from 1, so that the zeros below must have come from GetSelection.
    Uint32 start = 1, end = 1;
    UEditText::GetSelection(text->GetEngine(), start, end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(0u, end) << "the caret before the text, nothing selected";
}

TEST_F(AgreementWindowTest, TheThreeLayouts)
{
    // Banner only: Agree and Disagree side by side under it.
    {
        CMyAgreementWin win;
        Handle bmp(BmpBytes(100, 40));
        ASSERT_TRUE(win.SetBanner(bmp.h, FourCC("BMP "), kNone, kNone));
        const SRect c = Content(win);
        const Int32 half = c.right / 2;
        EXPECT_EQ(430, c.right);
        // The 50 under the banner are a gap of 14, the buttons' 24 and a margin of 12.
        EXPECT_EQ(win.GetBannerScroller()->GetBounds().bottom + 50, c.bottom);
        // Both buttons are 72 wide and stand 15 from the middle: with half = 215, Agree spans 128
        // to 200 and Disagree 230 to 302.
        EXPECT_EQ((SRect{half - 87, c.bottom - 36, half - 15, c.bottom - 12}), win.GetAgreeButton()->GetBounds());
        EXPECT_EQ((SRect{half + 15, c.bottom - 36, half + 87, c.bottom - 12}), win.GetDisagreeButton()->GetBounds());
        EXPECT_EQ(nullptr, win.GetTextScroller());
    }
    // Text only, short and long: the height follows the text up to 400, and
    // Agree sits right under the text inside the scrolled area.
    for (Int32 lines : {3, 200}) {
        SCOPED_TRACE(lines);
        CMyAgreementWin win;
        win.SetText(TextHandle(Text(lines)));
        const SRect c = Content(win);
        const Int32 half = c.right / 2;
        EXPECT_EQ(430, c.right);
        if (lines == 200)
            EXPECT_EQ(400, c.bottom);
        else
            EXPECT_LT(c.bottom, 400);
        // The notice takes the top 62, and the bottom 50 belong to Disagree, which now stands
        // alone and centred.
        EXPECT_EQ((SRect{11, 62, c.right - 10, c.bottom - 50}), win.GetTextScroller()->GetBounds());
        EXPECT_EQ((SRect{half - 36, c.bottom - 36, half + 36, c.bottom - 12}), win.GetDisagreeButton()->GetBounds());
        CButtonView* agree = win.GetAgreeButton();
        ASSERT_TRUE(agree);
        // The casts bring the window's container to the handler base class, so that both sides
        // compare as the same pointer type.
        EXPECT_NE(static_cast<CViewHandler*>(static_cast<CContainerView*>(win.GetView())), agree->GetHandler()) << "Agree scrolls with the text";
        // The text's height, worked back from Agree's top, which lies 14 below the text. The check
        // of Agree's bounds therefore proves its size and its place across; its height in the
        // window is tied down by the sum for the short text: 62 above, th + 38 to Agree's bottom,
        // 16 under it and 50 for Disagree, together 62 + th + 104.
        const Int32 th = agree->GetBounds().top - 14;
        EXPECT_EQ((SRect{half - 48, th + 14, half + 24, th + 38}), agree->GetBounds());
        if (lines == 3)
            EXPECT_EQ(62 + th + 104, c.bottom);
        else
            EXPECT_GT(th, 400) << "reached only by scrolling";
    }
    // Banner and text: the banner moves under the notice, the text below it.
    {
        CMyAgreementWin win;
        Handle bmp(BmpBytes(600, 100));
        // The banner goes in first, so SetText has to move a scroller that is already placed.
        ASSERT_TRUE(win.SetBanner(bmp.h, FourCC("BMP "), kNone, kNone));
        win.SetText(TextHandle(Text(2)));
        const SRect c = Content(win);
        EXPECT_EQ(522, c.right) << "a wide banner widens all";
        const SRect b = win.GetBannerScroller()->GetBounds();
        EXPECT_EQ(62, b.top);
        // 100 for the picture and 19 for the horizontal bar, as in the banner's own cases; the
        // text starts 10 below that, at 191.
        EXPECT_EQ(119, b.Height());
        EXPECT_EQ(62 + 119 + 10, win.GetTextScroller()->GetBounds().top);
        EXPECT_EQ(c.right - 10, win.GetTextScroller()->GetBounds().right);
        const Int32 half = c.right / 2;
        EXPECT_EQ((SRect{half - 36, c.bottom - 36, half + 36, c.bottom - 12}), win.GetDisagreeButton()->GetBounds());
        EXPECT_NE(static_cast<CViewHandler*>(static_cast<CContainerView*>(win.GetView())), win.GetAgreeButton()->GetHandler());
    }
}
