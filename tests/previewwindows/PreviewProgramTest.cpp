// The real program on a private Xvfb against the peer's demo files, driven
// by xdotool on a bare server and under openbox: in the folder's window a
// click selects a file's row and Ctrl+E previews it. The text shows, and
// asked again its window comes forward without a second download; the
// JPEG and the GIF, sent in pieces and captured over the test's own X
// connection once the peer sent their last byte, are their reference
// decodes (libjpeg, the client's GIF decoder); the movie's first frame, at
// its natural size above the controller's bar, is on screen while the peer
// still holds back the end of the file. Save As
// in each window, answered in the framework's own dialog, writes the
// server's bytes exactly. The captures are kept as PNG in the build folder.
#include "tests/support/WindowCapture.h"

#include "framework/media/decoders/CDecompressGif.h"
#include "tests/media/PictureTestKit.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/TransferPeer.h"
#include "tests/support/MovieClips.h"
#include "tests/support/PngPixels.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <jpeglib.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kLimit{30000};
// The folder window's rows, in name order (countdown.mp4, harbour.jpg,
// logo.gif, Readme.txt): the first row's middle below the content's top,
// the row pitch, a point on the name and a blank point right of it, and
// the colour of a selected row there.
constexpr int kFirstRowY = 58, kRowPitch = 19, kNameX = 60, kBlankX = 200;
constexpr std::uint32_t kSelected = 0x000080;
// The demo movie's natural size, and the movie controller's bar below its
// picture, whose top row is the bar's shadow line.
constexpr int kMovieWidth = 160, kMovieHeight = 120, kControllerBar = 16;
constexpr std::uint32_t kBarShadow = 0x808080;

// A picture as 0x00RRGGBB rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture FromRgb(const picturetest::SRgb& rgb)
{
    Picture p{int(rgb.width), int(rgb.height), {}};
    for (std::size_t i = 0; i + 2 < rgb.rgb.size(); i += 3)
        p.pixels.push_back(std::uint32_t(rgb.rgb[i]) << 16 | std::uint32_t(rgb.rgb[i + 1]) << 8 | rgb.rgb[i + 2]);
    return p;
}

