// The account windows' views where they stand, their default and cancel
// buttons, the password limit, and the administrator window's layout:
// restored, saved and kept through a resize.
#include "AdminFixture.h"

#include "client/views/CMyAccessCheckBoxView.h"
#include "client/windows/admin/CMyAdminEditUserWin.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/admin/CMyOpenUserWin.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CPaneView.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "platform/display_offscreen.h"

#include <cstring>
#include <typeinfo>

namespace {

struct Placed {
    std::string kind;
    SRect bounds;
    Uint32 id;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << p.kind << " {" << p.bounds.left << ", " << p.bounds.top << ", " << p.bounds.right << ", "
              << p.bounds.bottom << "} " << p.id;
}

std::string KindOf(CView* v)
{
    if (dynamic_cast<CPasswordTextView*>(v) || dynamic_cast<CTextView*>(v))
        return "text";
    if (dynamic_cast<CScrollerView*>(v))
        return "scroller";
    if (dynamic_cast<CButtonView*>(v))
        return "button";
    if (dynamic_cast<CContainerView*>(v))
        return "container";
    const std::string name = typeid(*v).name();
    if (name.find("CLabelView") != std::string::npos)
        return "label";
    if (name.find("CBoxView") != std::string::npos)
        return "box";
    if (name.find("CIconView") != std::string::npos)
        return "icon";
    return name;
}

// The root's children in creation order.
std::vector<Placed> Children(CWindow& w, CContainerView** outRoot = nullptr)
{
    CView* rootView = nullptr;
    Uint32 i = 0;
    w.GetNextView(rootView, i);
    auto* root = dynamic_cast<CContainerView*>(rootView);
    if (outRoot)
        *outRoot = root;
    std::vector<Placed> out;
    CView* v = nullptr;
    for (Uint32 k = 0; root && root->GetNextView(v, k);)
        out.push_back({KindOf(v), v->GetBounds(), v->GetID()});
    return out;
}

// The button Return presses is drawn as the default one, the others not.
void ExpectDefaultLook(CContainerView* root, const char* window)
{
    CView* v = nullptr;
    for (Uint32 k = 0; root->GetNextView(v, k);) {
        if (auto* b = dynamic_cast<CButtonView*>(v)) {
            EXPECT_EQ(v == root->GetDefaultButton(), (b->GetLook() & kButtonDefault) != 0)
                << window << ": button " << b->GetID();
        }
    }
}

using AccountWindowsTest = AdminTest;

const std::vector<Placed> kFieldRows = {
    {"label", {20, 25, 95, 41}, 0}, {"label", {20, 55, 95, 71}, 0}, {"label", {20, 85, 95, 101}, 0}};

} // namespace

