// openbox on a benchmark's private X server, for the figures that must hold
// under a real window manager: started, and waited for until it names
// itself on the root window; ended with the benchmark.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

class Openbox {
public:
    // False when openbox is missing or did not come up within 30 s.
    bool Start(const std::string& display)
    {
        std::string d = "DISPLAY=" + display;
        std::vector<char*> env = {d.data()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("PATH=", 0) == 0 || std::string(*e).rfind("HOME=", 0) == 0)
                env.push_back(*e);
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&mPid, "openbox", &quiet, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (rc != 0) {
            mPid = 0;
            return false;
        }
        const std::string probe = "DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            FILE* p = ::popen(probe.c_str(), "r");
            char line[256] = {};
            const bool named = p && std::fgets(line, sizeof line, p) && std::string(line).find("window id") != std::string::npos;
            if (p)
                ::pclose(p);
            if (named) {
                // Named is not yet managing: a moment for its first pass.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    ~Openbox()
    {
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
        }
    }

private:
    pid_t mPid = 0;
};

} // namespace bench
