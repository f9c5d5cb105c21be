// The invitation and subject dialogs: their views in creation order with
// their kinds, bounds and ids, which stay fixed when the window is made
// larger (only the container follows its content).
#include "ChatWindowFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyChatSubjectWin.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"

namespace {

using ChatDialogsTest = ChatWindowTest;

// One expected child view. bounds is left, top, right and bottom as text in window coordinates; an
// id of 0 means that the id is not checked.
struct Row {
    const char* kind;
    const char* bounds;
    Uint32 id;
};

std::string KindOf(CView* v)
{
    if (dynamic_cast<CButtonView*>(v))
        return "button";
    if (dynamic_cast<CIconView*>(v))
        return "icon";
    if (dynamic_cast<CLabelView*>(v))
        return "label";
    // A scroller counts as text when the first view in it is a text view, so the entry field is
    // recognised through its scroller; an empty one stays a scroller.
    if (auto* s = dynamic_cast<CScrollerView*>(v)) {
        CView* content = nullptr;
        Uint32 index = 0;
        return s->GetNextView(content, index) && dynamic_cast<CTextView*>(content) ? "text" : "scroller";
    }
    return "other";
}

// The window's one container, then its children in creation order.
void ExpectViews(CWindow& w, const char* container, const std::vector<Row>& rows, const std::string& when)
{
    // A null view and index 0 start the walk, so this fetches the first view only.
    CView* held = nullptr;
    Uint32 index = 0;
    ASSERT_TRUE(w.GetNextView(held, index)) << when;
    auto* root = dynamic_cast<CContainerView*>(held);
    ASSERT_NE(nullptr, root) << when;
    EXPECT_EQ(container, RectText(root->GetBounds())) << when;
    const std::vector<CView*> views = Children(root);
    // A different count ends the check here, since the loop below indexes the views by the rows.
    ASSERT_EQ(rows.size(), views.size()) << when;
    for (Uint32 i = 0; i < rows.size(); i++) {
        CView* v = views[i];
        // The first child is reported as #2, which leaves #1 for the container.
        EXPECT_EQ(rows[i].kind, KindOf(v)) << when << " #" << i + 2;
        EXPECT_EQ(rows[i].bounds, RectText(InWindow(v))) << when << " #" << i + 2;
        EXPECT_TRUE(v->IsVisible()) << when << " #" << i + 2;
        if (rows[i].id) {
            EXPECT_EQ(rows[i].id, v->GetID()) << when << " #" << i + 2;
        }
    }
}

// Moves the right edge by 100 and the bottom by 60 and keeps the top left corner, so a content of
// 280 by 96 becomes 380 by 156.
void Enlarge(CWindow& w)
{
    SRect r;
    w.GetBounds(r);
    w.SetWindowBounds({r.left, r.top, r.right + 100, r.bottom + 60});
}

TEST_F(ChatDialogsTest, TheInvitationsViewsLieWhereTheyBelong)
{
    CMyChatInviteWin w(nullptr);
    EXPECT_EQ("Chat Invitation", TitleOf(w));
    EXPECT_EQ("0,0,280,96", RectText(ContentOf(w)));
    EXPECT_EQ(kWindowLayerDocument, w.GetLayer());
    const std::vector<Row> rows = {
        {"icon", "10,10,42,42", 0},
        {"label", "50,10,270,26", 0},
        {"label", "50,28,270,44", 0},
        {"button", "90,61,170,85", kCmdAcceptChat},
        {"button", "190,61,270,85", kCmdDeclineChat},
    };
    ExpectViews(w, "0,0,280,96", rows, "made");
    // The name label is the third child, the lower of the two labels. Its handler is the
    // container, so its siblings can be listed from there.
    EXPECT_EQ(w.GetNameLabel(), Children(dynamic_cast<CContainerView*>(w.GetNameLabel()->GetHandler()))[2]);
    Enlarge(w);
    EXPECT_EQ("0,0,380,156", RectText(ContentOf(w)));
    ExpectViews(w, "0,0,380,156", rows, "larger");
}

TEST_F(ChatDialogsTest, TheSubjectDialogsViewsLieWhereTheyBelong)
{
    CMyChatSubjectWin w;
    EXPECT_EQ("Chat Subject", TitleOf(w));
    EXPECT_EQ("0,0,320,136", RectText(ContentOf(w)));
    EXPECT_EQ(kWindowLayerModal, w.GetLayer());
    const std::vector<Row> rows = {
        {"icon", "10,10,42,42", 0},
        {"label", "50,17,245,33", 0},
        {"text", "10,50,310,92", 0},
        {"button", "130,101,210,125", CMyChatSubjectWin::kHitOK},
        {"button", "230,101,310,125", CMyChatSubjectWin::kHitCancel},
    };
    ExpectViews(w, "0,0,320,136", rows, "made");
    // The entry lies one level deeper than the other views: its handler is the scroller, and the
    // scroller's handler is the container.
    auto* scroller = dynamic_cast<CView*>(w.GetEntry()->GetHandler());
    ASSERT_NE(nullptr, scroller);
    auto* root = dynamic_cast<CContainerView*>(scroller->GetHandler());
    ASSERT_NE(nullptr, root);
    // Index 2 is the text row above.
    EXPECT_EQ(Children(root)[2], root->GetFocusView()) << "the entry's scroller has the focus";
    Enlarge(w);
    ExpectViews(w, "0,0,420,196", rows, "larger");
}

} // namespace
