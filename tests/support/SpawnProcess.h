// A process started from argument and environment strings, for the tests
// and benchmarks that run the program or a tool beside it.
#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern char** environ;

// The process id, or 0 when it could not be started. A name without a
// slash is looked up on the PATH of the caller.
inline pid_t SpawnProcess(std::vector<std::string> args, std::vector<std::string> env,
                          const posix_spawn_file_actions_t* actions = nullptr)
{
    if (args.empty())
        return 0;
    std::vector<char*> a, e;
    for (auto& s : args)
        a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : env)
        e.push_back(s.data());
    e.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, a[0], actions, nullptr, a.data(), e.data()) == 0 ? pid : 0;
}

// The caller's variables that start with one of the prefixes, added to env.
inline void KeepFromEnvironment(std::vector<std::string>& env, const std::vector<std::string>& prefixes)
{
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const std::string& keep : prefixes)
            if (v.rfind(keep, 0) == 0)
                env.push_back(v);
    }
}
