// The program's own colour chooser: a modal window with 48 basic swatches,
// the 16 custom colours every chooser shares, a hue and saturation field
// with a lightness bar beside it, a preview, red, green and blue fields, and
// OK and Cancel. Install makes it what UGraphics::ChooseColor runs.
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;
class CView;

class CColorChooser : public CWindow {
public:
    // The view ids.
    enum : Uint32 {
        kOKID = 1,
        kCancelID = 2,
        kAddCustomID = 3,
        kRedID = 4,
        kGreenID = 5,
        kBlueID = 6,
        kFieldID = 7,     // hue across, saturation up
        kLightnessID = 8,
        kPreviewID = 9,
        kFirstBasicID = 100,
        kFirstCustomID = 200,
    };
    static constexpr Uint32 kBasicCount = 48;
    static constexpr Uint32 kCustomCount = 16;

    // color: 0x00BBGGRR. custom: the shared custom colours, kept by the caller.
    CColorChooser(Uint32 color, Uint32* custom);
    ~CColorChooser() override;

    // Shows the chooser and waits: true with the chosen colour in ioColor.
    bool Run(Uint32& ioColor);

    // What UGraphics::ChooseColor calls: false at once while another
    // chooser or another program's dialog is up.
    static bool Choose(Uint32& ioColor, Uint32 custom[16]);
    static void Install();
    static Uint32 BasicColor(Uint32 index);

    Uint32 GetColor() const { return mColor; }
    // Hue 0..359, saturation and lightness 0..255.
    void GetHSL(Int32& hue, Int32& saturation, Int32& lightness) const;
    void SetColor(Uint32 color);
    void SetHueSaturation(Int32 hue, Int32 saturation);
    void SetLightness(Int32 lightness);

private:
    void Build();
    void ShowColor(bool fields);
    void TakeFields();
    void AddCustom();

    Uint32 mColor;
    Int32 mHue = 0, mSaturation = 0, mLightness = 0;
    Uint32* mCustom;
    CTextView* mFields[3] = {};
    CView* mCustomViews[kCustomCount] = {};
    CView* mField = nullptr;
    CView* mLightnessBar = nullptr;
    CView* mPreview = nullptr;
};