TEST_F(AccountWindowsTest, TheDialogsViewsAndButtons)
{
    for (bool isNew : {true, false}) {
        CMyAdminEditUserWin d(isNew, false);
        CContainerView* root = nullptr;
        std::vector<Placed> expected = {{"box", {10, 10, 300, 116}, 0}};
        expected.insert(expected.end(), kFieldRows.begin(), kFieldRows.end());
        for (Int32 top : {20, 50, 80})
            expected.push_back({"scroller", {110, top, 290, top + 26}, 0});
        expected.push_back({"button", {120, 127, 200, 151}, 1});
        expected.push_back({"button", {220, 127, 300, 151}, 2});
        EXPECT_EQ(expected, Children(d, &root));
        EXPECT_EQ(isNew ? "New Account" : "Edit Account", TitleOf(d));
        EXPECT_EQ(1u, root->GetDefaultButton()->GetID()) << "Return presses Save";
        EXPECT_EQ(2u, root->GetCancelButton()->GetID()) << "Escape presses Cancel";
        ExpectDefaultLook(root, "account dialog");
        EXPECT_EQ(isNew, d.Fields().ClearPassword() != nullptr);
        EXPECT_EQ(!isNew, d.Fields().MaskedPassword() != nullptr);
    }
    CMyEditUserWin e(nullptr, false);
    CContainerView* root = nullptr;
    std::vector<Placed> expected = {{"box", {10, 10, 300, 341}, 0}};
    expected.insert(expected.end(), kFieldRows.begin(), kFieldRows.end());
    expected.push_back({"label", {20, 120, 95, 136}, 0});
    for (Int32 top : {20, 50, 80})
        expected.push_back({"scroller", {110, top, 290, top + 26}, 0});
    expected.push_back({"scroller", {20, 140, 290, 330}, 0});
    expected.push_back({"button", {224, 350, 300, 376}, kCmdSaveAccount});
    expected.push_back({"button", {140, 353, 210, 373}, kCmdCancelAccount});
    expected.push_back({"button", {10, 353, 80, 373}, kCmdDeleteAccount});
    EXPECT_EQ(expected, Children(e, &root));
    EXPECT_EQ(kCmdSaveAccount, root->GetDefaultButton()->GetID());
    EXPECT_EQ(kCmdCancelAccount, root->GetCancelButton()->GetID());
    ExpectDefaultLook(root, "Edit Account");
    EXPECT_EQ(952, e.GetAccessContainer()->GetBounds().bottom);
    EXPECT_EQ((SRect{16, 6 + 20, 210, 6 + 38}), e.GetBox(0)->GetBounds()) << "under the first heading";

    CMyOpenUserWin o;
    EXPECT_EQ((std::vector<Placed>{{"icon", {10, 10, 42, 42}, 0},
                                   {"label", {50, 10, 265, 44}, 0},
                                   {"box", {10, 50, 270, 100}, 0},
                                   {"scroller", {65, 62, 215, 88}, 0},
                                   {"button", {194, 110, 270, 136}, 1},
                                   {"button", {104, 113, 174, 133}, 2}}),
              Children(o, &root));
    EXPECT_EQ(1u, root->GetDefaultButton()->GetID());
    EXPECT_EQ(2u, root->GetCancelButton()->GetID());
    ExpectDefaultLook(root, "Open Account");
    EXPECT_EQ(CMyOpenUserWin::kHitLoginEdited, o.GetLoginField()->GetID());
    EXPECT_FALSE(o.GetOpenButton()->IsEnabled());
}

TEST_F(AccountWindowsTest, PasswordsOf31And32AndThePlaceholder)
{
    CMyAdminEditUserWin d(true, false);
    Uint8 name[32], login[32], password[32];
    for (auto [length, taken] : {std::pair{31u, true}, {32u, false}}) {
        const std::string typed(length, 'p');
        d.Fields().ClearPassword()->SetText(typed.data(), length);
        d.Fields().Name()->SetText(std::string(40, 'n').data(), 40);
        EXPECT_EQ(taken, d.GetFields(name, login, password)) << length;
        EXPECT_EQ(31, name[0]) << "cut without a word";
        EXPECT_EQ(taken ? typed : "", Str(password));
    }
    EXPECT_EQ("Password too long", ordered.shown.back().title);
    EXPECT_EQ(kAlertIconStop, ordered.shown.back().kind);
    EXPECT_EQ(1u, ordered.shown.size());

    // The masked field: no limit while it holds its placeholder.
    CMyAdminEditUserWin edit(false, true);
    edit.SetFields(P("Ann").data(), P("ann").data(), nullptr);
    edit.SetPlaceholder();
    EXPECT_TRUE(edit.HasPasswordPlaceholder());
    EXPECT_TRUE(edit.GetFields(name, login, password));
    EXPECT_EQ("ann", Str(login));
    // Read only: the fields and Save disabled, Cancel not.
    EXPECT_FALSE(edit.Fields().Name()->IsEnabled());
    EXPECT_FALSE(edit.Fields().Login()->IsEnabled());
    EXPECT_FALSE(edit.Fields().MaskedPassword()->IsEnabled());
    EXPECT_FALSE(edit.GetSaveButton()->IsEnabled());

    CMyEditUserWin e(nullptr, false);
    const std::string typed(32, 'q');
    e.Fields().MaskedPassword()->SetText(typed.data(), 32);
    EXPECT_FALSE(e.GetFields(name, login, password));
    EXPECT_TRUE(e.Fields().MaskedPassword()->IsEmpty()) << "the field emptied";
}

