// The real program on a private Xvfb against the peer's real folder, driven
// by xdotool, on a bare server and under openbox: a start-up URL opens its
// folder's window with the item selected and downloads it byte for byte; a
// double click opens a folder in the same window, Go Back goes back, typed
// letters select a row that Return then downloads; in the list layout
// Backspace goes up a folder as Go Back does; a row dragged onto another
// window's folder row moves the item there; a file another program drops
// on a list window is uploaded; a second program beside it shows that the
// toolbar's second tip is that button's tip on a fresh start. Screenshots
// of the windows are kept as PNG beside the build.
#include "tests/peer/TransferPeer.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ToolTipCapture.h"

#include <gtest/gtest.h>

// after gtest: Xlib's macros (None, Bool) would break its templates
#include "tests/x11/XdndPeer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Rows of the files window: the first row's middle below the content's top,
// and the row pitch.
constexpr int kFirstRowY = 58, kRowPitch = 19, kNameX = 60;

struct FilesProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-files-", {"1280x900x24"}};
    TempFolder remote{"mirolan-files-remote-"};
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool", "xwininfo", "import"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        ASSERT_TRUE(run.StartDesktop(GetParam())) << run.Log("openbox.log");
        Write("dir/Item.txt", Pattern(300000));
        Write("dir/Readme", "read me");
        Write("dir/Sub/inner.txt", "inner");
        fs::create_directories(fs::path(remote.path) / "dir" / "Sub" / "Deep");
        port = files.Start();
        // every right, so that the toolbar, the transfers and the moves work
        files.GrantEveryRight();
    }
    void TearDown() override
    {
        run.Stop();
        files.Stop();
    }

    void Start()
    {
        ASSERT_GT(run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/dir/Item.txt"},
                                   "client.log", run.DisplayName()),
                  0);
    }
    // A preferences record of the current version with the files layout
    // (0 list, 1 tree; a first start gives the tree) and the option "Browse
    // folders using a separate window".
    void WritePrefs(std::uint8_t layout, bool separateWindows = false)
    {
        std::string record(784, '\0');
        record[0] = 7; // the version, low byte first
        record[212] = separateWindows ? 0x08 : 0;
        record[754] = char(layout);
        std::ofstream(run.prog / "Data" / "Mirolan Prefs", std::ios::binary) << record;
    }
    static std::string Pattern(std::size_t n)
    {
        std::string s(n, 0);
        std::uint32_t x = 7;
        for (char& c : s) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 16);
        }
        return s;
    }
    void Write(const std::string& rel, const std::string& text)
    {
        remote.Write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Downloaded(const std::string& name) { return Read(run.prog / "Downloads" / name); }
    // The window's picture kept as PNG beside the build.
    void Keep(const std::string& window, const std::string& name)
    {
        const fs::path folder = fs::path(std::getenv("MIROLAN_BINARY_DIR")) / "screenshots";
        fs::create_directories(folder);
        run.Capture(window, folder / (name + (GetParam() ? "-openbox" : "-bare") + ".png"));
    }
    // Whether the name column of a row holds any drawing (the listing has
    // arrived and filled it).
    bool RowDrawn(const std::string& window, int row)
    {
        std::string out;
        const std::string crop = "80x10+" + std::to_string(kNameX - 40) + "+" +
                                 std::to_string(kFirstRowY + row * kRowPitch - 5);
        if (run.Tool({"import", "-window", window, "-crop", crop, "-format", "%[fx:minima]", "info:"}, &out) != 0)
            return false;
        try {
            return std::stod(out) < 0.5;
        } catch (...) {
            return false;
        }
    }
    std::string WindowNamed(const std::string& name) { return run.Window(name); }
    bool Origin(const std::string& window, int& x, int& y) { return run.Origin(window, x, y); }
    // The toolbar comes up too and may hold the focus: the user turns to this one.
    bool Managed(const std::string& window) { return run.Focus(window); }
    // A folder path as the protocol sends it.
    static peer::Bytes PathOf(const std::vector<std::string>& levels)
    {
        peer::Bytes p = {0, std::uint8_t(levels.size())};
        for (const std::string& level : levels) {
            p.insert(p.end(), {0, 0, std::uint8_t(level.size())});
            p.insert(p.end(), level.begin(), level.end());
        }
        return p;
    }
    // The program started on the URL of dir/Item.txt; dir's window, once
    // it is open and the item arrived.
    std::string StartAtFolder(int& x, int& y)
    {
        Start();
        const std::string win = run.WaitForWindow("dir");
        if (win.empty()) {
            ADD_FAILURE() << run.Log("client.log");
            return {};
        }
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return Downloaded("Item.txt") == Pattern(300000); }));
        EXPECT_TRUE(Managed(win));
        EXPECT_TRUE(Origin(win, x, y));
        return win;
    }
};

} // namespace

