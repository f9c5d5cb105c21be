/*
 * Shows a modal window for choosing a colour and returns the choice through Choose, which Install
 * registers with the graphics layer. The colour is held twice, as mColor and as hue, saturation
 * and lightness, and each way of changing it sets both before ShowColor updates the window.
 * Swatches and pick areas call back straight into the chooser, while buttons and typed text arrive
 * as hits in Run's loop. The custom colours live in the caller's array and are written there
 * directly.
 */
#include "framework/views/CColorChooser.h"

#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr Int32 kWidth = 448;
constexpr Int32 kHeight = 296;
constexpr SRect kFieldBounds = {228, 10, 388, 140};
constexpr SRect kBarBounds = {396, 10, 412, 140};

// Set while a chooser is open, so that a second call to Choose is refused.
bool gChooserUp = false;
Uint32 gNextCustom = 0; // the slot "Add to Custom Colours" fills next, for every chooser

Uint8 Red(Uint32 c) { return Uint8(c); }
Uint8 Green(Uint32 c) { return Uint8(c >> 8); }
Uint8 Blue(Uint32 c) { return Uint8(c >> 16); }
// Red is in the lowest byte: 255, 128, 0 gives 0x0080FF. Each part must be within 0..255, or it
// spills into its neighbour.
Uint32 Value(Int32 r, Int32 g, Int32 b) { return Uint32(r) | (Uint32(g) << 8) | (Uint32(b) << 16); }

// Times 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and 255 becomes the full
// 65535.
SColor ToSColor(Uint32 c) { return {Uint16(Red(c) * 257), Uint16(Green(c) * 257), Uint16(Blue(c) * 257)}; }

// Hue 0..359, saturation and lightness 0..255, the usual double cone.
Uint32 FromHSL(Int32 h, Int32 s, Int32 l)
{
    const double sat = s / 255.0, lum = l / 255.0;
    // c is the spread between the strongest and weakest channel and x the middle one. Hue 30,
    // saturation 255 and lightness 128 give c 0.996 and x 0.498, and m then adds 0.004 to each,
    // for 255, 128, 1.
    const double c = (1 - std::abs(2 * lum - 1)) * sat;
    const double hp = h / 60.0;
    const double x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // Each step of 60 degrees has its own strongest and middle channel; the third stays 0 until m
    // is added.
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const double m = lum - c / 2;
    // Adding 0.5 before the cut to an integer rounds to nearest, and the clamp keeps the result in
    // a byte.
    auto channel = [m](double v) { return Int32(std::clamp((v + m) * 255.0 + 0.5, 0.0, 255.0)); };
    return Value(channel(r), channel(g), channel(b));
}

void ToHSL(Uint32 color, Int32& h, Int32& s, Int32& l)
{
    const double r = Red(color) / 255.0, g = Green(color) / 255.0, b = Blue(color) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    const double lum = (hi + lo) / 2;
    double hue = 0, sat = 0;
    // Greys skip this and keep hue and saturation 0. When d is above 0, lum lies strictly between
    // 0 and 1, so the divisor cannot be 0.
    if (d > 0) {
        sat = d / (1 - std::abs(2 * lum - 1));
        // The 6 keeps the angle from going negative: for 255, 0, 128 the quotient is -0.502, which
        // becomes 5.498 and a hue of 330.
        if (hi == r)
            hue = 60 * std::fmod((g - b) / d + 6, 6.0);
        else if (hi == g)
            hue = 60 * ((b - r) / d + 2);
        else
            hue = 60 * ((r - g) / d + 4);
    }
    // A hue such as 359.6 rounds up to 360 and must wrap to 0.
    h = Int32(hue + 0.5) % 360;
    s = Int32(std::clamp(sat, 0.0, 1.0) * 255 + 0.5);
    l = Int32(lum * 255 + 0.5);
}

void Fill(SGraphicsContext& ctx, const SRect& r, Uint32 color)
{
    UGraphics::SetColor(&ctx, ToSColor(color));
    UGraphics::FillRect(&ctx, r);
}

void Frame(SGraphicsContext& ctx, const SRect& r, const SColor& color)
{
    UGraphics::SetColor(&ctx, color);
    UGraphics::FrameRect(&ctx, r);
}

