// Fonts for drawing benchmarks: the real fontconfig and FreeType fonts,
// optionally held by the benchmark itself (the best a caller could do), and
// the font work a stretch of frames cost.
#pragma once

#include "bench/BenchRounds.h"
#include "platform/graphics/font.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

class HeldFonts : public platform::graphics::FontProvider {
public:
    HeldFonts() : mReal(platform::graphics::NewFreeTypeProvider()) {}
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        std::shared_ptr<platform::graphics::Font> f = mReal->Open(spec);
        if (f) {
            mAll.push_back(f);
            if (mHolding)
                mHeld.push_back(f);
        }
        return f;
    }
    // While held, every font opened so far and from now on stays open;
    // released, only the registry keeps them.
    void Hold(bool on)
    {
        mHolding = on;
        mHeld.clear();
        if (on)
            for (const auto& w : mAll)
                if (auto f = w.lock())
                    mHeld.push_back(f);
    }
    static std::shared_ptr<HeldFonts> Install()
    {
        auto p = std::make_shared<HeldFonts>();
        platform::graphics::SetFontProvider(p);
        return p;
    }

private:
    std::shared_ptr<platform::graphics::FontProvider> mReal;
    std::vector<std::weak_ptr<platform::graphics::Font>> mAll;
    std::vector<std::shared_ptr<platform::graphics::Font>> mHeld;
    bool mHolding = false;
};

struct FontCost {
    platform::graphics::FontWork start = platform::graphics::FontWorkDone();
    // Prints the work per frame since construction; false when any face was
    // opened or matched.
    bool Print(const char* what, double frames) const
    {
        const platform::graphics::FontWork now = platform::graphics::FontWorkDone();
        const double matches = double(now.matches - start.matches), opens = double(now.faceOpens - start.faceOpens),
                     renders = double(now.renders - start.renders);
        std::printf("  %-24s fontconfig matches %.3f, faces opened %.3f, glyphs rendered %.3f per frame\n", what,
                    matches / frames, opens / frames, renders / frames);
        return Check(matches == 0 && opens == 0);
    }
};

} // namespace bench
