/*
 * Starts child processes and collects their exit status. Open is a Run of xdg-open without
 * waiting; Run passes its arguments to Spawn, then WaitFor reaps the child, either on the caller's
 * thread or on a detached one. HasProgram starts nothing and searches PATH by itself.
 */
#include "platform/shell.h"
#include "platform/threads.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::shell {

namespace {

Error Spawn(const std::vector<std::string>& argv, pid_t& outPid)
{
    if (argv.empty() || argv[0].empty())
        return EINVAL;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // the child gets no terminal input of ours
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // nor our ignored file-size signal
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, unlike a handled one, so it has to be reset by
    // name.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // posix_spawnp returns the error number itself and does not report through errno.
    int e = posix_spawnp(&outPid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return e;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; giving up would leave the child a
    // zombie.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

Error Open(const std::string& target)
{
    if (target.empty() || target[0] == '-')
        return EINVAL;
    return Run({"xdg-open", target}, false, nullptr);
}

Error Run(const std::vector<std::string>& argv, bool wait, int* outStatus)
{
    if (outStatus)
        *outStatus = -1;
    pid_t pid;
    if (Error e = Spawn(argv, pid))
        return e;
    if (wait) {
        int status = WaitFor(pid);
        if (outStatus)
            *outStatus = status;
    } else {
        // Without a wait for the child it would stay a zombie after its exit.
        threads::Start([pid] { WaitFor(pid); }).detach();
    }
    return 0;
}

bool HasProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t pos = 0;
    // For "/usr/bin:/bin" (13 characters) pos goes 0, 9, 14, and 14 ends the loop.
    while (pos <= dirs.size()) {
        std::size_t colon = dirs.find(':', pos);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string dir = dirs.substr(pos, colon - pos);
        pos = colon + 1;
        // An empty entry, which means the current directory in PATH, is not searched.
        if (dir.empty())
            continue;
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace platform::shell