TEST_F(AccountWindowsTest, EditAccountKeepsTheBitsItNeverShows)
{
    // A user without 17: that box disabled, 27 enabled.
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    CMyEditUserWin e(nullptr, false);
    Uint8 all[8];
    std::fill(std::begin(all), std::end(all), 0xFF);
    e.SetAccount(P("Ann").data(), P("ann").data(), all, false);
    for (Uint32 i = 0; i < kAccessBoxCount; i++)
        EXPECT_EQ(e.GetBox(i)->accessBit == 27, e.GetBox(i)->IsEnabled()) << e.GetBox(i)->accessBit;
    EXPECT_FALSE(UEditText::IsEditable(e.Fields().Login()->GetEngine())) << "an existing login stays";
    // Every box cleared: the 37 table bits go, 12, 13, 18, 19 and 41 to 63 stay.
    for (Uint32 i = 0; i < kAccessBoxCount; i++)
        e.GetBox(i)->SetMark(kMarkClear);
    Uint8 out[8];
    e.GetAccess(out);
    const Uint8 kept[8] = {0x00, 0x0C, 0x30, 0x00, 0x00, 0x7F, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(kept, out, 8));
}

TEST_F(AccountWindowsTest, LayoutRestoredSavedAndKeptThroughAResize)
{
    SRect work;
    UWindow::GetWorkArea(work);
    const Int32 cx = (work.left + work.right - 600) / 2, cy = (work.top + work.bottom - 420) / 2;
    {
        // Nothing stored: centred, with the default columns.
        CMyAdminWin w(nullptr);
        w.RestoreLayout(SMyAdminWinLayout{});
        SRect got;
        w.GetBounds(got);
        EXPECT_NEAR(cx, got.left, 1);
        EXPECT_NEAR(cy, got.top, 1);
        SMyAdminWinLayout saved;
        w.SaveLayout(saved);
        EXPECT_EQ(60, saved.loginColumn) << "0 and 0 leave the default columns";
        EXPECT_EQ(40, saved.nameColumn);
    }
    const SRect stored[] = {{work.left + 50, work.top + 60, work.left + 550, work.top + 360},
                            {work.right - 100, work.top + 50, work.right + 500, work.top + 470}};
    for (const SRect& s : stored) {
        CMyAdminWin w(nullptr);
        SMyAdminWinLayout layout;
        layout.bounds = s;
        w.RestoreLayout(layout);
        SRect got;
        w.GetBounds(got);
        EXPECT_EQ(s.right - s.left, got.right - got.left) << "size kept";
        EXPECT_EQ(s.bottom - s.top, got.bottom - got.top);
        EXPECT_EQ(s.top, got.top);
        if (s.right <= work.right)
            EXPECT_EQ(s.left, got.left) << "inside: as stored";
        else
            EXPECT_TRUE(got.right <= work.right && got.left < s.left) << "moved inside the work area";
    }
    CMyAdminWin w(nullptr);
    SMyAdminWinLayout layout;
    layout.split = 30;
    layout.loginColumn = 70;
    layout.nameColumn = 30;
    w.RestoreLayout(layout);
    SMyAdminWinLayout saved;
    w.SaveLayout(saved);
    EXPECT_EQ(30, saved.split);
    EXPECT_EQ(70, saved.loginColumn);
    EXPECT_EQ(30, saved.nameColumn);

    // At the smallest size the bottom buttons keep their corner distances
    // and Delete Accounts the left pane's right edge.
    CMyAdminWin small(nullptr);
    auto gaps = [&] {
        std::vector<Int32> out;
        SRect r;
        small.GetBounds(r);
        for (CView* b : {static_cast<CView*>(small.GetSaveButton()), static_cast<CView*>(small.GetRevertButton()),
                         static_cast<CView*>(small.GetCloseButton())}) {
            out.push_back(r.right - r.left - b->GetBounds().right);
            out.push_back(r.bottom - r.top - b->GetBounds().bottom);
        }
        CView* left = small.GetDeleteButton()->GetHandler() ? dynamic_cast<CView*>(small.GetDeleteButton()->GetHandler())
                                                             : nullptr;
        out.push_back(left ? left->GetBounds().right - left->GetBounds().left - small.GetDeleteButton()->GetBounds().right
                           : -1);
        return out;
    };
    const std::vector<Int32> before = gaps();
    EXPECT_EQ((std::vector<Int32>{250, 6, 140, 6, 30, 6, 0}), before);
    SRect r;
    small.GetBounds(r);
    small.SetWindowBounds({r.left, r.top, r.left + 400, r.top + 250});
    EXPECT_EQ(before, gaps());
}

