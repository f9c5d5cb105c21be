// What the explorer's focus-bound actions act on: Delete and its button,
// Refresh and the type-ahead follow the article tree while it holds the
// focus and the categories otherwise (the text pane included; there the
// type-ahead picks nothing); an inactive window keeps what it had;
// Control+C copies from the text pane without a search; the stored layout;
// a bundle deleted from its parent.
#include "ExplorerFixture.h"

#include "client/views/CMyTreeStatusView.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UClipboard.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CPaneView.h"
#include "framework/views/CScrollerView.h"

namespace {

void Hit(CMyApplication* app, CWindow* w, Uint32 id, bool alt = false)
{
    SHitRecord hit;
    hit.id = id;
    hit.type = alt ? kHitAltAction : kHitAction;
    app->HandleViewHit(w, &hit);
}

std::string Clipboard()
{
    SHandle h = UClipboard::GetData("text/plain");
    if (!h)
        return "(none)";
    std::string s;
    {
        StHandleLocker lock(h);
        s.assign(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(h));
    }
    UMemory::DisposeHandle(h);
    return s;
}

} // namespace

TEST_F(ExplorerTest, DeleteAndItsButtonFollowTheArticleTreeWhileItHoldsTheFocus)
{
    Open({20, 21, 33}); // may delete articles, not categories
    CIconButtonView* remove = win->GetDeleteButton();
    ShowCategory("Talk", 3);
    EXPECT_FALSE(win->ArticlesActing());
    EXPECT_FALSE(remove->IsVisible()) << "a category the user may not delete";
    ShowArticle(1, "Welcome to the talk.");
    EXPECT_TRUE(win->ArticlesActing());
    EXPECT_TRUE(remove->IsVisible());

    // The text pane gives them to the categories; another program's focus
    // keeps what the window had.
    Click(TextPoint());
    EXPECT_FALSE(win->ArticlesActing());
    EXPECT_FALSE(remove->IsVisible()) << "the category's Delete, which the user may not use";
    Click(RowPoint(win->GetArticleTree(), ArticleRow(1)));
    EXPECT_TRUE(win->ArticlesActing());
    EXPECT_TRUE(remove->IsVisible());
    Display().OtherProgramTakesFocus();
    Settle();
    ASSERT_NE(win->GetArticleTree()->GetState(), kViewActive);
    alerts.answer = 1; // the article alone
    Click(InWindow(remove, remove->GetBounds()));
    ASSERT_TRUE(PumpUntil([&] { return Asked(411) == 1; }));
    EXPECT_EQ(alerts.Resources(), std::vector<Int16>{163});
    EXPECT_EQ(server.RequestsOfType(411)[0].fields.Integer(326).value_or(0), 1u);
    EXPECT_EQ(PathAsked(411, 0), std::vector<std::string>{"Talk"});
    EXPECT_EQ(Asked(380), 0u);

    // A click on the selected category changes no selection, only the focus:
    // the button follows it.
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Talk")));
    EXPECT_FALSE(win->ArticlesActing());
    EXPECT_FALSE(remove->IsVisible());
    Grant({20, 21, 33, 35});
    win->UpdateButtons();
    ASSERT_TRUE(remove->IsVisible());
    Click(InWindow(remove, remove->GetBounds()));
    ASSERT_TRUE(PumpUntil([&] { return Asked(380) == 1; }));
    EXPECT_EQ(PathAsked(380, 0), std::vector<std::string>{"Talk"});
    EXPECT_EQ(Asked(411), 1u);
}

TEST_F(ExplorerTest, DeleteFromTheTextPaneAsksForTheCategoryByName)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(1, "Welcome to the talk.");
    Click(TextPoint());
    alerts.answer = 1;
    Hit(app, win, kCmdDelete);
    ASSERT_TRUE(PumpUntil([&] { return Asked(380) == 1; }));
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_EQ(alerts.shown.back().id, 160);
    EXPECT_EQ(alerts.shown.back().text, "Talk") << "the alert names the category";
    EXPECT_EQ(PathAsked(380, 0), std::vector<std::string>{"Talk"});
    EXPECT_EQ(Asked(411), 0u) << "the article shown stays";
}

