// An engine on the fixed-metric font (6 pixels a byte, line height 11) over a
// manual-clock loop and the off-screen display (its clipboard), recording
// every area the engine asks to redraw.
#pragma once

#include "LayoutFixture.h"

#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"
#include "tests/base/AppFixture.h"

#include <string>
#include <vector>

namespace enginetest {

struct EngineFixture : AppFixture {
    platform::display::OffscreenDisplay display;
    SEditText* engine = nullptr;
    std::vector<SRect> refreshed;

    void SetUp() override
    {
        AppFixture::SetUp();
        UGraphics::Init();
        UWindow::SetDisplay(&display);
        layouttest::UseFont();
    }
    void TearDown() override
    {
        UEditText::Dispose(engine);
        platform::graphics::SetFontProvider(nullptr);
        UWindow::SetDisplay(nullptr);
        AppFixture::TearDown();
    }
    static void RecordRefresh(SEditText* e, const SRect& r)
    {
        static_cast<EngineFixture*>(e->refCon)->refreshed.push_back(r);
    }
    // 100 pixels wide (16 bytes a line), margin 0, at the origin.
    SEditText* Make(const std::string& text, SRect r = {0, 0, 100, 200}, Uint16 margin = 0)
    {
        UEditText::Dispose(engine);
        engine = UEditText::New(r, margin);
        UEditText::SetRefCon(engine, this);
        UEditText::SetRefreshProc(engine, &RecordRefresh);
        UEditText::SetText(engine, text.data(), Uint32(text.size()));
        refreshed.clear();
        return engine;
    }
    std::string Text() const { return Text(engine); }
    static std::string Text(SEditText* e)
    {
        std::string s(UEditText::GetTextLength(e), '\0');
        s.resize(UEditText::GetText(e, s.data(), Uint32(s.size())));
        return s;
    }
    std::pair<Uint32, Uint32> Sel() const { return {engine->selStart, engine->selEnd}; }
    SRect Refreshed() const
    {
        SRect all{};
        for (const SRect& r : refreshed)
            URect::Union(all, r);
        return all;
    }
    // The clipboard as another program would read it (UTF-8).
    std::string Clipboard()
    {
        const auto t = display.ReadSelection(platform::display::Selection::Clipboard, 100);
        return t ? t->bytes : "<none>";
    }
    void OtherProgramCopies(const std::string& utf8)
    {
        display.OtherProgramOwns(platform::display::Selection::Clipboard,
                                 {platform::display::SelectionText::Encoding::UTF8, utf8});
    }
};

} // namespace enginetest
