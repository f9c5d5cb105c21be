// The password field: the real text and the asterisks in step, the filler,
// paste, the keys that must not touch either text, and the key actions.
#include "EngineFixture.h"

#include "framework/ui/UKeyboard.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CTextView.h"

#include <random>

using namespace enginetest;

namespace {

// Key codes next to two modifier masks; the enum is unscoped so that they pass into Key without a
// cast.
enum : Uint16 { kLeft = 134, kBack = 145, kDel = 147, kCtl = kModifierControl, kAlt = kModifierAlt };

// Keeps the type of each hit in the order of arrival, so a test can check both which hits came and
// how many.
struct PasswordOwner : CViewHandler {
    std::vector<Uint32> hits;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(hit->type); }
};

struct PasswordView : EngineFixture {
    PasswordOwner owner;
    std::unique_ptr<CPasswordTextView> view;
    void SetUp() override
    {
        // The view needs the engine that the base fixture starts, so it is created after it and,
        // in TearDown, destroyed before it.
        EngineFixture::SetUp();
        view = std::make_unique<CPasswordTextView>(&owner, SRect{0, 0, 100, 11});
        view->SetVisible(true);
        view->SetCanFocus(true);
    }
    void TearDown() override
    {
        view.reset();
        EngineFixture::TearDown();
    }
    // Sends one key and returns whether the view used it. The length check runs after every key,
    // so each test that types also proves that there is one asterisk for each real byte.
    bool Key(Uint16 code, Uint16 ch, Uint16 mods = 0)
    {
        SKeyEvent k;
        k.keyCode = code;
        k.character = ch;
        k.modifiers = mods;
        const bool used = view->KeyDown(k);
        EXPECT_EQ(Real().size(), Shown().size()) << "after key " << code << " " << ch;
        return used;
    }
    void Type(const std::string& s)
    {
        // The step through Uint8 keeps a byte above 127 from being sign-extended where char is
        // signed: 0x8E stays 142.
        for (char c : s)
            Key(Uint16(Uint8(c)), Uint16(Uint8(c)));
    }
    std::string Real() const
    {
        // The handle's size is the length of the text; there is no terminator to look for.
        SHandle h = view->GetTextHandle();
        std::string s(UMemory::GetHandleSize(h), '\0');
        UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
        return s;
    }
    std::string Shown() const { return Text(const_cast<SEditText*>(view->GetEngine())); }
    // Passes through inactive first, so a view left active by an earlier round still goes through
    // the change to active.
    void Focus()
    {
        view->SetState(kViewInactive);
        view->SetState(kViewActive);
    }
};

TEST_F(PasswordView, SetTextKeepsAtMost256)
{
    const std::string long300(300, 's');
    view->SetText(long300.data(), 300);
    EXPECT_EQ(Real(), std::string(256, 's'));
    EXPECT_EQ(Shown(), std::string(256, '*'));
    EXPECT_FALSE(view->IsEmpty());
    Focus();
    // End moves the caret behind the text, so that the t is added as byte 257 and does not replace
    // a selection.
    Key(129, 0); // End
    Key('t', 't');
    EXPECT_EQ(Real().size(), 257u) << "typing has no limit";
    view->SetText(nullptr, 0);
    EXPECT_TRUE(view->IsEmpty());
}

TEST_F(PasswordView, TypingFollowsTheCaret)
{
    Focus();
    // Left puts the caret between a and b, so c must go into the real text at that place too,
    // giving acb and not abc.
    Type("ab");
    Key(kLeft, 0);
    Type("c");
    EXPECT_EQ(Real(), "acb");
    EXPECT_EQ(Shown(), "***");
    Key(kBack, 8);
    EXPECT_EQ(Real(), "") << "backspace in the middle empties the field";
    Type("xyz");
    // The caret now stands before z, and the forward delete empties the whole field just as
    // backspace did.
    Key(kLeft, 0);
    Key(kDel, 127);
    EXPECT_EQ(Real(), "");
}

TEST_F(PasswordView, KeysThatChangeNothing)
{
    // The last column is what KeyDown returns. Copy and cut are used up without doing anything,
    // while the keys marked false are left for others to handle.
    struct Case {
        const char* name;
        Uint16 code, ch, mods;
        bool used;
    } cases[] = {
        {"tab", kKeyCodeTab, 9, 0, false},
        {"escape", kKeyCodeEscape, 27, 0, false},
        {"accented byte", 0, 0x8E, 0, false},
        {"copy", 'c', 'c', kCtl, true},
        {"cut", 'x', 'x', kCtl, true},
        {"upper-case cut", 'X', 'X', kCtl, true},
        {"upper-case V is no paste", 'V', 'V', kCtl, false},
        {"another control key", 'q', 'q', kCtl, false},
        {"alt with a letter", 'a', 'a', kAlt, false},
        {"control with a digit", '1', '1', kCtl, false},
        {"return with action 0", kKeyCodeReturn, 13, 0, false},
        {"enter with action 0", kKeyCodeKeypadEnter, 13, 0, false},
    };
    for (const Case& c : cases) {
        view->SetText("pw", 2);
        OtherProgramCopies("clip");
        Focus();
        // The p is selected so that a cut or copy would have something to take, and a stray
        // character something to replace.
        UEditText::SetSelection(const_cast<SEditText*>(view->GetEngine()), 0, 1);
        EXPECT_EQ(Key(c.code, c.ch, c.mods), c.used) << c.name;
        EXPECT_EQ(Real(), "pw") << c.name;
        EXPECT_EQ(Shown(), "**") << c.name;
        EXPECT_EQ(Clipboard(), "clip") << c.name << ": the password never reaches the clipboard";
    }
}

