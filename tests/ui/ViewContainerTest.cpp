#include "framework/base/UError.h"
#include "framework/ui/CView.h"
#include "framework/ui/CViewContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view that writes its name to a log when it is deleted.
struct LoggedView : CView {
    std::vector<std::string>* log;
    std::string name;
    LoggedView(CViewHandler* owner, std::vector<std::string>* l, std::string n)
        : CView(owner, {0, 0, 10, 10}), log(l), name(std::move(n))
    {
    }
    ~LoggedView() override { log->push_back(name); }
};

TEST(SingleViewContainer, InstallingAnotherViewDeletesTheFirst)
{
    std::vector<std::string> log;
    CSingleViewContainer box;
    auto* a = new LoggedView(&box, &log, "a");
    EXPECT_EQ(box.GetView(), a);
    box.InstallView(a); // the same view again: nothing
    EXPECT_TRUE(log.empty());
    auto* b = new LoggedView(&box, &log, "b");
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(box.GetView(), b);

    CView* view = nullptr;
    Uint32 index = 0;
    EXPECT_TRUE(box.GetNextView(view, index));
    EXPECT_EQ(view, b);
    EXPECT_EQ(index, 0u);
    index = 1;
    EXPECT_FALSE(box.GetNextView(view, index));
    EXPECT_EQ(view, nullptr);
}

TEST(SingleViewContainer, DetachHandsTheViewOverAndSetNullDeletes)
{
    std::vector<std::string> log;
    CSingleViewContainer box;
    auto* a = new LoggedView(&box, &log, "a");
    CView* detached = box.DetachView();
    EXPECT_EQ(detached, a);
    EXPECT_EQ(box.GetView(), nullptr);
    EXPECT_EQ(a->GetHandler(), nullptr);
    EXPECT_EQ(box.DetachView(), nullptr);

    box.SetView(a);
    EXPECT_EQ(box.GetView(), a);
    EXPECT_EQ(a->GetHandler(), &box);
    box.SetView(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(box.GetView(), nullptr);
}

TEST(SingleViewContainer, SetViewTakesItFromItsOldOwner)
{
    std::vector<std::string> log;
    CSingleViewContainer first, second;
    auto* a = new LoggedView(&first, &log, "a");
    new LoggedView(&second, &log, "b");
    second.SetView(a);
    EXPECT_EQ(first.GetView(), nullptr);
    EXPECT_EQ(second.GetView(), a);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST(MultiViewContainer, DeletesItsViewsInOrder)
{
    std::vector<std::string> log;
    {
        CMultiViewContainer box;
        new LoggedView(&box, &log, "1");
        auto* two = new LoggedView(&box, &log, "2");
        new LoggedView(&box, &log, "3");
        delete two; // leaves the list, order kept
        new LoggedView(&box, &log, "4");
        CView* view = nullptr;
        Uint32 index = 0;
        std::vector<std::string> walked;
        while (box.GetNextView(view, index))
            walked.push_back(static_cast<LoggedView*>(view)->name);
        EXPECT_EQ(walked, (std::vector<std::string>{"1", "3", "4"}));
        EXPECT_EQ(index, 4u);
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3", "4"}));
}

TEST(MultiViewContainer, NullViewFails)
{
    CMultiViewContainer box;
    EXPECT_THROW(box.InstallView(nullptr), SError);
}

} // namespace
