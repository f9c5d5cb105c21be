// The new-category dialog on the off-screen display, answered by keys and
// clicks while its caller's loop waits, as the command runs it.
#include "tests/support/ManualLoop.h"
#include "tests/support/ModalSteps.h"
#include "tests/support/OffscreenScreen.h"

#include "client/windows/news/CMyNewNewsCatWin.h"
#include "framework/base/UApplication.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CTextView.h"
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Outcome {
    bool created = false;
    std::string name;
};

struct NewNewsCatWinTest : ::testing::Test {
    ManualLoop loop;
    std::unique_ptr<ModalSteps> driver;

    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        UApplication::Init();
        auto* display = dynamic_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
        ASSERT_NE(display, nullptr);
        driver = std::make_unique<ModalSteps>(loop, *display);
    }
    void TearDown() override
    {
        CWindow::DeleteAll();
        ManualLoop::Drain();
        platform::graphics::SetFontProvider(nullptr);
    }
    static CMyNewNewsCatWin* Dialog(CWindow* w) { return dynamic_cast<CMyNewNewsCatWin*>(w); }

    // The caller's loop: 1 reads the name, 2 ends, 3 updates the buttons.
    Outcome Run(std::vector<std::function<void(CWindow*)>> steps)
    {
        std::vector<ModalSteps::Step> out;
        for (auto& s : steps)
            out.push_back({[](CWindow* w) { return Dialog(w) != nullptr; }, std::move(s)});
        driver->Run(std::move(out));
        Outcome o;
        auto* dialog = new CMyNewNewsCatWin;
        dialog->SetVisible(true);
        while (dialog->WaitForHit()) {
            SHitRecord hit;
            if (!dialog->GetNextHit(hit, 0))
                continue;
            if (hit.id == CMyNewNewsCatWin::kHitCreate) {
                Uint8 name[256];
                dialog->GetName(name);
                o.created = true;
                o.name.assign(reinterpret_cast<char*>(name + 1), name[0]);
                break;
            }
            if (hit.id == CMyNewNewsCatWin::kHitCancel)
                break;
            if (hit.id == CMyNewNewsCatWin::kHitNameEdited)
                dialog->UpdateButtons();
        }
        delete dialog;
        return o;
    }
    void Key(CWindow* w, Uint16 code, char32_t c) { driver->Key(w, code, c); }
    void Type(CWindow* w, const std::string& s) { driver->Type(w, s); }
    void Enter(CWindow* w) { Key(w, kKeyCodeKeypadEnter, '\r'); }
};

TEST_F(NewNewsCatWinTest, ReturnIsALineBreakAndKeypadEnterCreates)
{
    const Outcome o = Run({[&](CWindow* w) {
                               EXPECT_FALSE(Dialog(w)->GetCreateButton()->IsEnabled());
                               Type(w, "ab");
                               Key(w, kKeyCodeReturn, '\r');
                               Type(w, "c");
                           },
                           [&](CWindow* w) {
                               EXPECT_TRUE(Dialog(w)->GetCreateButton()->IsEnabled());
                               Enter(w);
                           }});
    EXPECT_TRUE(o.created);
    EXPECT_EQ(o.name, "ab\rc");
}

TEST_F(NewNewsCatWinTest, ALineBreakAloneIsAName)
{
    const Outcome o = Run({[&](CWindow* w) { Key(w, kKeyCodeReturn, '\r'); }, [&](CWindow* w) { Enter(w); }});
    EXPECT_TRUE(o.created);
    EXPECT_EQ(o.name, "\r");
}

TEST_F(NewNewsCatWinTest, KeypadEnterInAnEmptyFieldDoesNothingAndEscapeCancels)
{
    bool stillOpen = false;
    const Outcome o = Run({[&](CWindow* w) { Enter(w); },
                           [&](CWindow* w) {
                               stillOpen = true;
                               Key(w, kKeyCodeEscape, 0x1B);
                           }});
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(o.created);
}

TEST_F(NewNewsCatWinTest, OnlyTheFirst255BytesAreTheName)
{
    const Outcome o = Run({[&](CWindow* w) { Type(w, "x"); },
                           [&](CWindow* w) {
                               const std::string more(299, 'y');
                               Dialog(w)->GetNameField()->InsertText(0xFFFFFFFF, more.data(), Uint32(more.size()),
                                                                     true);
                               Enter(w);
                           }});
    EXPECT_TRUE(o.created);
    EXPECT_EQ(o.name, "x" + std::string(254, 'y'));
}

TEST_F(NewNewsCatWinTest, TheButtonsWhereTheyStandAndTheTitle)
{
    struct Case {
        const char* what;
        Int32 x, y;
        bool ends, created;
    } cases[] = {
        {"Create, at the right", (214 + 290) / 2, (110 + 136) / 2, true, true},
        {"Cancel, at the left", (124 + 194) / 2, (113 + 133) / 2, true, false},
        {"between them: nothing", 204, 123, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::function<void(CWindow*)>> steps = {
            [&](CWindow* w) {
                Uint8 title[256] = {};
                const Uint32 n = UWindow::GetTitle(w->GetRecord(), title, sizeof title);
                EXPECT_EQ(std::string(reinterpret_cast<char*>(title), n), "Create News Category");
                SRect b;
                w->GetBounds(b);
                EXPECT_EQ(b.right - b.left, 300);
                EXPECT_EQ(b.bottom - b.top, 146);
                Type(w, "News");
            },
            [&](CWindow* w) { driver->Click(w, c.x, c.y); }};
        if (!c.ends)
            steps.push_back([&](CWindow* w) { Key(w, kKeyCodeEscape, 0x1B); });
        const Outcome o = Run(steps);
        EXPECT_EQ(o.created, c.created) << c.what;
        if (c.created) {
            EXPECT_EQ(o.name, "News") << c.what;
        }
    }
}

} // namespace