// One colour to click; the chosen one framed twice.
class CSwatch : public CView {
public:
    // The colour and the chosen state are asked for at each drawing, not stored, so a redraw is
    // enough to show a change.
    CSwatch(CViewHandler* owner, const SRect& bounds, std::function<Uint32()> color,
            std::function<void()> choose, std::function<bool()> chosen)
        : CView(owner, bounds), mColor(std::move(color)), mChoose(std::move(choose)), mChosen(std::move(chosen))
    {
    }
    void Draw(SGraphicsContext& ctx, const SRect&, Uint32) override
    {
        const SRect r = GetBounds();
        Frame(ctx, r, mChosen() ? SColor{0, 0, 0} : SColor{0x8080, 0x8080, 0x8080});
        if (mChosen())
            Frame(ctx, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, {0, 0, 0});
        Fill(ctx, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, mColor());
    }
    void MouseDown(const SMouseEvent& event) override
    {
        CView::MouseDown(event);
        mChoose();
    }

private:
    std::function<Uint32()> mColor;
    std::function<void()> mChoose;
    std::function<bool()> mChosen;
};

// A field the pointer picks from while the button is down: the point goes
// to pick, clamped to the inside.
class CPickArea : public CView {
public:
    using Painter = std::function<void(SGraphicsContext&, const SRect&)>;
    CPickArea(CViewHandler* owner, const SRect& bounds, Painter paint, std::function<void(Int32, Int32)> pick)
        : CView(owner, bounds), mPaint(std::move(paint)), mPick(std::move(pick))
    {
    }
    void Draw(SGraphicsContext& ctx, const SRect&, Uint32) override { mPaint(ctx, GetBounds()); }
    void MouseDown(const SMouseEvent& event) override
    {
        CView::MouseDown(event);
        // With the capture, moves should keep coming when the pointer leaves the area; Pick then
        // holds them to the edge.
        TakeCapture();
        mTracking = true;
        Pick(event);
    }
    void MouseMove(const SMouseEvent& event) override
    {
        CView::MouseMove(event);
        if (mTracking)
            Pick(event);
    }
    void MouseUp(const SMouseEvent& event) override
    {
        CView::MouseUp(event);
        if (mTracking)
            Pick(event);
        // Cleared before the capture is dropped, so no later move is taken as a pick.
        mTracking = false;
        DropCapture();
    }
    void CaptureLost() override
    {
        CView::CaptureLost();
        mTracking = false;
    }

private:
    void Pick(const SMouseEvent& event)
    {
        const SRect r = GetBounds();
        // For a width of 160, x goes from 0 to 159, so the callbacks can scale by width - 1 and
        // reach both ends.
        mPick(std::clamp(event.x - r.left, 0, r.Width() - 1), std::clamp(event.y - r.top, 0, r.Height() - 1));
    }
    Painter mPaint;
    std::function<void(Int32, Int32)> mPick;
    bool mTracking = false;
};

constexpr CPstr kTitle = "Color"_pstr;
constexpr CPstr kOK = "OK"_pstr;
constexpr CPstr kCancel = "Cancel"_pstr;
constexpr CPstr kAdd = "Add to Custom Colors"_pstr;
constexpr CPstr kBasic = "Basic colors:"_pstr;
constexpr CPstr kCustom = "Custom colors:"_pstr;
constexpr CPstr kChannels[3] = {"Red:"_pstr, "Green:"_pstr, "Blue:"_pstr};

CLabelView* Label(CContainerView* panel, const SRect& r, CPstr text)
{
    auto* label = new CLabelView(panel, r);
    label->SetText(text + 1, text[0]);
    label->SetVisible(true);
    return label;
}

CButtonView* Button(CContainerView* panel, const SRect& r, Uint32 id, CPstr title)
{
    auto* button = new CButtonView(panel, r);
    button->SetID(id);
    button->SetTitle(title + 1, title[0]);
    button->SetVisible(true);
    return button;
}

} // namespace

Uint32 CColorChooser::BasicColor(Uint32 index)
{
    // seven hues from light to dark, and a column of greys
    static const Int32 kHues[7] = {0, 30, 60, 120, 180, 240, 300};
    static const Int32 kLightness[6] = {208, 160, 128, 96, 64, 32};
    static const Int32 kGreys[6] = {255, 192, 160, 128, 64, 0};
    if (index >= kBasicCount)
        return 0;
    // Index 10 is row 1, column 2: hue 60 at lightness 160. Index 15 is row 1 of the greys, 192.
    const Uint32 row = index / 8, column = index % 8;
    if (column == 7)
        return Value(kGreys[row], kGreys[row], kGreys[row]);
    return FromHSL(kHues[column], 255, kLightness[row]);
}

