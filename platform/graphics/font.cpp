/*
 * Hands out shared Font objects by FontSpec and supplies a simple block font for when no real face
 * can be opened. OpenFont looks in the recent list, then among fonts pushed out of it but still
 * held elsewhere, and only then asks the provider. A single registry holds both lists and the
 * provider, which is created on first need unless SetFontProvider has set one.
 */
#include "platform/graphics/font.h"

#include <algorithm>
#include <list>

namespace platform::graphics {

namespace {

struct Registry {
    std::shared_ptr<FontProvider> provider;
    // most recently asked for first, held whether in use or not
    std::list<std::pair<FontSpec, std::shared_ptr<Font>>> kept;
    // pushed out of `kept` while a view still held them
    std::vector<std::pair<FontSpec, std::weak_ptr<Font>>> open;
};

Registry& TheRegistry()
{
    static Registry r;
    return r;
}

std::shared_ptr<Font> OpenNew(Registry& r, const FontSpec& spec);

} // namespace

std::shared_ptr<Font> OpenFont(const FontSpec& spec)
{
    Registry& r = TheRegistry();
    for (auto it = r.kept.begin(); it != r.kept.end(); ++it)
        if (it->first == spec) {
            // splice relinks the node without copying it, so the shared pointer stays as it is.
            if (it != r.kept.begin())
                r.kept.splice(r.kept.begin(), r.kept, it);
            return r.kept.front().second;
        }
    std::shared_ptr<Font> f;
    // The walk goes on after a match so that it also drops entries whose font has died. A match
    // leaves this list because it goes back into `kept`.
    for (auto it = r.open.begin(); it != r.open.end();) {
        std::shared_ptr<Font> held = it->second.lock();
        if (held && !f && it->first == spec) {
            f = std::move(held);
            it = r.open.erase(it);
        } else if (!held) {
            it = r.open.erase(it);
        } else {
            ++it;
        }
    }
    if (!f)
        f = OpenNew(r, spec);
    r.kept.emplace_front(spec, f);
    // The oldest font leaves when the limit is passed. A use count above 1 means someone besides
    // `kept` holds it, so a weak reference is worth keeping.
    if (r.kept.size() > kKeptFonts) {
        // a font a view still holds stays shared with the next one asking
        if (r.kept.back().second.use_count() > 1)
            r.open.emplace_back(r.kept.back().first, r.kept.back().second);
        r.kept.pop_back();
    }
    return f;
}

void SetFontProvider(std::shared_ptr<FontProvider> provider)
{
    Registry& r = TheRegistry();
    // Both lists are emptied so that later requests go to the new provider; fonts still held by
    // callers live on.
    r.kept.clear();
    r.open.clear();
    r.provider = std::move(provider);
}

namespace {

std::shared_ptr<Font> OpenNew(Registry& r, const FontSpec& spec)
{
    if (!r.provider)
        r.provider = NewFreeTypeProvider();
    std::shared_ptr<Font> f = r.provider->Open(spec);
    if (!f) {
        // no face at all on this host: blocks of the right size keep text
        // measurable and visible rather than failing every drawing
        const std::int32_t px = std::max(1, spec.pixelSize);
        // Size 10 gives 5, 8, 2 and 0; the second and third always add up to the size.
        f = std::make_shared<FixedFont>(spec, FixedFont::Metrics{std::max(1, px / 2), px - px / 5, px / 5, 0});
    }
    return f;
}

} // namespace

FixedFont::FixedFont(FontSpec spec, Metrics m) : Font(std::move(spec)), mMetrics(m) {}

void FixedFont::SetAdvance(char32_t c, std::int32_t advance)
{
    for (auto& a : mAdvances)
        if (a.first == c) {
            a.second = advance;
            return;
        }
    mAdvances.emplace_back(c, advance);
    for (auto it = mGlyphs.begin(); it != mGlyphs.end(); ++it)
        if (it->first == c) {
            mGlyphs.erase(it);
            break;
        }
}

std::int32_t FixedFont::Advance(char32_t c)
{
    for (auto& a : mAdvances)
        if (a.first == c)
            return a.second;
    return mMetrics.advance;
}

const Glyph& FixedFont::GetGlyph(char32_t c)
{
    for (auto& g : mGlyphs)
        if (g.first == c)
            return *g.second;
    auto g = std::make_unique<Glyph>();
    g->advance = Advance(c);
    if (c != U' ' && g->advance > 1) {
        // One column of the advance stays blank so that neighbouring blocks don't merge: an
        // advance of 5 gives a block 4 wide.
        g->width = g->advance - 1;
        g->height = mMetrics.ascent;
        g->left = 0;
        g->top = mMetrics.ascent;
        g->coverage.assign(std::size_t(g->width) * std::size_t(g->height), 255);
    }
    mGlyphs.emplace_back(c, std::move(g));
    // Glyphs are held by pointer, so this reference survives later growth of mGlyphs.
    return *mGlyphs.back().second;
}

} // namespace platform::graphics