TEST_F(PasswordView, SelectAllThenType)
{
    view->SetText("secret", 6);
    Focus();
    // Starts with a bare caret in the middle, so the 6 selected characters can only come from
    // control-A.
    UEditText::SetSelection(const_cast<SEditText*>(view->GetEngine()), 2, 2);
    EXPECT_TRUE(Key('a', 'a', kCtl));
    EXPECT_EQ(view->GetEngine()->selEnd - view->GetEngine()->selStart, 6u);
    Type("n");
    EXPECT_EQ(Real(), "n");
}

TEST_F(PasswordView, PasteReplacesTheWholePassword)
{
    view->SetText("old", 3);
    Focus();
    // Only the l is selected, yet the paste replaces all of old.
    UEditText::SetSelection(const_cast<SEditText*>(view->GetEngine()), 1, 2);
    // The last two bytes are one UTF-8 character. It arrives as the single byte 0x8E, hence four
    // asterisks and not five.
    OtherProgramCopies("new\xC3\xA9");
    EXPECT_TRUE(Key('v', 'v', kCtl));
    EXPECT_EQ(Real(), "new\x8E");
    EXPECT_EQ(Shown(), "****");
    // A paste is cut to 256 bytes, the same limit as SetText.
    OtherProgramCopies(std::string(300, 'p'));
    Key('v', 'v', kCtl);
    EXPECT_EQ(Real(), std::string(256, 'p'));

    display.OtherProgramOwns(platform::display::Selection::Clipboard, {});
    view->SetOption2(false);
    owner.hits.clear();
    EXPECT_TRUE(Key('v', 'v', kCtl));
    EXPECT_EQ(Real(), std::string(256, 'p')) << "an empty clipboard changes nothing";
    EXPECT_EQ(owner.hits, std::vector<Uint32>{kTextHitChanged}) << "but counts as the first change";
}

TEST_F(PasswordView, Filler)
{
    view->SetPlaceholder(); // 100 pixels, asterisks 6 wide
    EXPECT_TRUE(view->IsPlaceholder());
    EXPECT_EQ(Real(), std::string(16, 'x'));
    EXPECT_EQ(Shown(), std::string(16, '*'));

    // With asterisks 6 wide, x = 13 would put the caret behind the second one in ordinary text.
    SMouseEvent m;
    m.x = 13;
    m.y = 5;
    view->MouseDown(m);
    view->MouseUp(m);
    EXPECT_EQ(view->GetEngine()->selStart, 0u) << "a click does nothing";
    EXPECT_FALSE(Key(kLeft, 0));
    // Because focus selects all 16 characters, the first typed letter replaces the filler as a
    // whole.
    Focus();
    EXPECT_EQ(view->GetEngine()->selEnd, 16u) << "focus selects the filler";
    Type("p");
    EXPECT_EQ(Real(), "p");
    EXPECT_EQ(Shown(), "*");
    EXPECT_FALSE(view->IsPlaceholder());

    // At 5 pixels not even one asterisk fits. The view is marked as a placeholder all the same,
    // but the old 4 bytes stay in the handle.
    CPasswordTextView narrow(&owner, {0, 0, 5, 11});
    narrow.SetText("keep", 4);
    narrow.SetPlaceholder();
    EXPECT_TRUE(narrow.IsPlaceholder());
    EXPECT_EQ(UMemory::GetHandleSize(narrow.GetTextHandle()), 4u);
}

TEST_F(PasswordView, KeyActionsAndChangedHit)
{
    Focus();
    view->SetKeyActions(kTextKeyHit, kTextKeyEdit);
    EXPECT_TRUE(Key(kKeyCodeReturn, 13, kAlt));
    EXPECT_FALSE(Key(kKeyCodeKeypadEnter, 13)) << "the field never types a CR";
    EXPECT_EQ(owner.hits, std::vector<Uint32>{kTextHitReturnAlt});
    // Two letters give one changed hit: only the first change is reported.
    Type("ab");
    EXPECT_EQ(owner.hits, (std::vector<Uint32>{kTextHitReturnAlt, kTextHitChanged}));
    EXPECT_FALSE(view->Drop(SMouseEvent{})) << "drops are refused";
}

TEST_F(PasswordView, BlinksOnlyWithTheFocus)
{
    EXPECT_FALSE(view->IsBlinking());
    Focus();
    EXPECT_TRUE(view->IsBlinking());
    // Disabling stops the blinking even though the focus was not taken away.
    view->SetEnabled(false);
    EXPECT_FALSE(view->IsBlinking());
    view->SetEnabled(true);
    view->SetState(kViewInactive);
    EXPECT_FALSE(view->IsBlinking());
    EXPECT_TRUE(view->TabFocusNext());
    EXPECT_TRUE(view->IsBlinking());
}

// Any keys at all: the two texts keep the same length (Key checks it).
TEST_F(PasswordView, RandomKeysKeepBothTextsInStep)
{
    Focus();
    OtherProgramCopies("pasted");
    // The fixed seed makes a failing run repeat exactly.
    std::mt19937 rng(15);
    // The 0 stands for an ordinary character: the loop then draws any byte and sends it as the key
    // code too.
    const Uint16 codes[] = {0, 26, 113, 32, 112, 128, 129, 130, 131, 132, 133, 134, 135, 144, 145, 147};
    for (int i = 0; i < 2000; i++) {
        const Uint16 code = codes[rng() % std::size(codes)];
        const Uint16 ch = code == 0 ? Uint16(rng() % 256) : Uint16(rng() % 128);
        // Covers all 16 combinations of the four low modifier bits.
        const Uint16 mods = Uint16(rng() % 16);
        Key(code ? code : ch, ch, mods);
        // About one round in fifty puts the filler back, so keys also meet that state.
        if (rng() % 50 == 0)
            view->SetPlaceholder();
    }
}

} // namespace