namespace {

struct AdminWinHits : CMyAdminWin {
    using CMyAdminWin::CMyAdminWin;
    std::vector<Uint32> ids;
    void Hit(const SHitRecord& hit) override
    {
        if (hit.id)
            ids.push_back(hit.id);
    }
};

} // namespace

TEST_F(AccountWindowsTest, TheAdministratorWindowsViewsFocusAndKeys)
{
    AdminWinHits w(nullptr);
    EXPECT_EQ("Mirolan Administrator", TitleOf(w));
    const SWindowRecord& record = *w.GetRecord();
    EXPECT_EQ(kLayerDocument, record.layer);
    EXPECT_NE(0, record.options & kWindowResizable);
    EXPECT_EQ((std::vector<Int32>{400, 250, 30000, 30000}),
              (std::vector<Int32>{record.minWidth, record.minHeight, record.maxWidth, record.maxHeight}));
    CContainerView* root = nullptr;
    const std::string icon = typeid(CIconButtonView).name();
    EXPECT_EQ((std::vector<Placed>{{"box", {0, 0, 600, 30}, 0},
                                   {"container", {0, 0, 600, 380}, 0},
                                   {icon, {3, 3, 27, 27}, kCmdAdminNewAccount},
                                   {icon, {30, 3, 54, 27}, kCmdAdminOpenAccount},
                                   {"button", {260, 388, 350, 414}, kCmdAdminSave},
                                   {"button", {370, 388, 460, 414}, kCmdAdminRevert},
                                   {"button", {480, 388, 570, 414}, kCmdAdminClose}}),
              Children(w, &root));
    EXPECT_EQ(w.GetPane(), root->GetFocusView());
    EXPECT_EQ(kCmdAdminSave, root->GetDefaultButton()->GetID());
    EXPECT_EQ(kCmdAdminClose, root->GetCancelButton()->GetID());
    EXPECT_EQ((SRect{286, 28, 603, 382}), w.GetPanel()->GetBounds());
    EXPECT_EQ((SRect{256, 3, 280, 27}), w.GetDeleteButton()->GetBounds());
    EXPECT_EQ(kCmdAdminDeleteAccounts, w.GetDeleteButton()->GetID());
    EXPECT_EQ(kCmdAdminTreeHit, w.GetTree()->GetID());
    EXPECT_FALSE(w.GetSaveButton()->IsEnabled());
    EXPECT_FALSE(w.GetRevertButton()->IsEnabled());
    EXPECT_TRUE(w.GetCloseButton()->IsEnabled());
    for (CView* b : {static_cast<CView*>(w.GetNewButton()), static_cast<CView*>(w.GetOpenButton()),
                     static_cast<CView*>(w.GetDeleteButton())})
        EXPECT_TRUE(b->IsEnabled()) << b->GetID();

    auto& display = *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    auto key = [&](Uint16 code, char32_t c) {
        w.ids.clear();
        display.KeyDown(w.GetRecord()->window, code, c, 0);
        display.KeyUp(w.GetRecord()->window, code, c, 0);
        // A pressed button sends its hit once its flash has run.
        EXPECT_TRUE(PumpUntil([&] {
            Advance(20);
            return !w.ids.empty();
        }));
        return w.ids;
    };
    w.SetVisible(1);
    // The tree has the focus and takes Return and keypad Enter as its open hit.
    EXPECT_EQ(std::vector<Uint32>{kCmdAdminTreeHit}, key(kKeyCodeReturn, '\r'));
    EXPECT_EQ(std::vector<Uint32>{kCmdAdminTreeHit}, key(kKeyCodeKeypadEnter, '\r'));
    EXPECT_EQ(std::vector<Uint32>{kCmdAdminClose}, key(kKeyCodeEscape, 0x1B));
    // Away from the tree Return presses Save, once it is enabled.
    auto* pane = w.GetPane();
    pane->SetFocusView(w.GetPanel());
    w.GetSaveButton()->SetEnabled(true);
    EXPECT_EQ(std::vector<Uint32>{kCmdAdminSave}, key(kKeyCodeReturn, '\r'));
}
