// The news explorer the core opens for news layout 2, logged in to the test
// peer's news store, on the off-screen display with fixed-metric fonts.
// Clicks and keys go through the display as a user's would; time runs on
// the manual clock.
#pragma once

#include "tests/client/ClientFixture.h"
#include "tests/newswindows/NewsFixtures.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/NewsStore.h"
#include "tests/support/FixedMetricFonts.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/MyWindowFinders.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/CMyNewsCategoryExplWin.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "framework/base/UMessageQueue.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UToolTip.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"

#include <string>
#include <vector>

struct ExplorerTest : FixedMetricFonts, ClientTest {
    std::unique_ptr<peer::NewsStore> news = std::make_unique<peer::NewsStore>();
    CMyNewsCategoryExplWin* win = nullptr;

    // At the root: a bundle "Bundle" holding "Inside", the categories
    // "Cat 1" to "Cat 6" (one article each) and "Talk", a thread with an
    // untitled reply.
    void SetUp() override
    {
        ClientTest::SetUp();
        // No tip window here: a tip that cannot show must not hold the pointer.
        UToolTip::SetEnabled(false);
        news->AddBundle({}, "Bundle");
        news->AddCategory({"Bundle"}, "Inside", peer::NewsStore::MakeKey(9), 1);
        for (int i = 1; i <= 6; ++i) {
            auto& c = news->AddCategory({}, "Cat " + std::to_string(i), peer::NewsStore::MakeKey(Uint8(i)), 1);
            peer::NewsStore::AddArticle(c, {Uint32(100 + i), 0, 0, "Only", "admin", "text " + std::to_string(i)});
        }
        auto& talk = news->AddCategory({}, "Talk", peer::NewsStore::MakeKey(20), 3);
        peer::NewsStore::AddArticle(talk, {1, 0, 0, "Welcome", "admin", "Welcome to the talk."});
        peer::NewsStore::AddArticle(talk, {2, 1, 0, "", "guest", "A reply without a title."});
        peer::NewsStore::AddArticle(talk, {3, 0, 0, "Weekend", "guest", "Any plans?"});
        news->Install(server);
        app->newsHistory = new CMyNewsReadHistory(app->OpenNewsHistory());
    }
    void TearDown() override
    {
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        ClientTest::TearDown();
        UToolTip::SetEnabled(true);
    }

    static platform::display::OffscreenDisplay& Display()
    {
        return *dynamic_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
    platform::display::WindowId Id() const { return win->GetRecord()->window; }

    void Grant(std::initializer_list<Uint32> bits) { ::Grant(*app, bits); }

    // Logged in, the root explorer shown with its listing.
    void Open(std::initializer_list<Uint32> bits = {20, 21, 33, 34, 35, 36, 37})
    {
        LogInToPeer();
        Grant(bits);
        app->options.newsLayout = kLayoutExplorer;
        app->DoShowNews();
        win = dynamic_cast<CMyNewsCategoryExplWin*>(FindNewsCategoryWinByPath(nullptr, 0, 0));
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return win->GetCategoryTree()->GetNodeCount() == 8; }));
        Settle();
    }

    // Input delivered and every message it posted handled.
    void Settle()
    {
        ASSERT_TRUE(PumpUntil([&] {
            return !Display().HasPendingEvents() && UMessageQueue::Count(UApplication::GetQueue()) == 0;
        }));
    }
    void Key(Uint16 code, char32_t character = 0, unsigned modifiers = 0)
    {
        Display().KeyDown(Id(), code, character, modifiers);
        Display().KeyUp(Id(), code, character, modifiers);
        Settle();
    }
    void Type(char c, unsigned modifiers = 0) { Key(Uint16(Uint8(c)), char32_t(Uint8(c)), modifiers); }
    // A click in the window's content.
    void Click(SPoint at, unsigned modifiers = 0)
    {
        Display().Move(Id(), at.x, at.y, modifiers);
        Display().Press(Id(), 1, at.x, at.y, modifiers);
        Display().Release(Id(), 1, at.x, at.y, modifiers);
        Settle();
    }
    // The middle of a view's local rectangle, in the window's content.
    SPoint InWindow(CView* view, const SRect& local) const
    {
        Int32 h = 0, v = 0;
        view->GetScreenOrigin(h, v);
        SRect content;
        win->GetBounds(content);
        return {h - content.left + (local.left + local.right) / 2, v - content.top + (local.top + local.bottom) / 2};
    }
    template <class Tree>
    SPoint RowPoint(Tree* tree, Uint32 node) const
    {
        SRect r;
        EXPECT_TRUE(tree->GetNodeContentRect(node, r));
        return InWindow(tree, r);
    }
    SPoint TextPoint() const
    {
        CTextView* text = win->GetTextView();
        return InWindow(text, {0, 0, 40, 12});
    }

    Uint32 CategoryRow(const std::string& name) const
    {
        SNewsCatItm* item = nullptr;
        Uint32 node = 0;
        while (win->GetCategoryTree()->GetNextItem(&item, &node, false))
            if (std::string(reinterpret_cast<const char*>(item->Name()), item->nameLength) == name)
                return node;
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    Uint32 ArticleRow(Uint32 id) const
    {
        CMyNewsArticleTreeView* tree = win->GetArticleTree();
        for (Uint32 n = 1; n <= tree->GetNodeCount(); ++n)
            if (tree->GetItem(n)->id == id)
                return n;
        ADD_FAILURE() << "no article " << id;
        return 0;
    }
    std::string SelectedCategory() const
    {
        Uint8 name[256];
        win->GetCategoryTree()->GetSelectedItem(name, nullptr);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    }
    std::string Text() const
    {
        CTextView* view = win->GetTextView();
        std::string s(view->GetTextLength(), '\0');
        if (!s.empty())
            UEditText::GetText(view->GetEngine(), s.data(), Uint32(s.size()));
        return s;
    }

    std::size_t Asked(std::uint16_t type) const { return server.RequestsOfType(type).size(); }
    // The levels of field 325 of the n-th request of a type.
    std::vector<std::string> PathAsked(std::uint16_t type, std::size_t n) const
    {
        return ::PathAsked(server, type, n);
    }
    Uint32 ArticleAsked(std::size_t n) const
    {
        auto requests = server.RequestsOfType(400);
        return n < requests.size() ? requests[n].fields.Integer(326).value_or(0) : 0;
    }

    // A category selected by a click, its articles listed.
    void ShowCategory(const std::string& name, Uint32 articles)
    {
        Click(RowPoint(win->GetCategoryTree(), CategoryRow(name)));
        ASSERT_EQ(SelectedCategory(), name);
        ASSERT_TRUE(PumpUntil([&] { return win->GetArticleTree()->GetNodeCount() == articles; }));
        Settle();
    }
    // An article selected by a click, its text shown.
    void ShowArticle(Uint32 id, const std::string& text)
    {
        Click(RowPoint(win->GetArticleTree(), ArticleRow(id)));
        ASSERT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), id);
        ASSERT_TRUE(PumpUntil([&] { return Text() == text; })) << Text();
        Settle();
    }
};