// The reference decode of a JPEG: the system's libjpeg at the picture's own
// size, as RGB; empty on an error.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
void JpegExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}
Picture DecodeJpeg(const peer::Bytes& bytes)
{
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = &JpegExit;
    Picture p;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    p.width = int(info.output_width);
    p.height = int(info.output_height);
    std::vector<JSAMPLE> row(std::size_t(p.width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(std::uint32_t(row[x * 3]) << 16 | std::uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return p;
}

// The reference decode of a GIF's first frame by the client's own decoder.
Picture DecodeGif(const peer::Bytes& bytes)
{
    const picturetest::SOutcome out = picturetest::Decode<CDecompressGif>(bytes);
    return FromRgb(out.frames.empty() ? out.rgb : out.frames.front().rgb);
}

// The pixels of a picture at the window's content origin that differ from
// the reference by more than the tolerance in a channel; -1 when the
// window is smaller than the picture.
int Differing(const Picture& reference, const Picture& window, int tolerance)
{
    if (window.width < reference.width || window.height < reference.height)
        return -1;
    int differ = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            const std::uint32_t a = reference.pixels[std::size_t(y) * reference.width + x];
            const std::uint32_t b = window.pixels[std::size_t(y) * window.width + x];
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
                    ++differ;
                    break;
                }
        }
    return differ;
}

// The movie libraries a process has mapped, by name, as its memory map
// lists them; a client opens them when its first movie opens.
std::set<std::string> MovieLibrariesMapped(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> found;
    std::string line;
    while (std::getline(maps, line))
        for (const char* name : {"libavformat.so", "libavcodec.so", "libavutil.so", "libswscale.so", "libswresample.so"})
            if (line.find(std::string("/") + name) != std::string::npos)
                found.insert(name);
    return found;
}

struct PreviewProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-previews-"};
    TempFolder remote{"mirolan-previews-remote-"};
    peer::TransferPeer files{remote.path};
    std::uint16_t port = 0;
    pid_t client = 0;
    std::unique_ptr<WindowCapture> capture;
    std::string folderWindow;

    void SetUp() override
    {
        const std::string why = run.Prepare({"xdotool", "xwininfo", "convert", "ffmpeg"}, GetParam());
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(run.StartDesktop(GetParam())) << "no Xvfb, or openbox did not start\n" << run.Log("openbox.log");
        capture = std::make_unique<WindowCapture>(run.DisplayName());
        ASSERT_TRUE(capture->IsOpen());
        // The demo's files, side by side in one folder.
        const char* source = std::getenv("MIROLAN_SOURCE_DIR");
        ASSERT_NE(nullptr, source);
        const fs::path demo = fs::path(source) / "tests" / "peer" / "demofiles";
        for (const char* file : {"Readme.txt", "Pictures/harbour.jpg", "Pictures/logo.gif", "Movies/countdown.mp4"})
            remote.Write("Previews/" + fs::path(file).filename().string(), ReadFile(demo / file));
        peer::LoginScript login;
        login.serverName = "Preview Peer";
        login.noAgreement = true;
        login.access = std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        peer::InstallLoginScript(files.Server(), login);
        port = files.Start();
    }
    void TearDown() override
    {
        capture.reset();
        run.Stop();
        files.Stop();
    }

    static peer::Bytes ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return peer::Bytes(std::istreambuf_iterator<char>(in), {});
    }
    peer::Bytes Served(const std::string& name) const { return remote.Read("Previews/" + name); }
    std::string Log() const { return run.Log("client.log"); }

    // Clicks the folder window's row until it shows selected, then Ctrl+E:
    // the preview's window. A click or key lost on a loaded machine is
    // given again; a second Ctrl+E on the same file only brings its window
    // forward.
    std::string Preview(int row, const std::string& name)
    {
        std::string window;
        const int rowY = kFirstRowY + row * kRowPitch;
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (window.empty() && std::chrono::steady_clock::now() < deadline) {
            int x = 0, y = 0;
            // On top, so that the click reaches it and not a preview over it.
            run.Tool({"xdotool", "windowraise", folderWindow});
            if (!run.Focus(folderWindow, 5000ms) || !run.Origin(folderWindow, x, y))
                continue;
            run.Tool({"xdotool", "mousemove", std::to_string(x + kNameX), std::to_string(y + rowY), "click", "1"});
            const bool selected = ProgramRun::WaitUntil([&] {
                const Picture folder = Grab(folderWindow);
                return folder.width > kBlankX && folder.height > rowY &&
                       folder.pixels[std::size_t(rowY) * folder.width + kBlankX] == kSelected;
            }, 3000ms);
            if (!selected)
                continue;
            run.Tool({"xdotool", "key", "ctrl+e"});
            window = run.WaitForWindow("View: " + name, 3000ms);
        }
        return window;
    }
    // Ctrl+W until the window is gone.
    bool Close(const std::string& window, const std::string& name)
    {
        return ProgramRun::WaitUntil([&] {
            if (run.Focus(window, 5000ms))
                run.Tool({"xdotool", "key", "ctrl+w"});
            return ProgramRun::WaitUntil([&] { return run.Gone(name); }, 2000ms);
        }, kLimit);
    }

    // The window's content as the X server shows it.
    Picture Grab(const std::string& window) const
    {
        Picture p;
        if (!capture->Grab(window, p.pixels, p.width, p.height))
            return {};
        return p;
    }
    // Grabs until the picture at the content's origin is the reference
    // within the tolerance; the last grab, kept as a PNG.
    Picture GrabUntilShown(const std::string& window, const Picture& reference, int tolerance,
                           const std::string& keep)
    {
        Picture shot;
        ProgramRun::WaitUntil([&] {
            shot = Grab(window);
            return Differing(reference, shot, tolerance) == 0;
        }, kLimit);
        Keep(shot, keep);
        return shot;
    }
    void Keep(const Picture& shot, const std::string& name) const
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        const fs::path png = fs::path(build) / ("preview-program-" + name + (GetParam() ? "-openbox" : "-bare") + ".png");
        pngpixels::Write(png.string(), shot.pixels, shot.width, shot.height);
    }
    // The whole screen as a PNG in the build folder: its path.
    std::string KeepScreen(const std::string& name) const
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        const fs::path png = fs::path(build) / ("preview-program-" + name + (GetParam() ? "-openbox" : "-bare") + ".png");
        run.Capture("root", png);
        return png.string();
    }

    // Control+S in the window, a name typed into the framework's save
    // dialog and Return: the saved file's bytes, once they are all there.
    // When they are not, the failure says what the downloads folder holds
    // and keeps the screen as the test left it.
    peer::Bytes SaveAs(const std::string& window, const std::string& name, std::size_t size)
    {
        peer::Bytes bytes = TypedSaveAs(window, name, size);
        if (bytes.size() < size) {
            std::string held;
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(run.prog / "Downloads", ignored))
                held += " \"" + entry.path().filename().string() + "\" (" +
                        std::to_string(entry.file_size(ignored)) + " bytes)";
            const std::string screen = KeepScreen("save-" + name);
            ADD_FAILURE() << "Save As \"" << name << "\": " << bytes.size() << " of " << size
                          << " bytes; the downloads folder holds" << (held.empty() ? " nothing" : held)
                          << "; the screen is kept in " << screen << "\n"
                          << Log();
        }
        return bytes;
    }
    peer::Bytes TypedSaveAs(const std::string& window, const std::string& name, std::size_t size)
    {
        const fs::path saved = run.prog / "Downloads" / name;
        std::string dialog;
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (dialog.empty() && std::chrono::steady_clock::now() < deadline) {
            if (run.Focus(window, 5000ms))
                run.Tool({"xdotool", "key", "ctrl+s"});
            dialog = run.WaitForWindow("Save As", 3000ms);
        }
        if (dialog.empty()) {
            ADD_FAILURE() << "no Save As dialog came";
            return {};
        }
        // The default name is selected: the typed one replaces it.
        while (!run.Gone("Save As") && std::chrono::steady_clock::now() < deadline) {
            if (!run.Focus(dialog, 5000ms))
                continue;
            run.Tool({"xdotool", "key", "ctrl+a"});
            run.Tool({"xdotool", "type", "--delay", "40", name});
            run.Tool({"xdotool", "key", "Return"});
            ProgramRun::WaitUntil([&] { return run.Gone("Save As"); }, 3000ms);
        }
        peer::Bytes bytes;
        ProgramRun::WaitUntil([&] { return (bytes = ReadFile(saved)).size() >= size; }, kLimit);
        return bytes;
    }

    // The index of the transfer connection the next preview opens.
    std::size_t NextTransfer() { return files.Transfers().Sessions().size(); }
};

