// A full draw pass of a 1920 x 1080 window holding 400 controls (push
// buttons, labels, icons and scroll bars in a 20 x 20 grid) through
// CWindow::Draw on the off-screen display, beside the same faces drawn
// straight into one buffer with the appearance and text calls, grouped by
// kind so each font is selected once. Both sides start from a buffer
// cleared to the face colour and must end with the same pixels.
// A window's drawing shows nothing until it is done (a drawing given up
// half-way shows nothing of it), so it goes into a buffer other than the one
// shown, which it then replaces: the plain path does the same, drawing into
// two buffers by turns. Rounds alternate; the window may take at most 1.3
// times that. For information, the plain path straight into the one buffer
// shown: on a busy machine the second buffer's cache misses are a good part
// of the difference.
#include "bench/BenchRounds.h"
#include "framework/base/UApplication.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/base/UTimer.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/ui/CViewContainer.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "platform/display_offscreen.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Int32 kWidth = 1920, kHeight = 1080;
constexpr Int32 kColumns = 20, kRows = 20;
constexpr Int32 kCellW = kWidth / kColumns, kCellH = kHeight / kRows;
constexpr int kRounds = 41;
// Draw passes per round, so a round is long enough to time.
constexpr int kPasses = 10;
constexpr Int32 kFirstIcon = 400, kIconCount = 10;

enum class Kind { Button, Label, Icon, Bar };

struct Control {
    Kind kind;
    SRect r;
    std::string text;
    Int32 icon = 0;
    SScrollBarInfo bar;
};

std::string Text(const char* format, Int32 n)
{
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, int(n));
    return std::string(text, std::size_t(length));
}

// Cell i holds kind i % 4; bars alternate between vertical and horizontal.
std::vector<Control> Scene()
{
    std::vector<Control> scene;
    for (Int32 i = 0; i < kColumns * kRows; ++i) {
        const Int32 x = (i % kColumns) * kCellW, y = (i / kColumns) * kCellH;
        Control c{Kind(i % 4), {}, {}, 0, {}};
        switch (c.kind) {
        case Kind::Button:
            c.r = {x + 6, y + 14, x + kCellW - 6, y + 40};
            c.text = Text("Button %d", i);
            break;
        case Kind::Label:
            c.r = {x + 4, y + 4, x + kCellW - 4, y + kCellH - 4};
            c.text = Text("Label %d\rof two lines", i);
            break;
        case Kind::Icon:
            c.r = {x + (kCellW - 32) / 2, y + (kCellH - 32) / 2, x + (kCellW + 32) / 2, y + (kCellH + 32) / 2};
            c.icon = kFirstIcon + (i / 4) % kIconCount;
            break;
        case Kind::Bar:
            if ((i / 4) % 2)
                c.r = {x + kCellW / 2 - 8, y + 2, x + kCellW / 2 + 8, y + kCellH - 2};
            else
                c.r = {x + 4, y + kCellH / 2 - 8, x + kCellW - 4, y + kCellH / 2 + 8};
            c.bar = {Uint32(i % 50), 100, 20, 120, 0};
            break;
        }
        scene.push_back(c);
    }
    return scene;
}

// A scroll bar as the scroller draws one: the appearance call with its numbers.
class CBarView : public CView {
public:
    CBarView(CViewHandler* owner, const SRect& bounds, const SScrollBarInfo& info) : CView(owner, bounds), mInfo(info)
    {
    }
    void Draw(SGraphicsContext& context, const SRect&, Uint32) override
    {
        UAppearance::DrawScrollBar(&context, GetBounds(), mInfo, kScrollPartNone);
    }

private:
    SScrollBarInfo mInfo;
};

// The plain side: a buffer and its context, the calls themselves. With two
// buffers it draws into each by turns, as a window's drawing and the pixels
// it shows take turns; that side only tells how much of the window's cost
// is the second buffer.
struct Straight {
    struct Target {
        std::unique_ptr<platform::graphics::Surface> buffer = platform::graphics::Surface::Create(kWidth, kHeight);
        std::unique_ptr<platform::graphics::Canvas> canvas = std::make_unique<platform::graphics::Canvas>(*buffer);
        SGraphicsContext* ctx = UGraphics::NewContext(canvas.get(), kWidth, kHeight);
        ~Target() { UGraphics::DisposeContext(ctx); }
    };
    std::vector<std::unique_ptr<Target>> targets;
    std::size_t next = 0;
    std::vector<SIconRef> icons;

    explicit Straight(int buffers)
    {
        for (int i = 0; i < buffers; ++i)
            targets.push_back(std::make_unique<Target>());
        for (Int32 i = 0; i < kIconCount; ++i)
            icons.push_back(UIcon::Load(kFirstIcon + i));
    }
    ~Straight()
    {
        for (SIconRef icon : icons)
            UIcon::Release(icon);
    }
    // The buffer drawn last.
    const platform::graphics::Surface& Last() const
    {
        return *targets[(next + targets.size() - 1) % targets.size()]->buffer;
    }

