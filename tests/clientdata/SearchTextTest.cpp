#include "client/app/CMySearchText.h"
#include "client/app/UMyUtilities.h"
#include "framework/base/UApplication.h"

#include "tests/base/AppFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Search : CMySearchText {
    std::vector<std::string> selected;
    std::string label;
    void SelectBySearch(CPstr text) override { selected.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]); }
    void ShowSearchText(CPstr text) override { label.assign(reinterpret_cast<const char*>(text + 1), text[0]); }
};

} // namespace

struct SearchTextTest : AppFixture {
    void Run(Uint32 ms)
    {
        for (Uint32 i = 0; i < ms; i += 50) {
            Advance(50);
            UApplication::ProcessMessages();
        }
    }
};

TEST_F(SearchTextTest, SelectsWhileTypingAndOnceMoreAtTheEnd)
{
    Search s;
    EXPECT_TRUE(s.KeyDown('a'));
    Run(100);
    EXPECT_TRUE(s.KeyDown('b'));
    Run(100);
    EXPECT_TRUE(s.KeyDown('c'));
    EXPECT_EQ("abc", s.label);
    Run(300); // 500 ms after the first key
    EXPECT_EQ((std::vector<std::string>{"abc"}), s.selected);
    Run(700); // 1000 ms after the last key
    EXPECT_EQ((std::vector<std::string>{"abc", "abc", "abc"}), s.selected);
    EXPECT_EQ("", s.label);
    EXPECT_EQ(0, s.GetText()[0]);
    Run(2000);
    EXPECT_EQ(3u, s.selected.size());
}

TEST_F(SearchTextTest, ReturnSelectsAtOnceAndOtherKeysAreNotUsed)
{
    Search s;
    EXPECT_FALSE(s.KeyDown(CMySearchText::kReturnKey)); // nothing typed yet
    EXPECT_FALSE(s.KeyDown(0x08));
    EXPECT_TRUE(s.KeyDown('x'));
    EXPECT_TRUE(s.KeyDown(CMySearchText::kReturnKey));
    EXPECT_EQ((std::vector<std::string>{"x"}), s.selected);
    Run(2000);
    EXPECT_EQ(1u, s.selected.size());
}

namespace {

struct Nesting {
    int depth = 0, deepest = 0, handled = 0;
    static void Proc(void* object, void*, Uint32, const void*, Uint32)
    {
        auto n = static_cast<Nesting*>(object);
        n->handled++;
        n->depth++;
        n->deepest = std::max(n->deepest, n->depth);
        if (n->handled < 20)
            UApplication::PostMessage(500, nullptr, 0, 0, &Proc, n);
        UMyUtilities::IdleHook();
        n->depth--;
    }
};

} // namespace

TEST_F(SearchTextTest, IdleHookNestsAtMostFiveLoopPasses)
{
    Nesting n;
    UApplication::PostMessage(500, nullptr, 0, 0, &Nesting::Proc, &n);
    UMyUtilities::IdleHook();
    EXPECT_EQ(20, n.handled);
    EXPECT_EQ(5, n.deepest);
    EXPECT_EQ(0, n.depth);
}
