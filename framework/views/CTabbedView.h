// The tab control: one row of tabs along the top edge over a framed page.
// Each tab has a title and at most one page view; only the current tab's page
// is drawn and gets input. The user switches pages with the mouse, and the
// owner is not told. Page views live in page coordinates, whose origin is the
// top-left of the page's content rectangle.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/CViewContainer.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"

#include <string>
#include <vector>

class CTabbedView : public CView, public CMultiViewContainer {
public:
    CTabbedView(CViewHandler* owner, const SRect& bounds);
    ~CTabbedView() override;

    // Before the tab at position (1-based); 0, 0xFFFF or past the end appends.
    void InsertTab(Uint16 position, const void* title, Uint32 length);
    void AddTab(CPstr title);
    // Widths already measured stay; set the font before adding tabs.
    void SetFont(SFontDesc* font);
    // Deletes the tab's previous view; null leaves the tab empty.
    void SetTabView(Uint16 tab, CView* view);
    void SelectTab(Uint16 tab);

    Uint16 GetTabCount() const { return Uint16(mTabs.size()); }
    Uint16 GetCurrentTab() const { return mCurrent; }
    Uint16 GetPressedTab() const { return mPressed; }
    CView* GetTabView(Uint16 tab) const;
    Int32 GetTabWidth(Uint16 tab) const;
    bool IsDimmed() const { return mDimmed; }
    SRect GetContentRect() const;

    // CView
    bool SetBounds(const SRect& bounds) override;
    bool SetEnabled(bool enabled) override;
    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    void CaptureLost() override;
    bool KeyDown(const SKeyEvent& event) override;
    void KeyUp(const SKeyEvent& event) override;
    bool KeyRepeat(const SKeyEvent& event) override;
    void DragEnter(const SMouseEvent& event) override;
    void DragMove(const SMouseEvent& event) override;
    void DragLeave(const SMouseEvent& event) override;
    bool Drop(const SMouseEvent& event) override;
    void AfterDraw() override;
    void MovieEvent(const void* event) override;
    bool SetState(Uint16 state) override;
    bool TabFocusNext() override;
    bool TabFocusPrev() override;

    // The container part
    void RemoveView(CView* view) override;
    void RefreshView(CView* view, const SRect& rect) override;
    void HandleViewHit(CView* view, const SHitRecord* hit) override;
    void GetViewOrigin(CView* view, Int32& h, Int32& v) override;
    void GetViewVisibleBounds(CView* view, SRect& out) override;
    void CaptureMouse(CView* view) override;
    void ReleaseMouse(CView* view) override;
    void GetWindowOffset(SPoint& out) override;
    CView* GetMouseCaptureView() override;
    CWindow* GetHostWindow() override;

    // Tab faces (CTabbedViewDraw.cpp); colours are greys.
    virtual void DrawTab(SGraphicsContext& context, const SRect& rect, const void* title, Uint32 length,
                         const SColor& outline, const SColor& fill, const SColor& light, const SColor& shadow,
                         const SColor& titleColor);
    virtual void DrawEnabledTab(SGraphicsContext& context, const SRect& rect, const void* title, Uint32 length,
                                bool front);
    virtual void DrawDisabledTab(SGraphicsContext& context, const SRect& rect, const void* title, Uint32 length,
                                 bool front);
    // The title's width in the tab font, plus 32.
    virtual Int32 MeasureTabTitle(const void* title, Uint32 length);
    // Tabs outside 1..count fail with 1/2. Neighbours share a pixel column.
    virtual Int32 GetTabLeft(Uint16 tab);
    virtual Int32 GetTabRight(Uint16 tab);
    virtual void GetTabRect(Uint16 tab, SRect& out);
    // 0 for none; a shared column belongs to the left tab.
    virtual Uint16 TabFromPoint(const SPoint& p, SRect* rect);

    static constexpr Int32 kTabHeight = 20;

private:
    struct STab {
        CView* view = nullptr;
        std::basic_string<Uint8> title;
        Int32 width = 0;
    };
    enum : Uint8 { kTracking = 0x01 };

    void CheckTab(Uint16 tab) const;
    CView* CurrentView() const;
    SPoint ContentOrigin() const;
    SMouseEvent ToPage(const SMouseEvent& event) const;
    bool InPage(CView* view, const SMouseEvent& event) const;
    void RefreshPage();
    void RefreshTabs(Uint16 from, Uint16 to);
    void RefreshTab(Uint16 tab);
    void UpdateDimmed();
    bool PassFocus(bool next);
    void DrawPageEdge(SGraphicsContext& context, const SRect* current);
    void DrawPage(SGraphicsContext& context, const SRect& update, Uint32 depth);

    std::vector<STab> mTabs;
    SFontDesc* mFont = nullptr;
    Uint16 mCurrent = 0;
    Uint16 mPressed = 0;
    Uint16 mCaptureTab = 0;
    CView* mCaptureView = nullptr;
    Uint8 mTrackFlags = 0;
    bool mDimmed = false;
};
