// The built program started as a user starts it, for the tests that run it
// as a process: a copy of its folder in a fresh temporary one (so its "Data"
// holds only the data file), its own home, desktop data, configuration and
// runtime folder; on demand a private Xvfb and openbox on it. Every process
// it started ends with it, the program first, then openbox, then the server.
#pragma once

#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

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
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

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

    bool StartDisplay() { return x.Start(); }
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
    // runtime folder: on the display named, or off screen for none. Its
    // output and errors go to logName in the top folder.
    pid_t StartProgram(const std::vector<std::string>& args, const std::string& logName, const std::string& display,
                       const std::string& runtime = "run", const std::vector<std::string>& moreEnv = {})
    {
        std::vector<std::string> argv = {binary.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"HOME=" + (top / "home").string(),
                                        "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                                        "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                                        "XDG_RUNTIME_DIR=" + (top / runtime).string(),
                                        display.empty() ? "MIROLAN_DISPLAY=offscreen" : "DISPLAY=" + display};
        env.insert(env.end(), moreEnv.begin(), moreEnv.end());
        return Spawn(argv, env, top / logName);
    }

    // A process with the environment given plus PATH and the sanitizers'
    // options; stdout and stderr to the log. Tracked ones end in Stop.
    pid_t Spawn(const std::vector<std::string>& args, std::vector<std::string> env, const Path& log, bool track = true)
    {
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
                if (v.rfind(keep, 0) == 0)
                    env.push_back(v);
        }
        std::vector<std::string> argv = args;
        std::vector<char*> a, e;
        for (auto& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string path = log.string();
        posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return 0;
        if (track)
            children.push_back(pid);
        return pid;
    }

    // A tool against the private display: its status (-1 when it cannot be
    // started), its output in *out; its errors are dropped.
    int Tool(const std::vector<std::string>& args, std::string* out = nullptr) const
    {
        std::vector<std::string> env = {"DISPLAY=" + x.Name()};
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("PATH=", 0) == 0 || v.rfind("HOME=", 0) == 0)
                env.push_back(v);
        }
        int fds[2];
        if (::pipe(fds) != 0)
            return -1;
        std::vector<std::string> argv = args;
        std::vector<char*> a, e;
        for (auto& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string text;
        char buffer[4096];
        ssize_t n;
        while (rc == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, std::size_t(n));
        ::close(fds[0]);
        if (out)
            *out = text;
        if (rc != 0)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
