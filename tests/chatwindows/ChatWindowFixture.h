// The application against the test peer with the real chat and user
// windows the core makes, on the off-screen display with fixed-metric
// fonts; keys go to a window as the display delivers them.
#pragma once

#include "tests/client/ClientFixture.h"
#include "tests/support/FixedMetricFonts.h"

#include "client/views/CMyUserListView.h"
#include "client/views/SMyUserListItem.h"
#include "framework/base/UMessageQueue.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"
#include "platform/graphics/font.h"

inline std::string TextOf(CTextView* view)
{
    std::string s(view->GetTextLength(), '\0');
    if (!s.empty())
        UEditText::GetText(view->GetEngine(), s.data(), Uint32(s.size()));
    return s;
}

inline void Type(CTextView* field, const std::string& text)
{
    field->SetText(text.data(), Uint32(text.size()));
}

inline SKeyEvent KeyOf(Uint16 character, Uint16 code = 0, Uint16 modifiers = 0)
{
    SKeyEvent e;
    e.character = character;
    e.keyCode = code ? code : character;
    e.modifiers = modifiers;
    return e;
}

// A view's bounds in its window's content, for the layout tables.
inline SRect InWindow(CView* view)
{
    SRect r = view->GetBounds();
    Int32 h = 0, v = 0;
    for (CViewHandler* p = view->GetHandler(); p; ) {
        auto* parent = dynamic_cast<CView*>(p);
        if (!parent)
            break;
        h += parent->GetBounds().left;
        v += parent->GetBounds().top;
        p = parent->GetHandler();
    }
    return {r.left + h, r.top + v, r.right + h, r.bottom + v};
}

// A container's views in creation order.
inline std::vector<CView*> Children(CViewContainer* container)
{
    std::vector<CView*> views;
    CView* v = nullptr;
    for (Uint32 index = 0; container->GetNextView(v, index);)
        views.push_back(v);
    return views;
}

inline std::string RectText(const SRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

inline SRect ContentOf(CWindow& w)
{
    SRect r;
    w.GetBounds(r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

inline std::vector<std::string> RowNames(CMyUserListView* list)
{
    std::vector<std::string> names;
    for (Uint32 i = 1; i <= list->GetItemCount(); i++)
        if (const SMyUserListItem* row = list->GetRow(i))
            names.emplace_back(reinterpret_cast<const char*>(row->Name()), row->nameLength);
    return names;
}

struct ChatWindowTest : FixedMetricFonts, ClientTest {
    static platform::display::OffscreenDisplay& Display()
    {
        return *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
    // Input delivered and every message it posted handled.
    void Settle()
    {
        ASSERT_TRUE(PumpUntil([&] {
            return !Display().HasPendingEvents() && UMessageQueue::Count(UApplication::GetQueue()) == 0;
        }));
    }
    // A click in the middle of a view, with the modifier keys held, as the
    // display delivers it.
    void Click(CWindow& w, CView* view, unsigned modifiers = 0)
    {
        const SRect r = InWindow(view);
        const Int32 x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        Display().Move(w.GetRecord()->window, x, y, modifiers);
        Display().Press(w.GetRecord()->window, 1, x, y, modifiers);
        Display().Release(w.GetRecord()->window, 1, x, y, modifiers);
        Settle();
    }
    void Key(CWindow& w, Uint16 code, unsigned modifiers)
    {
        Display().KeyDown(w.GetRecord()->window, code, 0, modifiers);
        Display().KeyUp(w.GetRecord()->window, code, 0, modifiers);
        Settle();
    }
    void SetSomeAccess(std::initializer_list<Uint32> bits)
    {
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
        for (Uint32 n : bits)
            app->accessBits[n / 8] |= Uint8(0x80 >> (n % 8));
    }
};