CColorChooser::CColorChooser(Uint32 color, Uint32* custom)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal), mColor(color & 0xFFFFFF), mCustom(custom)
{
    // This order matters: the drawing callbacks read the HSL values, and ShowColor writes to text
    // fields that Build has to create first.
    ToHSL(mColor, mHue, mSaturation, mLightness);
    SetTitle(kTitle);
    Build();
    ShowColor(true);
    SetAutoBounds(kPlaceAlert, 0);
}

CColorChooser::~CColorChooser() = default;

void CColorChooser::Build()
{
    auto* panel = new CContainerView(this, {0, 0, kWidth, kHeight});
    Label(panel, {10, 8, 214, 24}, kBasic);
    for (Uint32 i = 0; i < kBasicCount; ++i) {
        // Eight to a row, 26 apart across and 22 down, so swatch 10 is at 62, 48.
        const Int32 x = 10 + Int32(i % 8) * 26, y = 26 + Int32(i / 8) * 22;
        const Uint32 c = BasicColor(i);
        // c is captured by value, because the loop variable is gone when the swatch calls back.
        auto* swatch = new CSwatch(
            panel, {x, y, x + 24, y + 20}, [c] { return c; }, [this, c] { SetColor(c); },
            [this, c] { return mColor == c; });
        swatch->SetID(kFirstBasicID + i);
        swatch->SetVisible(true);
    }
    Label(panel, {10, 164, 214, 180}, kCustom);
    for (Uint32 i = 0; i < kCustomCount; ++i) {
        const Int32 x = 10 + Int32(i % 8) * 26, y = 182 + Int32(i / 8) * 22;
        // Captures the slot number and not its colour, so the swatch follows what AddCustom
        // writes. The upper byte is masked off, as mColor never has one and the comparison would
        // otherwise fail.
        auto* swatch = new CSwatch(
            panel, {x, y, x + 24, y + 20}, [this, i] { return mCustom[i] & 0xFFFFFF; },
            [this, i] { SetColor(mCustom[i]); }, [this, i] { return mColor == (mCustom[i] & 0xFFFFFF); });
        swatch->SetID(kFirstCustomID + i);
        swatch->SetVisible(true);
        mCustomViews[i] = swatch;
    }
    Button(panel, {10, 232, 214, 256}, kAddCustomID, kAdd);

    mField = new CPickArea(
        panel, kFieldBounds,
        [this](SGraphicsContext& ctx, const SRect& r) {
            // in blocks of 4 pixels: the field is a guide, the fields below are exact
            for (Int32 y = 0; y < r.Height(); y += 4)
                for (Int32 x = 0; x < r.Width(); x += 4) {
                    // Hue runs from 0 at the left to 359 at the right, saturation from 255 at the
                    // top to 0 at the bottom. Lightness is fixed at 128, so the field looks the
                    // same whatever the bar is set to.
                    const Int32 h = x * 359 / (r.Width() - 1), s = 255 - y * 255 / (r.Height() - 1);
                    // The height of 130 is no multiple of 4, so the last row of blocks is cut at
                    // the edge.
                    Fill(ctx, {r.left + x, r.top + y, std::min(r.left + x + 4, r.right), std::min(r.top + y + 4, r.bottom)},
                         FromHSL(h, s, 128));
                }
            // The reverse of the scaling above, to place a cross with arms of 7 pixels that are
            // cut at the field's edges. Change one only together with the other and with the pick
            // callback below.
            const Int32 cx = r.left + mHue * (r.Width() - 1) / 359;
            const Int32 cy = r.top + (255 - mSaturation) * (r.Height() - 1) / 255;
            UGraphics::SetColor(&ctx, {0, 0, 0});
            UGraphics::FillRect(&ctx, {std::max(r.left, cx - 7), cy, std::min(r.right, cx + 8), cy + 1});
            UGraphics::FillRect(&ctx, {cx, std::max(r.top, cy - 7), cx + 1, std::min(r.bottom, cy + 8)});
        },
        [this](Int32 x, Int32 y) {
            // Has the same size as the r that Pick clamps to, so both results stay in range.
            const SRect r = kFieldBounds;
            SetHueSaturation(x * 359 / (r.Width() - 1), 255 - y * 255 / (r.Height() - 1));
        });
    mField->SetID(kFieldID);
    mField->SetVisible(true);
    mLightnessBar = new CPickArea(
        panel, kBarBounds,
        [this](SGraphicsContext& ctx, const SRect& r) {
            // One line per pixel, from lightness 255 at the top to 0 at the bottom, in the current
            // hue and saturation; this is why a pick in the field must redraw the bar too.
            for (Int32 y = 0; y < r.Height(); ++y)
                Fill(ctx, {r.left, r.top + y, r.right, r.top + y + 1},
                     FromHSL(mHue, mSaturation, 255 - y * 255 / (r.Height() - 1)));
            const Int32 my = r.top + (255 - mLightness) * (r.Height() - 1) / 255;
            UGraphics::SetColor(&ctx, {0, 0, 0});
            UGraphics::FillRect(&ctx, {r.left, my, r.right, my + 1});
        },
        [this](Int32, Int32 y) { SetLightness(255 - y * 255 / (kBarBounds.Height() - 1)); });
    mLightnessBar->SetID(kLightnessID);
    mLightnessBar->SetVisible(true);
    // A pick area used just for its painter; clicks in it do nothing.
    mPreview = new CPickArea(
        panel, {228, 148, 298, 212},
        [this](SGraphicsContext& ctx, const SRect& r) {
            Frame(ctx, r, {0, 0, 0});
            Fill(ctx, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, mColor);
        },
        [](Int32, Int32) {});
    mPreview->SetID(kPreviewID);
    mPreview->SetVisible(true);
    for (Uint32 i = 0; i < 3; ++i) {
        const Int32 y = 148 + Int32(i) * 26;
        Label(panel, {310, y + 4, 356, y + 20}, kChannels[i]);
        CScrollerView* box = CTextView::NewScrolling(panel, {360, y, 412, y + 22}, kScrollerBevelFrame, &mFields[i]);
        // Run tests for the range kRedID to kBlueID, so the three ids must stay consecutive and in
        // the order of mFields.
        mFields[i]->SetID(kRedID + i);
        mFields[i]->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
        box->SetVisible(true);
    }
    CButtonView* ok = Button(panel, {348, 262, 438, 286}, kOKID, kOK);
    CButtonView* cancel = Button(panel, {248, 262, 338, 286}, kCancelID, kCancel);
    ok->SetDefault(true);
    panel->SetDefaultButton(ok);
    panel->SetCancelButton(cancel);
    panel->SetVisible(true);
}

