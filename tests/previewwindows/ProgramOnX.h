// The built program on a private X server (bare, or under openbox) with a
// program folder, home and runtime folder of its own, and the X tools that
// drive and capture it. Waits poll the X server, bounded by kLimit.
#pragma once

#include "tests/support/TempFolder.h"
#include "tests/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs the built program as a child process against a private display and looks at it from outside
// through xdotool, xprop and ImageMagick. Start prepares the display and the folders that
// StartProgram later puts in the child's environment, so it has to succeed first. Child processes
// go through Spawn, which sends their output to log files under top, while the X tools go through
// Sh, which runs a shell command and waits for it. The waiting methods ask again at short
// intervals until an answer comes or kLimit has passed. What is still running at the end is ended
// by the destructor.
extern char** environ;

struct ProgramOnX {
    static constexpr std::chrono::milliseconds kLimit{30000};
    // Declared first and so destroyed last, after the destructor's body has ended the processes
    // that write their logs below it.
    TempFolder temp{"mirolan-program-"};
    std::filesystem::path top, prog, binary;
    XvfbServer x{{"1024x768x24"}};
    pid_t windowManager = 0;
    // Pids stay here even after Stop has reaped them; the destructor tells the two cases apart.
    std::vector<pid_t> children;

    // Empty when ready, else why the test cannot run.
    std::string Start(bool openbox)
    {
        namespace fs = std::filesystem;
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build || !fs::exists(fs::path(build) / "bin" / "mirolan"))
            return "the program is not built";
        // The display comes up before the tool checks because Sh puts its name in front of the
        // command.
        if (!x.Start())
            return "no Xvfb";
        if (Sh("xdotool version") != 0 || Sh("command -v import") != 0 || Sh("command -v convert") != 0)
            return "no xdotool or ImageMagick";
        top = temp.path;
        prog = top / "prog";
        fs::create_directories(prog / "Data");
        fs::create_directories(top / "home");
        fs::create_directories(top / "run");
        // Replaces the permissions with 0700: a runtime folder is expected to be open to its owner
        // alone.
        fs::permissions(top / "run", fs::perms::owner_all);
        binary = prog / "mirolan";
        fs::copy_file(fs::path(build) / "bin" / "mirolan", binary);
        const fs::path data = fs::path(build) / "bin" / "Data" / "mlc19.dat";
        if (fs::exists(data))
            fs::copy_file(data, prog / "Data" / "mlc19.dat");
        // Last, since openbox needs the display and takes its home and its log from top.
        if (openbox && !StartOpenbox())
            return "openbox did not start";
        return "";
    }
    ~ProgramOnX()
    {
        // With WNOHANG, waitpid gives 0 only for a child that still runs. One that Stop has reaped
        // gives -1 and is not signalled again. The window manager follows the programs, and the
        // server goes last because the others are its clients.
        for (pid_t pid : children)
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        if (windowManager > 0) {
            ::kill(windowManager, SIGTERM);
            ::waitpid(windowManager, nullptr, 0);
        }
        x.Stop();
    }
    // The program with its own folders on the display; arguments after it.
    pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& logName)
    {
        std::vector<std::string> args = {binary.string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return Spawn(args,
                     {"DISPLAY=" + x.Name(), "HOME=" + (top / "home").string(),
                      "XDG_DATA_HOME=" + (top / "home" / "data").string(),
                      "XDG_CONFIG_HOME=" + (top / "home" / "config").string(),
                      "XDG_RUNTIME_DIR=" + (top / "run").string()},
                     top / logName);
    }
    // SIGTERM, then the exit status (-1: it did not end in time).
    int Stop(pid_t pid)
    {
        ::kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        for (;;) {
            int status = 0;
            // A death by signal becomes 128 plus its number, as in a shell: a program that SIGTERM
            // (15) kills outright gives 143, so a test that expects 0 also proves that the program
            // handled the signal and exited by itself.
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // The process is left running here; its pid is still in children, so the destructor
            // kills it.
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    int Sh(const std::string& command, std::string* out = nullptr) const
    {
        // The output holds stderr as well, so a tool's complaint ends up in the text a caller
        // searches. The result is the exit status, or -1 when the pipe cannot be opened or the
        // shell did not exit normally.
        const std::string line = "DISPLAY=" + x.Name() + " " + command + " 2>&1";
        FILE* pipe = ::popen(line.c_str(), "r");
        if (!pipe)
            return -1;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            text += buffer;
        const int status = ::pclose(pipe);
        if (out)
            *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t Spawn(const std::vector<std::string>& args, std::vector<std::string> env, const std::filesystem::path& log)
    {
        // The strings are copied because the spawn call takes pointers to writable characters.
        std::vector<std::string> argv = args;
        // The child gets the caller's variables plus these few, not the whole environment of the
        // test, so the user's own display or home cannot leak in.
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
                if (v.rfind(keep, 0) == 0)
                    env.push_back(v);
        }
        // Pointers are taken once both string lists are complete: a later push_back could move the
        // strings and leave the pointers dangling. Both arrays end in a null pointer, as the call
        // requires.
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
        // The order matters: descriptor 1 is opened on the log first, then 2 is made a copy of it,
        // so both streams share one file position and do not overwrite each other.
        posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(0, rc) << args[0];
        if (rc == 0)
            children.push_back(pid);
        return rc == 0 ? pid : 0;
    }
    bool StartOpenbox()
    {
        windowManager = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + x.Name(), "HOME=" + top.string()},
                              top / "openbox.log");
        children.pop_back(); // ended after the program
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        // A running window manager announces itself in this root property. The text is checked
        // too, because xprop can exit with 0 while reporting that the property is not there.
        while (std::chrono::steady_clock::now() < deadline) {
            std::string out;
            if (Sh("xprop -root _NET_SUPPORTING_WM_CHECK", &out) == 0 && out.find("window id") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string Log(const std::string& name) const
    {
        // A log that does not exist reads as an empty string.
        std::ifstream in(top / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string WaitForWindow(const std::string& name) const
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        // Searches at least once. The name is placed inside an anchored regular expression, so a
        // longer title containing it does not match; of several windows, the id on the first line
        // is returned.
        do {
            std::string out;
            if (Sh("xdotool search --onlyvisible --name '^" + name + "$'", &out) == 0 && !out.empty())
                return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }
    bool Gone(const std::string& name) const
    {
        // A hidden window counts as gone, and so does a search that fails for another reason.
        std::string out;
        return Sh("xdotool search --onlyvisible --name '^" + name + "$'", &out) != 0 || out.empty();
    }
    std::pair<int, int> SizeOf(const std::string& window) const
    {
        std::string out;
        Sh("xdotool getwindowgeometry --shell " + window, &out);
        // Reads KEY=number lines: for "WIDTH=454" it skips the five letters and the equals sign,
        // and atoi stops at the line's end. A missing key gives 0, so a failed query yields {0,
        // 0}.
        auto value = [&](const std::string& key) {
            const auto at = out.find(key + "=");
            return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + key.size() + 1);
        };
        return {value("WIDTH"), value("HEIGHT")};
    }
    // The colour of one pixel of a capture, as "RRGGBB".
    std::string PixelOf(const std::filesystem::path& shot, int px, int py) const
    {
        std::string out;
        Sh("convert '" + shot.string() + "' -format '%[hex:p{" + std::to_string(px) + "," + std::to_string(py) +
                "}]' info:",
            &out);
        // Cuts off what follows the six colour digits, such as an alpha pair: "F0D080FF" gives
        // "F0D080".
        return out.substr(0, 6);
    }
};