TEST_P(FilesProgramTest, StartupUrlFolderWindowsAndDownloads)
{
    // The folder's window with the item, and the item in the downloads folder.
    int x = 0, y = 0;
    const std::string win = StartAtFolder(x, y);
    ASSERT_FALSE(win.empty());
    EXPECT_FALSE(fs::exists(run.prog / "Downloads" / "Item.txt.mpf"));
    Keep(win, "files-startup");

    // A double click on the folder row (Item.txt, Readme, Sub): the same window.
    const std::size_t lists = files.Server().RequestsOfType(200).size();
    run.Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !WindowNamed("Sub").empty(); }));
    EXPECT_EQ(lists + 1, files.Server().RequestsOfType(200).size());
    EXPECT_TRUE(WindowNamed("dir").empty()) << "the window went on to the folder";

    // Go Back: back to dir, in the same window.
    run.Click(x + 15, y + 15);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !WindowNamed("dir").empty(); }));

    // "rea" selects Readme; Return downloads it.
    ASSERT_TRUE(Managed(win));
    run.Tool({"xdotool", "type", "--delay", "60", "rea"});
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        run.Tool({"xdotool", "key", "Return"});
        return ProgramRun::WaitUntil([&] { return Downloaded("Readme") == "read me"; }, 1500ms);
    }));
    Keep(win, "files-readme");
}

TEST_P(FilesProgramTest, ListWindowBackspaceAndGoBackGoUpAFolder)
{
    WritePrefs(0);
    int x = 0, y = 0;
    const std::string win = StartAtFolder(x, y);
    ASSERT_FALSE(win.empty());

    // Into Sub (Item.txt, Readme, Sub), then Backspace: up to dir, in the same
    // window; one press, one folder.
    run.Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return WindowNamed("Sub") == win; }));
    ASSERT_TRUE(Managed(win));
    run.Tool({"xdotool", "key", "BackSpace"});
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return WindowNamed("dir") == win; })) << "Backspace went up a folder";
    EXPECT_TRUE(WindowNamed("Sub").empty());
    Keep(win, "files-list-backspace");

    // Into Sub again, then Go Back: back to dir, in the same window.
    run.Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return WindowNamed("Sub") == win; }));
    run.Click(x + 15, y + 15);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return WindowNamed("dir") == win; }));
    EXPECT_TRUE(WindowNamed("Sub").empty());
}

TEST_P(FilesProgramTest, ARowDraggedOntoAnotherWindowsFolderRowMovesItThere)
{
    if (GetParam())
        WritePrefs(1, true);
    int x = 0, y = 0;
    const std::string dir = StartAtFolder(x, y);
    ASSERT_FALSE(dir.empty());

    // Alt and a double click on Sub (Item.txt, Readme, Sub): a window of its
    // own, 20 pixels down and right; it is moved beside the first. openbox
    // keeps Alt and the mouse for itself: there the option asks for the new
    // window and a plain double click opens it.
    const std::string subX = std::to_string(x + kNameX), subY = std::to_string(y + kFirstRowY + 2 * kRowPitch);
    if (GetParam())
        run.Click(x + kNameX, y + kFirstRowY + 2 * kRowPitch, 2);
    else
        run.Tool({"xdotool", "mousemove", subX, subY, "keydown", "alt", "click", "--repeat", "2", "--delay", "60",
                  "1", "keyup", "alt"});
    std::string sub;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(sub = WindowNamed("Sub")).empty(); }));
    EXPECT_EQ(dir, WindowNamed("dir")) << "the first window stays on its folder";
    int sx = 0, sy = 0;
    ASSERT_TRUE(Origin(sub, sx, sy));
    EXPECT_EQ(20, sx - x);
    EXPECT_EQ(20, sy - y);
    run.Tool({"xdotool", "windowmove", sub, std::to_string(x + 420), std::to_string(y)});
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return Origin(sub, sx, sy) && sx >= x + 400; }));
    // Its rows: Deep, inner.txt.
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return RowDrawn(sub, 0); }));
    Keep(sub, "files-drag-target");

    // Readme, pressed in the first window, dragged onto Deep and let go.
    ASSERT_TRUE(Managed(dir));
    const std::string fromX = std::to_string(x + kNameX), fromY = std::to_string(y + kFirstRowY + kRowPitch);
    const std::string toX = std::to_string(sx + kNameX), toY = std::to_string(sy + kFirstRowY);
    run.Tool({"xdotool", "mousemove", fromX, fromY, "mousedown", "1", "sleep", "0.2",
              "mousemove", std::to_string(x + kNameX + 8), fromY, "sleep", "0.1",
              "mousemove", std::to_string(x + kNameX + 30), fromY, "sleep", "0.1",
              "mousemove", std::to_string(sx + kNameX - 10), toY, "sleep", "0.1",
              "mousemove", toX, toY, "sleep", "0.2", "mouseup", "1"});
    const auto move = files.Server().WaitForRequest(208, 20000ms);
    ASSERT_TRUE(move.has_value()) << run.Log("client.log");
    EXPECT_EQ("Readme", move->fields.Text(201));
    EXPECT_EQ(PathOf({"dir"}), move->fields.Data(202));
    EXPECT_EQ(PathOf({"dir", "Sub", "Deep"}), move->fields.Data(212));
    Keep(dir, "files-drag-source");
}

