// An article reply (400) of any fields into a real reader's
// SetContentsFromFields. The whole input is the field list. What must
// hold: the text stays within 65,536 bytes; it is the first bytes of field
// 333 exactly when the flavour (field 327, up to its first zero) is
// "text/plain", and what it was otherwise; an id field of 1, 2 or 4 bytes
// is that big-endian number, of 0 or 3 bytes none; each navigation button is
// enabled exactly when its id is not 0.
#include "client/app/CMyApplication.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/CSimpleIconButtonView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "fuzz/FuzzClientWorld.h"
#include "fuzz/FuzzReached.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kBefore[] = "the text before";

std::string FieldBytes(UFieldData* fields, Uint16 id)
{
    std::string b(UFieldData::GetFieldSize(fields, id), '\0');
    if (!b.empty())
        UFieldData::ReadFieldAt(fields, id, 0, b.data(), Uint32(b.size()));
    return b;
}

std::string Shown(CTextView* text)
{
    SEditText* e = text->GetEngine();
    std::string s(UEditText::GetTextLength(e), '\0');
    if (!s.empty())
        UMemory::ReadFromHandle(UEditText::GetTextHandle(e), 0, s.data(), Uint32(s.size()));
    return s;
}

// false: a size the check leaves open (more than four bytes)
bool ExpectedID(const std::string& b, Uint32& out)
{
    const auto* p = reinterpret_cast<const Uint8*>(b.data());
    switch (b.size()) {
    case 0: case 3: out = 0; return true;
    case 1: out = p[0]; return true;
    case 2: out = Uint32(p[0] << 8 | p[1]); return true;
    case 4: out = Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3]; return true;
    default: return false;
    }
}

struct World : FuzzClientWorld {
    CMyNewsArticTextWin* reader = nullptr;
    World()
    {
        MakeApplication();
        static const Uint8 kPath[] = {0, 1, 0, 0, 4, 'N', 'e', 'w', 's'};
        reader = new CMyNewsArticTextWin(nullptr, nullptr, false, 1, UMemory::NewCopy(kPath, sizeof kPath),
                                         sizeof kPath, 0, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    CMyNewsArticTextWin* w = world.reader;
    if (size > 1 << 18)
        return 0;
    UFieldData* fields = UFieldData::New();
    UFieldData::SetHandle(fields, UMemory::NewHandleCopy(data, Int32(size)), 0);
    if (UFieldData::GetFieldCount(fields) > 0)
        FuzzReached();
    w->GetArticleText()->SetText(kBefore, sizeof kBefore - 1);
    for (auto set : {&CMyNewsArticTextWin::SetPreviousArticle, &CMyNewsArticTextWin::SetNextArticle,
                     &CMyNewsArticTextWin::SetParentArticle, &CMyNewsArticTextWin::SetFirstReplyArticle})
        (w->*set)(77);
    w->SetContentsFromFields(fields);

    const std::string text = Shown(w->GetArticleText());
    if (text.size() > 65536)
        std::abort();
    std::string flavour = FieldBytes(fields, 327);
    flavour = flavour.substr(0, std::min(flavour.find('\0'), size_t(255)));
    if (flavour == "text/plain") {
        if (text != FieldBytes(fields, 333).substr(0, 65536))
            std::abort();
    } else if (text != kBefore) {
        std::abort();
    }
    struct {
        Uint16 field;
        Uint32 id;
        CSimpleIconButtonView* button;
    } ids[] = {{331, w->GetPreviousID(), w->GetPreviousButton()},
               {332, w->GetNextID(), w->GetNextButton()},
               {335, w->GetParentID(), w->GetParentButton()},
               {336, w->GetFirstReplyID(), w->GetFirstReplyButton()}};
    for (const auto& i : ids) {
        Uint32 expected = 0;
        if (ExpectedID(FieldBytes(fields, i.field), expected) && i.id != expected)
            std::abort();
        if (i.button->IsEnabled() != (i.id != 0))
            std::abort();
    }
    UFieldData::Dispose(fields);
    return 0;
}