INSTANTIATE_TEST_SUITE_P(Desktops, PreviewProgramTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

} // namespace

TEST_P(PreviewProgramTest, TextPicturesAndAMovieFromTheFileWindow)
{
    client = run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(port) + "/Files/Previews/"},
                              "client.log", run.DisplayName());
    ASSERT_GT(client, 0);
    folderWindow = run.WaitForWindow("Previews");
    ASSERT_FALSE(folderWindow.empty()) << Log();

    {
        SCOPED_TRACE("the text");
        const std::size_t transfer = NextTransfer();
        const std::string window = Preview(3, "Readme.txt");
        ASSERT_FALSE(window.empty()) << Log();
        ASSERT_TRUE(files.Transfers().WaitForDone(transfer, kLimit));
        // Drawn text: dark strokes on the white page. A window the program
        // has not painted yet shows what was there before it (the folder
        // window's rows, the black root), dark strokes too: the page's
        // left margin, white from top to bottom, tells them apart.
        Picture shot;
        const bool drawn = ProgramRun::WaitUntil([&] {
            shot = Grab(window);
            bool page = shot.width > 0;
            for (int y = 0; y < shot.height && page; ++y)
                page = shot.pixels[std::size_t(y) * shot.width] == 0xFFFFFF;
            return page && std::count_if(shot.pixels.begin(), shot.pixels.end(), [](std::uint32_t p) {
                               return (p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p >> 16) < 0x40;
                           }) > 200;
        }, kLimit);
        Keep(shot, "text");
        ASSERT_TRUE(drawn) << "no text drawn on a white page: see preview-program-text-*.png in the build folder\n"
                           << Log();
        EXPECT_EQ(Served("Readme.txt"), SaveAs(window, "saved-readme.txt", Served("Readme.txt").size()));
        // Asked again, the open preview comes forward over the folder window
        // (whole again in its capture); there is no second download.
        EXPECT_EQ(window, Preview(3, "Readme.txt"));
        Picture again;
        EXPECT_TRUE(ProgramRun::WaitUntil([&] { return (again = Grab(window)).pixels == shot.pixels; }, kLimit))
            << "see preview-program-text-again-*.png and " << KeepScreen("text-again-screen") << "\n"
            << Log();
        Keep(again, "text-again");
        EXPECT_EQ(1u, run.Windows("^View: Readme\\.txt$").size());
        EXPECT_EQ(transfer + 1, NextTransfer());
        EXPECT_TRUE(Close(window, "View: Readme.txt"));
    }
    // The pictures: the window fits the picture with room for the scroll
    // bars, and is at least 108 wide.
    const struct {
        int row;
        const char* name;
        Picture (*decode)(const peer::Bytes&);
        const char* keep;
    } pictures[] = {{1, "harbour.jpg", &DecodeJpeg, "jpeg"}, {2, "logo.gif", &DecodeGif, "gif"}};
    // In pieces, as from a far server: the window decodes and fits as they come.
    peer::TransferFaults paced;
    paced.pieceSize = 256;
    paced.pieceGap = 5ms;
    files.SetFaults(paced);
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.name);
        const peer::Bytes bytes = Served(c.name);
        const Picture reference = c.decode(bytes);
        ASSERT_GT(reference.width, 0);
        const std::size_t transfer = NextTransfer();
        const std::string window = Preview(c.row, c.name);
        ASSERT_FALSE(window.empty()) << Log();
        ASSERT_TRUE(files.Transfers().WaitForDone(transfer, kLimit));
        const Picture shot = GrabUntilShown(window, reference, 2, c.keep);
        EXPECT_EQ(0, Differing(reference, shot, 2)) << "see preview-program-" << c.keep << "-*.png in the build folder";
        EXPECT_EQ(std::max(reference.width + 15, 108), shot.width);
        EXPECT_EQ(reference.height + 15, shot.height);
        EXPECT_EQ(bytes, SaveAs(window, std::string("saved-") + c.name, bytes.size()));
        EXPECT_TRUE(Close(window, std::string("View: ") + c.name));
    }
    files.SetFaults({});