TEST_F(ExplorerTest, DeleteWithTheArticleTreeActingAndNoArticleDoesNothing)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(3, "Any plans?");
    win->GetArticleTree()->DeselectAll();
    win->DoDelete();
    PumpFor(30ms);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(Asked(411) + Asked(380), 0u);
}

TEST_F(ExplorerTest, RefreshFollowsTheFocus)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(1, "Welcome to the talk.");
    const std::size_t lists = Asked(371), categories = Asked(370);

    // The article tree: its article again, nothing else.
    Hit(app, win, kCmdRefresh);
    ASSERT_TRUE(PumpUntil([&] { return Asked(400) == 2 && Text() == "Welcome to the talk."; }));
    EXPECT_EQ(ArticleAsked(1), 1u);
    EXPECT_EQ(Asked(371), lists);
    // With Alt: the category's articles from the server, not the cache.
    Hit(app, win, kCmdRefresh, true);
    ASSERT_TRUE(PumpUntil([&] { return Asked(371) == lists + 1 && win->GetArticleTree()->GetNodeCount() == 3; }));
    EXPECT_EQ(PathAsked(371, lists), std::vector<std::string>{"Talk"});
    EXPECT_EQ(Asked(370), categories);

    // The category tree with a category selected: its articles again.
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Talk")));
    ASSERT_FALSE(win->ArticlesActing());
    Hit(app, win, kCmdRefresh);
    ASSERT_TRUE(PumpUntil([&] { return Asked(371) == lists + 2 && win->GetArticleTree()->GetNodeCount() == 3; }));
    EXPECT_EQ(Asked(370), categories);
    // With Alt: the whole tree from the window's path.
    Hit(app, win, kCmdRefresh, true);
    EXPECT_EQ(win->GetCategoryTree()->GetFirstSelectedNode(), 0u);
    EXPECT_EQ(win->GetArticleTree()->GetStatus(), kListStatusEmpty);
    ASSERT_TRUE(PumpUntil([&] { return Asked(370) == categories + 1 && win->GetCategoryTree()->GetNodeCount() == 8; }));
    EXPECT_EQ(PathAsked(370, categories), std::vector<std::string>{});
}

TEST_F(ExplorerTest, TypeAheadSearchesTheFocusedTreeOnlyAndControlCCopiesWithoutASearch)
{
    Open();
    ShowCategory("Talk", 3);
    ShowArticle(3, "Any plans?");

    // Control+C in the text pane: the selection on the clipboard, and no
    // search for "c" (which would pick "Welcome").
    Click(TextPoint());
    UEditText::SetSelection(win->GetTextView()->GetEngine(), 0, 3);
    Type('c', platform::display::kModControl);
    Advance(1000);
    Settle();
    EXPECT_EQ(Clipboard(), "Any");
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 3u);

    // Typed in the text pane, letters pick nothing in either tree.
    Type('w');
    Type('E');
    Advance(1000);
    Settle();
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 3u);
    EXPECT_EQ(SelectedCategory(), "Talk");

    // In the article tree: titles.
    Click(RowPoint(win->GetArticleTree(), ArticleRow(3)));
    Type('w');
    Type('E');
    Advance(1000);
    Settle();
    EXPECT_EQ(win->GetArticleTree()->GetSelectedArticle(nullptr), 1u);
    EXPECT_EQ(SelectedCategory(), "Talk");

    // In the category tree: names, and no match leaves nothing selected.
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Talk")));
    Type('T');
    Type(' ');
    Type('4');
    Advance(1000);
    Settle();
    EXPECT_EQ(SelectedCategory(), "Cat 4");
    Type('z');
    Advance(1000);
    Settle();
    EXPECT_EQ(win->GetCategoryTree()->GetFirstSelectedNode(), 0u);
}

