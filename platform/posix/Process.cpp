// Process start without a shell: posix_spawnp takes the program and its arguments apart, so no
// text of the caller is ever read by a shell. The child is reaped by a detached thread, so a
// program that is not waited for leaves no zombie behind.
#include "../SystemInfo.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

BOOL StartDetachedProcess(const std::vector<std::string>& argv, const std::string& workingDirectory, DWORD* error)
{
    if (error)
        *error = ERROR_SUCCESS;
    if (argv.empty() || argv.front().empty()) {
        if (error)
            *error = DWORD(EINVAL);
        return 0;
    }
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error)
            *error = DWORD(rc);
        return 0;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 1;
}

} // namespace platform
