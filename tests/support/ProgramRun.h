// The built program started as a user starts it, for the tests that run it
// as a process: a copy of its folder in a fresh temporary one (so its "Data"
// holds only the data file), its own home, desktop data, configuration and
// runtime folder; on demand a private Xvfb and openbox on it, and its windows
// as the X tools see them. Every process it started ends with it, the
// program first, then openbox, then the server.
#pragma once

#include "tests/support/SpawnProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class ProgramRun {
public:
    using Path = std::filesystem::path;

    explicit ProgramRun(const std::string& prefix = "mirolan-program-",
                        std::vector<std::string> screens = {"1024x768x24"})
        : temp(prefix), x(std::move(screens))
    {
    }
    ~ProgramRun() { Stop(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The program and its data file copied, the folders made: empty, or why
    // the test cannot run.
    std::string Prepare()
    {
        namespace fs = std::filesystem;
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || !fs::exists(Path(build) / "bin" / "mirolan"))
            return "the program is not built";
        if (temp.path.empty())
            return "no temporary folder";
        top = temp.path;
        prog = top / "prog";
        binary = prog / "mirolan";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        fs::permissions(top / "run", fs::perms::owner_all);
        fs::copy_file(Path(build) / "bin" / "mirolan", binary);
        // Only the data file: what a run of the built program left beside it
        // (preferences, cookies) must not leak into this one.
        const Path data = Path(build) / "bin" / "Data" / "mlc19.dat";
        if (fs::exists(data))
            fs::copy_file(data, prog / "Data" / "mlc19.dat");
        return {};
    }

    // The same, and the tools the test drives it with on the PATH.
    std::string Prepare(const std::vector<std::string>& tools)
    {
        for (const std::string& tool : tools)
            if (!Installed(tool))
                return tool + " is not installed";
        return Prepare();
    }

    // The same for a desktop test, with openbox among the tools when it is
    // to run; then StartDesktop.
    std::string Prepare(std::vector<std::string> tools, bool openbox)
    {
        if (openbox)
            tools.push_back("openbox");
        return Prepare(tools);
    }
    // The private display, under openbox when asked.
    bool StartDesktop(bool openbox) { return StartDisplay() && (!openbox || StartOpenbox()); }

    // A display number another server took in the same moment answers no
    // one: a server of our own that answers, tried a few times.
    bool StartDisplay()
    {
        for (int tries = 0; tries < 5; ++tries) {
            x.Stop();
            if (!x.Start())
                return false;
            if (!Installed("xdotool") || Tool({"xdotool", "getdisplaygeometry"}) == 0)
                return true;
        }
        return false;
    }
    const std::string& DisplayName() const { return x.Name(); }

    // openbox on the private display, up once it names itself on the root.
    bool StartOpenbox(std::chrono::milliseconds limit = std::chrono::milliseconds(30000))
    {
        auto start = [&] {
            windowManager = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + x.Name(), "HOME=" + top.string()},
                                  top / "openbox.log", false);
            return windowManager != 0;
        };
        if (!start())
            return false;
        return WaitUntil([&] {
            std::string out;
            if (Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &out) == 0 &&
                out.find("window id") != std::string::npos)
                return true;
            // One that gave up on a loaded machine is started again.
            int status = 0;
            if (::waitpid(windowManager, &status, WNOHANG) == windowManager)
                start();
            return false;
        }, limit);
    }

    // The program with its own home, desktop data, configuration and
    // runtime folder (none for an empty name, as outside a desktop session):
    // on the display named, or off screen for none. Its output and errors go
    // to logName in the top folder.
    pid_t StartProgram(const std::vector<std::string>& args, const std::string& logName, const std::string& display,
                       const std::string& runtime = "run", const std::vector<std::string>& moreEnv = {})
    {
        std::vector<std::string> argv = {binary.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"HOME=" + (top / "home").string(),
                                        "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                                        "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                                        display.empty() ? "MIROLAN_DISPLAY=offscreen" : "DISPLAY=" + display};
        if (!runtime.empty())
            env.push_back("XDG_RUNTIME_DIR=" + (top / runtime).string());
        env.insert(env.end(), moreEnv.begin(), moreEnv.end());
        return Spawn(argv, env, top / logName);
    }

    // A process with the environment given plus PATH and the sanitizers'
    // options; stdout and stderr to the log. Tracked ones end in Stop.
    pid_t Spawn(const std::vector<std::string>& args, std::vector<std::string> env, const Path& log, bool track = true)
    {
        KeepFromEnvironment(env, {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="});
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string path = log.string();
        posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const pid_t pid = SpawnProcess(args, std::move(env), &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (pid != 0 && track)
            children.push_back(pid);
        return pid;
    }

    // A tool against the private display: its status (-1 when it cannot be
    // started), its output in *out; its errors are dropped.
    int Tool(const std::vector<std::string>& args, std::string* out = nullptr) const
    {
        std::vector<std::string> env = {"DISPLAY=" + x.Name()};
        KeepFromEnvironment(env, {"PATH=", "HOME="});
        int fds[2];
        if (::pipe(fds) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const pid_t pid = SpawnProcess(args, std::move(env), &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string text;
        char buffer[4096];
        ssize_t n;
        while (pid != 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, std::size_t(n));
        ::close(fds[0]);
        if (out)
            *out = text;
        if (pid == 0)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether a program of that name is on the PATH.
    static bool Installed(const std::string& program)
    {
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "");
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (::access((dir + "/" + program).c_str(), X_OK) == 0)
                return true;
        return false;
    }

    // The visible windows whose name matches the pattern, as xdotool ids.
    std::vector<std::string> Windows(const std::string& pattern) const
    {
        // A window that goes during the search fails it, the others it found stand.
        std::string out;
        Tool({"xdotool", "search", "--onlyvisible", "--name", pattern}, &out);
        std::vector<std::string> ids;
        std::istringstream lines(out);
        for (std::string id; std::getline(lines, id);)
            if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
                ids.push_back(id);
        return ids;
    }
    // The first visible window of exactly that name, or empty.
    std::string Window(const std::string& name) const
    {
        const auto ids = Windows("^" + name + "$");
        return ids.empty() ? std::string() : ids.front();
    }

    // The first visible window of that name once it is there, or empty
    // after the limit.
    std::string WaitForWindow(const std::string& name,
                              std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) const
    {
        std::string id;
        WaitUntil([&] { return !(id = Window(name)).empty(); }, limit);
        return id;
    }
    bool Gone(const std::string& name) const { return Window(name).empty(); }

    // The window's content size.
    bool Size(const std::string& window, int& width, int& height) const
    {
        std::string out;
        if (Tool({"xdotool", "getwindowgeometry", "--shell", window}, &out) != 0)
            return false;
        auto value = [&](const std::string& key) {
            const auto at = out.find(key + "=");
            return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size() + 1);
        };
        width = value("WIDTH");
        height = value("HEIGHT");
        return width >= 0 && height >= 0;
    }

    // The window as the X server shows it, kept as a PNG.
    bool Capture(const std::string& window, const Path& png) const
    {
        return Tool({"import", "-window", window, png.string()}) == 0;
    }
    // The colour of one pixel of a capture, as "RRGGBB".
    std::string PixelOf(const Path& shot, int px, int py) const
    {
        std::string out;
        Tool({"convert", shot.string(), "-format",
              "%[hex:p{" + std::to_string(px) + "," + std::to_string(py) + "}]", "info:"},
             &out);
        return out.substr(0, 6);
    }

    // How many pixels of the window differ from the reference picture by
    // more than fuzz percent, the capture left at shot (-1: no comparison).
    // mask: ImageMagick -draw primitives painted black on the capture first,
    // for a part that changes from run to run (masked in the reference too).
    long Difference(const std::string& window, const Path& reference, const Path& shot, int fuzz = 0,
                    const std::string& mask = "") const
    {
        if (!Capture(window, shot))
            return -1;
        std::string line;
        if (!mask.empty())
            line = "convert '" + shot.string() + "' -fill black -draw '" + mask + "' '" + shot.string() + "' && ";
        // compare writes the count to stderr
        line += "compare -metric AE -fuzz " + std::to_string(fuzz) + "% '" + shot.string() + "' '" +
                reference.string() + "' null: 2>&1";
        std::string out;
        Tool({"sh", "-c", line}, &out);
        if (out.empty() || !std::isdigit(static_cast<unsigned char>(out[0])))
            return -1;
        return long(std::atof(out.c_str()));
    }
    // Whether the window comes to look like the reference within 10 s (under
    // 100 pixels more than 8% apart); the last count in difference. When it
    // does not, its capture is left in the temporary folder as actualName.
    bool LooksLike(const std::string& window, const Path& reference, const std::string& actualName, long& difference,
                   const std::string& mask = "") const
    {
        const Path shot = top / "shot.png";
        const bool same = WaitUntil([&] {
            return (difference = Difference(window, reference, shot, 8, mask)) >= 0 && difference < 100;
        }, std::chrono::milliseconds(10000));
        if (!same && std::filesystem::exists(shot))
            std::filesystem::copy_file(shot, std::filesystem::temp_directory_path() / actualName,
                                       std::filesystem::copy_options::overwrite_existing);
        return same;
    }
    // The window's picture kept as name-bare.png or name-openbox.png in the
    // folder MIROLAN_KEEP_SHOTS names, when it names one.
    void Keep(const std::string& window, const std::string& name) const
    {
        if (const char* keep = std::getenv("MIROLAN_KEEP_SHOTS"))
            Capture(window, Path(keep) / (name + (windowManager != 0 ? "-openbox" : "-bare") + ".png"));
    }
    // A click (or repeat of them) of the first button at the screen point.
    void Click(int atX, int atY, int repeat = 1) const
    {
        Tool({"xdotool", "mousemove", std::to_string(atX), std::to_string(atY), "click", "--repeat",
              std::to_string(repeat), "--delay", "60", "1"});
    }

    // The window's content origin on the screen, framed or not.
    bool Origin(const std::string& window, int& originX, int& originY) const
    {
        std::string out;
        if (Tool({"xwininfo", "-id", window}, &out) != 0)
            return false;
        std::istringstream in(out);
        std::string line;
        bool gotX = false, gotY = false;
        while (std::getline(in, line)) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            if (line.find("Absolute upper-left X") != std::string::npos)
                originX = std::stoi(line.substr(colon + 1)), gotX = true;
            if (line.find("Absolute upper-left Y") != std::string::npos)
                originY = std::stoi(line.substr(colon + 1)), gotY = true;
        }
        return gotX && gotY;
    }

    // Turns to the window until it holds the focus: activated through
    // openbox when it runs, focused directly on a bare server.
    bool Focus(const std::string& window, std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) const
    {
        const bool managed = windowManager != 0;
        return WaitUntil([&] {
            Tool({"xdotool", managed ? "windowactivate" : "windowfocus", window});
            std::string out;
            Tool({"xdotool", managed ? "getactivewindow" : "getwindowfocus"}, &out);
            return out.substr(0, out.find('\n')) == window;
        }, limit);
    }

    // Clicks into the entry field at the bottom of a chat window and turns
    // to the window until it holds the focus: the field then takes the keys.
    bool FocusChatEntry(const std::string& chat) const
    {
        int width = 0, height = 0;
        if (!Size(chat, width, height))
            return false;
        Tool({"xdotool", "mousemove", "--window", chat, std::to_string(width / 2), std::to_string(height - 25),
              "click", "1"});
        return Focus(chat);
    }

    // A shell command line against the private display: its status, its
    // output and errors in *out.
    int Shell(const std::string& command, std::string* out = nullptr) const
    {
        const std::string line = "DISPLAY=" + x.Name() + " " + command + " 2>&1";
        FILE* pipe = ::popen(line.c_str(), "r");
        if (!pipe)
            return -1;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        const int status = ::pclose(pipe);
        if (out)
            *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // SIGTERM, as the desktop ends a program, then its exit status as WaitExit gives it.
    static int EndProgram(pid_t pid, std::chrono::milliseconds limit = std::chrono::milliseconds(30000))
    {
        ::kill(pid, SIGTERM);
        return WaitExit(pid, limit);
    }

    // The exit status (128 + the signal), or -1 when it has not ended within the limit.
    static int WaitExit(pid_t pid, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Waits, bounded, until the condition holds.
    static bool WaitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // A file of the top folder (a log), whole.
    std::string Log(const std::string& name) const
    {
        std::ifstream in(top / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void Stop()
    {
        for (pid_t pid : children)
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        children.clear();
        if (windowManager > 0) {
            ::kill(windowManager, SIGTERM);
            ::waitpid(windowManager, nullptr, 0);
            windowManager = 0;
        }
        x.Stop();
    }

    TempFolder temp;
    Path top, prog, binary;
    XvfbServer x;
    pid_t windowManager = 0;
    std::vector<pid_t> children;
};