TEST_F(ExplorerTest, StoredZerosCentreThe640x320WindowAndAStoredLayoutComesBack)
{
    Open();
    SRect bounds, area;
    win->GetBounds(bounds);
    UWindow::GetWorkArea(area);
    EXPECT_EQ(bounds.right - bounds.left, 640);
    EXPECT_EQ(bounds.bottom - bounds.top, 320);
    EXPECT_EQ(bounds.left - area.left, area.right - bounds.right);
    EXPECT_EQ(bounds.top - area.top, area.bottom - bounds.bottom);
    EXPECT_EQ(win->GetCategoryPane()->GetBounds().right, 250) << "the built split";
    EXPECT_EQ(win->GetArticlePane()->GetBounds().bottom, 150);

    // A taller, wider window: the category pane widens, the text pane keeps its height.
    win->SetWindowBounds({100, 100, 900, 600});
    EXPECT_EQ(win->GetTextPane()->GetBounds().bottom - win->GetTextPane()->GetBounds().top, 137);
    EXPECT_EQ(win->GetCategoryPane()->GetBounds().right, 250 + 160);
    EXPECT_EQ(win->GetArticlePane()->GetBounds().right - win->GetArticlePane()->GetBounds().left, 386)
        << "the article area keeps its width";
    win->GetVerticalSplit()->SetSplitPercent(30);
    win->SaveLayout();
    EXPECT_EQ(app->options.newsExplWinRect, (SRect{100, 100, 900, 600}));
    const Uint8 split1 = app->options.newsExplSplit1, split2 = app->options.newsExplSplit2;
    EXPECT_NE(split1, 0);
    EXPECT_EQ(split2, 30);

    delete win;
    app->DoShowNews();
    win = dynamic_cast<CMyNewsCategoryExplWin*>(FindNewsCategoryWinByPath(nullptr, 0, 0));
    ASSERT_NE(win, nullptr);
    win->GetBounds(bounds);
    EXPECT_EQ(bounds, (SRect{100, 100, 900, 600}));
    EXPECT_EQ(win->GetHorizontalSplit()->GetSplitPercent(), split1);
    EXPECT_EQ(win->GetVerticalSplit()->GetSplitPercent(), split2);
}

TEST_F(ExplorerTest, ABundleIsDeletedFromItsParentAndTheRootHasNoParent)
{
    Open();
    EXPECT_FALSE(win->GetOpenParentButton()->IsEnabled());
    win->GetCategoryTree()->SetDisclosure(CategoryRow("Bundle"), 2);
    ASSERT_TRUE(PumpUntil([&] { return win->GetCategoryTree()->GetNodeCount() == 9; }));
    EXPECT_FALSE(win->GetOpenParentButton()->IsEnabled()) << "after each listing";
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Bundle")));
    alerts.answer = 1;
    Hit(app, win, kCmdDelete);
    ASSERT_TRUE(PumpUntil([&] { return Asked(380) == 1; }));
    EXPECT_EQ(PathAsked(380, 0), std::vector<std::string>{"Bundle"});
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Inside")));
    Hit(app, win, kCmdDelete);
    ASSERT_TRUE(PumpUntil([&] { return Asked(380) == 2; }));
    EXPECT_EQ(PathAsked(380, 1), (std::vector<std::string>{"Bundle", "Inside"}));
}

TEST_F(ExplorerTest, ASecondExplorerTakesTheSizeTheFirstHasNow)
{
    Open();
    win->SetWindowBounds({50, 60, 850, 560});
    Click(RowPoint(win->GetCategoryTree(), CategoryRow("Bundle")));
    SHitRecord hit; // a double click with Alt: the bundle in a window of its own
    hit.id = kCmdExplCategoryHit;
    hit.type = kHitAction;
    hit.value = kModifierAlt | 0x2000;
    app->HandleViewHit(win, &hit);
    const auto bundle = peer::PathList({"Bundle"});
    CMyItemsWin* other = FindNewsCategoryWinByPath(bundle.data(), Uint32(bundle.size()), 0);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, win);
    SRect r;
    other->GetBounds(r);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 500);
}