#ifdef MIROLAN_HAVE_MOVIE
    {
        SCOPED_TRACE("the movie");
        // Up to here, a folder listing and two pictures on: no movie library yet.
        EXPECT_EQ(std::set<std::string>{}, MovieLibrariesMapped(client));
        const peer::Bytes movie = Served("countdown.mp4");
        TempFolder tool("mirolan-previews-tool-");
        tool.Write("countdown.mp4", movie);
        // The peer holds back the file's last quarter until the frame is seen.
        peer::TransferFaults hold;
        hold.holdAfter = peer::FlatSize("countdown.mp4", movie.size()) - movie.size() / 4;
        files.SetFaults(hold);
        const std::size_t transfer = NextTransfer();
        const std::string window = Preview(0, "countdown.mp4");
        ASSERT_FALSE(window.empty()) << Log();
        files.SetFaults({});
        ASSERT_TRUE(files.Transfers().WaitForHolding(transfer, kLimit));
        // The window fits the movie at its natural size with the controller's
        // bar (16 rows) below it; the player's frames are the tool's own
        // decode at that size, not squeezed into the bar's rows.
        Picture shot;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            shot = Grab(window);
            return shot.width == kMovieWidth && shot.height == kMovieHeight + kControllerBar;
        }, kLimit)) << shot.width << " x " << shot.height;
        Picture first{kMovieWidth, kMovieHeight, {}};
        const std::vector<std::uint8_t> frame = movieclips::ToolFirstFrame(tool, "countdown.mp4", first.width,
                                                                           first.height);
        ASSERT_EQ(std::size_t(first.width) * std::size_t(first.height) * 4, frame.size());
        for (std::size_t i = 0; i + 3 < frame.size(); i += 4)
            first.pixels.push_back(std::uint32_t(frame[i + 2]) << 16 | std::uint32_t(frame[i + 1]) << 8 | frame[i]);
        shot = GrabUntilShown(window, first, 0, "movie");
        EXPECT_EQ(0, Differing(first, shot, 0)) << "see preview-program-movie-*.png in the build folder";
        EXPECT_EQ(5u, MovieLibrariesMapped(client).size()) << "opened with the first movie";
        ASSERT_EQ(kMovieHeight + kControllerBar, shot.height);
        int barTop = 0;
        for (int x = 0; x < shot.width; ++x)
            barTop += shot.pixels[std::size_t(kMovieHeight) * shot.width + x] == kBarShadow;
        EXPECT_EQ(shot.width, barTop) << "the bar starts right below the picture";
        const auto held = files.Transfers().Sessions()[transfer];
        EXPECT_TRUE(held.holding && !held.done) << "the first frame came before the last byte was sent";
        // Released, the rest arrives; the data handler hangs up once it is on disk.
        files.Transfers().ReleaseHeld();
        ASSERT_TRUE(files.Transfers().WaitForDone(transfer, kLimit));
        EXPECT_EQ(peer::FlatSize("countdown.mp4", movie.size()), files.Transfers().Sessions()[transfer].payloadSent);
        EXPECT_EQ(movie, SaveAs(window, "saved-countdown.mp4", movie.size()));
    }
#endif

    EXPECT_EQ(0, ProgramRun::EndProgram(client)) << Log();
}