    void Draw(const std::vector<Control>& scene)
    {
        Target& t = *targets[next];
        next = (next + 1) % targets.size();
        SGraphicsContext* ctx = t.ctx;
        t.buffer->Clear(gFaceBrush.color);
        UGraphics::SetFontDesc(ctx, nullptr);
        for (const Control& c : scene)
            if (c.kind == Kind::Button) {
                SPushButtonInfo info;
                info.title = c.text.data();
                info.titleLength = Uint32(c.text.size());
                UAppearance::DrawPushButton(ctx, c.r, info);
            }
        UGraphics::SetFontDesc(ctx, nullptr);
        const Uint32 justification = Uint32(UFont::GetAttribute(UFont::GetDefault()));
        for (const Control& c : scene)
            if (c.kind == Kind::Label)
                UGraphics::DrawTextBox(ctx, c.r, nullptr, c.text.data(), Uint32(c.text.size()), 0, justification);
        for (const Control& c : scene)
            if (c.kind == Kind::Icon)
                UGraphics::DrawIcon(icons[c.icon - kFirstIcon], ctx, c.r, kAlignCenterH | kAlignCenterV, 0);
        for (const Control& c : scene)
            if (c.kind == Kind::Bar)
                UAppearance::DrawScrollBar(ctx, c.r, c.bar, kScrollPartNone);
    }
};

// The window side: a window whose container view holds one view per control.
struct Windowed {
    platform::display::OffscreenDisplay& display;
    std::unique_ptr<CWindow> window;

    Windowed(platform::display::OffscreenDisplay& d, const std::vector<Control>& scene) : display(d)
    {
        window = std::make_unique<CWindow>(SRect{0, 0, kWidth, kHeight}, kLayerDocument, 0, 0, nullptr);
        auto* container = new CContainerView(nullptr, {0, 0, kWidth, kHeight});
        for (const Control& c : scene) {
            CView* view = nullptr;
            switch (c.kind) {
            case Kind::Button: {
                auto* b = new CButtonView(container, c.r);
                b->SetTitle(c.text.data(), Uint32(c.text.size()));
                view = b;
                break;
            }
            case Kind::Label: {
                auto* l = new CLabelView(container, c.r);
                l->SetText(c.text.data(), Uint32(c.text.size()));
                view = l;
                break;
            }
            case Kind::Icon: {
                auto* icon = new CIconView(container, c.r);
                icon->SetIconID(c.icon);
                view = icon;
                break;
            }
            case Kind::Bar: view = new CBarView(container, c.r, c.bar); break;
            }
            view->SetVisible(true);
        }
        container->SetVisible(true);
        window->SetView(container);
        UWindow::SetVisible(window->GetRecord(), 2);
        UApplication::ProcessMessages();
    }

    void Draw() { window->Draw({0, 0, kWidth, kHeight}); }

    platform::graphics::Pixel At(Int32 x, Int32 y) const
    {
        return display.ReadPixel(window->GetRecord()->window, x, y);
    }
};

// The pixels of both sides must agree, or the comparison means nothing.
long Differences(const Straight& straight, const Windowed& windowed)
{
    long differ = 0;
    for (Int32 y = 0; y < kHeight; ++y)
        for (Int32 x = 0; x < kWidth; ++x)
            differ += (straight.Last().At(x, y) & 0xFFFFFF) != windowed.At(x, y);
    return differ;
}

} // namespace

int main()
{
    UApplication::Init();
    UTimer::Init();
    platform::display::OffscreenDisplay display;
    display.SetWorkArea({0, 0, kWidth, kHeight});
    UWindow::SetDisplay(&display);
    UWindow::InitFrame();
    UGraphics::Init();
    static constexpr CPstr kDataFile = "Data//mlc19.dat"_pstr;
    SRezFile* data = URez::OpenFromPath(kDataFile);

    const std::vector<Control> scene = Scene();
    bool met = true;
    {
        Straight straight(1), byTurns(2);
        Windowed windowed(display, scene);
        straight.Draw(scene);
        windowed.Draw();
        const long differ = Differences(straight, windowed);
        if (differ) {
            std::printf("the two sides drew different pixels (%ld of %d)\n", differ, kWidth * kHeight);
            return 1;
        }
        auto passes = [&](auto&& draw) {
            return [&, draw](int) {
                return bench::Measure([&] {
                    for (int i = 0; i < kPasses; ++i)
                        draw();
                });
            };
        };
        auto drawStraight = [&] { straight.Draw(scene); };
        auto drawByTurns = [&] { byTurns.Draw(scene); };
        auto drawWindow = [&] { windowed.Draw(); };

        std::printf("bench_window_draw: %d x %d, %zu controls, %d rounds of %d passes\n", kWidth, kHeight,
                    scene.size(), kRounds, kPasses);
        const bench::Rounds t = bench::Alternate(kRounds, passes(drawByTurns), passes(drawWindow));
        bench::PrintSide("straight, two buffers", t.base);
        bench::PrintSide("CWindow::Draw", t.ours);
        met = bench::Target("time ratio", bench::RatioOf(t, bench::Ratio::Time), bench::Ratio::Time, 1.3);
        const bench::Rounds r = bench::Alternate(kRounds, passes(drawStraight), passes(drawWindow));
        std::printf("for information, against straight drawing into the one buffer shown\n");
        bench::PrintSide("straight into a buffer", r.base);
        bench::PrintSide("CWindow::Draw", r.ours);
        bench::PrintRatio("time ratio", bench::RatioOf(r, bench::Ratio::Time), "with the second buffer's share");
    }
    URez::Close(data);
    UWindow::EndFrame();
    UWindow::SetDisplay(nullptr);
    return bench::Verdict(met);
}