void CColorChooser::GetHSL(Int32& hue, Int32& saturation, Int32& lightness) const
{
    hue = mHue;
    saturation = mSaturation;
    lightness = mLightness;
}

void CColorChooser::SetColor(Uint32 color)
{
    // The HSL values are derived from the masked colour, so stray upper bits in a custom slot have
    // no effect.
    mColor = color & 0xFFFFFF;
    ToHSL(mColor, mHue, mSaturation, mLightness);
    ShowColor(true);
}

void CColorChooser::SetHueSaturation(Int32 hue, Int32 saturation)
{
    mHue = std::clamp(hue, 0, 359);
    mSaturation = std::clamp(saturation, 0, 255);
    // The hue and saturation stay as picked and are not read back from the colour. At lightness 0
    // or 255 each hue gives black or white, and reading back would lose the pick.
    mColor = FromHSL(mHue, mSaturation, mLightness);
    ShowColor(true);
}

void CColorChooser::SetLightness(Int32 lightness)
{
    mLightness = std::clamp(lightness, 0, 255);
    // Going down to 0 and up again brings the old colour back, since hue and saturation are
    // untouched.
    mColor = FromHSL(mHue, mSaturation, mLightness);
    ShowColor(true);
}

void CColorChooser::ShowColor(bool fields)
{
    // False when the change came from typing, because rewriting the text would disturb the user's
    // editing.
    if (fields) {
        const Uint8 channels[3] = {Red(mColor), Green(mColor), Blue(mColor)};
        for (Uint32 i = 0; i < 3; ++i) {
            // Room for three digits and the terminator, enough for 255.
            char text[4];
            const int n = std::snprintf(text, sizeof text, "%u", unsigned(channels[i]));
            mFields[i]->SetText(text, Uint32(n));
            mFields[i]->SetOption2(false); // the next typing is the user's
        }
    }
    // The whole panel is redrawn, since the swatch frames, field, bar and preview all depend on
    // the current colour.
    if (CContainerView* panel = dynamic_cast<CContainerView*>(GetView()))
        panel->Refresh(panel->GetBounds());
}