TEST_P(FilesProgramTest, AFileAnotherProgramDropsOnAListWindowIsUploaded)
{
    WritePrefs(0);
    int x = 0, y = 0;
    const std::string dir = StartAtFolder(x, y);
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(RowDrawn(dir, 2));

    const std::string bytes = Pattern(70000);
    const fs::path local = run.top / "Dropped.bin";
    std::ofstream(local, std::ios::binary) << bytes;
    XdndPeer other(run.DisplayName());
    ASSERT_TRUE(other.Ok());
    other.StartDropping(::Window(std::stoul(dir)), x + kNameX, y + kFirstRowY + 4 * kRowPitch,
                        "file://" + local.string() + "\r\n");
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return other.done.load(); }));
    EXPECT_TRUE(other.statusAccepted);
    EXPECT_TRUE(other.finishedAccepted);
    const auto upload = files.Server().WaitForRequest(203, 20000ms);
    ASSERT_TRUE(upload.has_value()) << run.Log("client.log");
    EXPECT_EQ("Dropped.bin", upload->fields.Text(201));
    EXPECT_EQ(PathOf({"dir"}), upload->fields.Data(202));
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return Read(fs::path(remote.path) / "dir" / "Dropped.bin") == bytes; }))
        << "the peer holds the bytes";
    Keep(dir, "files-list-drop");
}

// Two programs, each with dir's window: one hovers the toolbar's Download
// then Upload, the other Upload then Download; each second tip comes to be,
// pixel for pixel, the other's first tip for that button.
TEST_P(FilesProgramTest, TheToolbarsSecondTipIsThatButtonsTipOnAFreshStart)
{
    int x = 0, y = 0;
    ASSERT_FALSE(StartAtFolder(x, y).empty());
    ProgramRun other{"mirolan-files-other-", {"1280x900x24"}};
    ASSERT_EQ("", other.Prepare({"xdotool", "xwininfo"}, GetParam()));
    ASSERT_TRUE(other.StartDesktop(GetParam())) << other.Log("openbox.log");
    ASSERT_GT(other.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/dir/Item.txt"},
                                 "client.log", other.DisplayName()),
              0);
    const std::string otherWin = other.WaitForWindow("dir");
    ASSERT_FALSE(otherWin.empty()) << other.Log("client.log");
    ASSERT_TRUE(other.Focus(otherWin));
    int ox = 0, oy = 0;
    ASSERT_TRUE(other.Origin(otherWin, ox, oy));
    ASSERT_TRUE(Managed(WindowNamed("dir")));
    ToolTipCapture tips(run), otherTips(other);
    // The buttons' middles: Download from 30 across, Upload from 57, 3 down.
    constexpr int kDownloadX = 42, kUploadX = 69, kButtonY = 15;
    const std::string openbox = GetParam() ? "-openbox" : "-bare";

    ToolTipShot download, upload;
    tips.Hover(x + kDownloadX, y + kButtonY);
    otherTips.Hover(ox + kUploadX, oy + kButtonY);
    ASSERT_TRUE(tips.Settled(download)) << run.Log("client.log");
    ASSERT_TRUE(otherTips.Settled(upload)) << other.Log("client.log");
    ASSERT_FALSE(download == upload) << "two buttons, one tip";
    ToolTipCapture::Keep(download, "files-download-first" + openbox);
    ToolTipCapture::Keep(upload, "files-upload-first" + openbox);

    tips.Hover(x + kUploadX, y + kButtonY);
    otherTips.Hover(ox + kDownloadX, oy + kButtonY);
    ToolTipShot uploadAfter, downloadAfter;
    EXPECT_TRUE(tips.Becomes(upload, uploadAfter)) << "Upload after Download: " << uploadAfter.width << " x "
                                                   << uploadAfter.height << " against " << upload.width << " x "
                                                   << upload.height;
    EXPECT_TRUE(otherTips.Becomes(download, downloadAfter));
    ToolTipCapture::Keep(uploadAfter, "files-upload-after-download" + openbox);
    ToolTipCapture::Keep(downloadAfter, "files-download-after-upload" + openbox);
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, FilesProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });
