// A private X server: Xvfb on a display number it chooses itself
// (-displayfd), so parallel runs never collide. Tests and the display
// benchmark use it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class XvfbServer {
public:
    // launcher: a command the server runs under (its arguments, ending
    // with "--"), such as a namespace of its own.
    explicit XvfbServer(std::vector<std::string> screens = {"1280x1024x24"}, std::vector<std::string> launcher = {})
        : mScreens(std::move(screens)), mLauncher(std::move(launcher))
    {
    }
    ~XvfbServer() { Stop(); }
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server starts over whenever its last client
        // leaves, and a client connecting in that moment is refused; a test's
        // check that the server answers is such a last client.
        // -r: no auto-repeat. A key held past the repeat delay would come
        // twice, and on a loaded machine a sender (or the server itself) may
        // stall that long between a press and its release.
        std::vector<std::string> args = mLauncher;
        for (const char* a : {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-r"})
            args.push_back(a);
        for (std::size_t i = 0; i < mScreens.size(); ++i) {
            args.push_back("-screen");
            args.push_back(std::to_string(i));
            args.push_back(mScreens[i]);
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Not the test's output either: a test that dies must not leave its
        // reader waiting on the server.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            mPid = 0;
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty())
            return false;
        mName = ":" + number;
        return true;
    }
    void Stop()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
            mPid = 0;
        }
    }
    const std::string& Name() const { return mName; }
    pid_t Pid() const { return mPid; }

private:
    std::vector<std::string> mScreens;
    std::vector<std::string> mLauncher;
    pid_t mPid = 0;
    std::string mName;
};