// A field the user typed in: its digits, up to 255, make the channel.
void CColorChooser::TakeFields()
{
    Int32 channels[3];
    for (Uint32 i = 0; i < 3; ++i) {
        char text[16] = {};
        const Uint32 n = UEditText::GetText(mFields[i]->GetEngine(), text, sizeof text - 1);
        Int32 v = 0;
        // Characters other than digits are skipped, so "1a2" gives 12, and an empty field gives 0.
        // Limiting at each digit keeps long input from overflowing: "2999" goes 2, 29, 255, 255.
        for (Uint32 k = 0; k < n; ++k)
            if (text[k] >= '0' && text[k] <= '9')
                v = std::min(255, v * 10 + (text[k] - '0'));
        channels[i] = v;
        // Resets the changed flag after reading, as ShowColor does after writing.
        mFields[i]->SetOption2(false);
    }
    mColor = Value(channels[0], channels[1], channels[2]);
    ToHSL(mColor, mHue, mSaturation, mLightness);
    ShowColor(false);
}

void CColorChooser::AddCustom()
{
    // Goes straight into the caller's array, so the slot keeps its new colour even if the dialog
    // is then cancelled.
    mCustom[gNextCustom] = mColor;
    // After the last slot the first is overwritten again. The position outlives the window, so the
    // next chooser carries on from there.
    gNextCustom = (gNextCustom + 1) % kCustomCount;
    ShowColor(false);
}

bool CColorChooser::Run(Uint32& ioColor)
{
    SetVisible(1);
    for (;;) {
        if (!WaitForHit())
            return false; // the program quits, or the window is gone: touch nothing
        SHitRecord hit;
        // Takes the waiting hits in order until none is left before waiting again; a Cancel or OK
        // ends the run and leaves the rest unread.
        while (GetNextHit(hit, 0)) {
            if (hit.id == kCancelID || hit.id == kCloseHitID)
                return false;
            if (hit.id == kOKID) {
                // Reads the fields once more, so typing whose hit has not been handled yet still
                // counts.
                TakeFields();
                ioColor = mColor;
                return true;
            }
            if (hit.id == kAddCustomID)
                AddCustom();
            else if (hit.id >= kRedID && hit.id <= kBlueID && hit.type == kTextHitChanged)
                TakeFields();
        }
    }
}

bool CColorChooser::Choose(Uint32& ioColor, Uint32 custom[16])
{
    // The open-chooser test comes first, so Suspend is not called when the answer is already no.
    if (gChooserUp || UWindow::Suspend(0))
        return false;
    gChooserUp = true;
    CColorChooser* chooser = nullptr;
    Uint64 serial = 0; // the run may see it destroyed and a new window at its address
    try {
        chooser = new CColorChooser(ioColor, custom);
        serial = chooser->GetSerial();
        // Run works on a copy, and ioColor is written after the window is gone and only if a
        // colour was chosen.
        Uint32 color = ioColor;
        const bool chosen = chooser->Run(color);
        // Deletes the window only if this same one still exists; the address alone could belong to
        // a newer window.
        if (CWindow::IsLive(chooser, serial))
            delete chooser;
        gChooserUp = false;
        if (chosen)
            ioColor = color;
        return chosen;
    } catch (...) {
        // If the constructor threw, chooser is still null. The flag has to be reset on this path
        // too, or no chooser could be opened again.
        if (CWindow::IsLive(chooser, serial))
            delete chooser;
        gChooserUp = false;
        throw;
    }
}

// From then on the graphics layer can open this chooser through the function pointer, without
// depending on this class.
void CColorChooser::Install() { UGraphics::SetChooseColorProc(&CColorChooser::Choose); }
