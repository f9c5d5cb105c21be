// The text engine's line layout under edits the input picks: byte 0 the wrap
// width (signed, so 0 and less are tried), byte 1 the font (every byte 6
// pixels; CR 0 pixels; W 20 and space 3 pixels), then edits of five bytes
// {kind, offset high, offset low, removed, inserted} each followed by the
// inserted bytes. After every edit the line table must equal a full lay-out
// of the text and hold its line count.
#include "FuzzReached.h"

#include "framework/ui/UGraphics.h"
#include "framework/views/UEditText.h"
#include "platform/graphics/font.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using platform::graphics::FixedFont;

class Provider : public platform::graphics::FontProvider {
public:
    explicit Provider(int variant) : mVariant(variant) {}
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        auto f = std::make_shared<FixedFont>(spec, FixedFont::Metrics{});
        if (mVariant == 1)
            f->SetAdvance(U'\r', 0);
        if (mVariant == 2) {
            f->SetAdvance(U'W', 20);
            f->SetAdvance(U' ', 3);
        }
        return f;
    }

private:
    int mVariant;
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::vector<Uint32> Entries(SHandle table, Uint32 count)
{
    Check(UMemory::GetHandleSize(table) / 4 >= count + 1);
    std::vector<Uint32> v(count + 1);
    for (Uint32 i = 0; i <= count; i++)
        v[i] = UMemory::ReadLongAt(table, i * 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    const Int32 width = Int32(std::int8_t(data[0])) * 2;
    platform::graphics::SetFontProvider(std::make_shared<Provider>(data[1] % 3));
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, nullptr);

    SHandle text = UMemory::NewHandle(0);
    SHandle table = UMemory::NewHandle(0);
    SHandle check = UMemory::NewHandle(0);
    SHandle checkTable = UMemory::NewHandle(0);
    Uint32 count = 0;
    UEditText::LowLayout(ctx, text, table, width, &count);
    std::size_t p = 2;
    while (p + 5 <= size) {
        const std::uint8_t kind = data[p] % 3;
        const Uint32 offset = Uint32(data[p + 1]) << 8 | data[p + 2];
        const Uint32 removed = data[p + 3];
        Uint32 inserted = data[p + 4];
        p += 5;
        if (inserted > size - p)
            inserted = Uint32(size - p);
        const std::uint8_t* bytes = data + p;
        p += inserted;
        if (kind == 0)
            UEditText::LowInsert(ctx, text, table, width, &count, offset, bytes, inserted);
        else if (kind == 1)
            UEditText::LowDelete(ctx, text, table, width, &count, offset, removed);
        else
            UEditText::LowReplace(ctx, text, table, width, &count, offset, removed, bytes, inserted);

        const Uint32 length = UMemory::GetHandleSize(text);
        UMemory::SetHandleSize(check, Int32(length));
        UMemory::ReadFromHandle(text, 0, UMemory::Lock(check), length);
        UMemory::Unlock(check);
        Uint32 checkCount = 0;
        UEditText::LowLayout(ctx, check, checkTable, width, &checkCount);
        Check(count == checkCount);
        Check(Entries(table, count) == Entries(checkTable, checkCount));
        if (count > 1)
            FuzzReached(); // an edit of text that wraps or breaks
    }
    UMemory::DisposeHandle(text);
    UMemory::DisposeHandle(table);
    UMemory::DisposeHandle(check);
    UMemory::DisposeHandle(checkTable);
    platform::graphics::SetFontProvider(nullptr);
    return 0;
}
