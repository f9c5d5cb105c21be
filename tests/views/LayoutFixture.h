// The measuring set-up of the layout tests: the screen context with a font
// of fixed metrics (6 pixels a byte, CR too, line height 11), optionally
// with some bytes of their own widths.
#pragma once

#include "framework/ui/UGraphics.h"
#include "framework/views/UEditText.h"

#include <gtest/gtest.h>
#include "platform/graphics/font.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace layouttest {

using platform::graphics::FixedFont;

class WidthsProvider : public platform::graphics::FontProvider {
public:
    explicit WidthsProvider(std::vector<std::pair<char32_t, int>> widths) : mWidths(std::move(widths)) {}
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        auto f = std::make_shared<FixedFont>(spec, FixedFont::Metrics{});
        for (auto [c, w] : mWidths)
            f->SetAdvance(c, w);
        return f;
    }

private:
    std::vector<std::pair<char32_t, int>> mWidths;
};

inline SGraphicsContext* UseFont(std::vector<std::pair<char32_t, int>> widths = {})
{
    platform::graphics::SetFontProvider(std::make_shared<WidthsProvider>(std::move(widths)));
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, nullptr);
    return ctx;
}

// A text handle and its line-start table.
struct Laid {
    SHandle text = nullptr;
    SHandle table = nullptr;
    Uint32 lineCount = 0;
    Laid(const std::string& s) : text(UMemory::NewHandleCopy(s.data(), Int32(s.size()))), table(UMemory::NewHandle(0)) {}
    ~Laid()
    {
        UMemory::DisposeHandle(text);
        UMemory::DisposeHandle(table);
    }
    Laid(const Laid&) = delete;
    Laid& operator=(const Laid&) = delete;

    // Entries 0..lineCount.
    std::vector<Uint32> Entries() const
    {
        std::vector<Uint32> v(lineCount + 1);
        for (Uint32 i = 0; i <= lineCount; i++)
            v[i] = UMemory::ReadLongAt(table, i * 4);
        return v;
    }
    Uint32 Capacity() const { return UMemory::GetHandleSize(table) / 4; }
    std::string Text() const
    {
        std::string s(UMemory::GetHandleSize(text), '\0');
        UMemory::ReadFromHandle(text, 0, s.data(), Uint32(s.size()));
        return s;
    }
};

// The entries a full lay-out gives for a text.
inline std::vector<Uint32> FullLayout(SGraphicsContext* ctx, const std::string& s, Int32 width)
{
    Laid l(s);
    UEditText::LowLayout(ctx, l.text, l.table, width, &l.lineCount);
    return l.Entries();
}

} // namespace layouttest
