// SPDX-License-Identifier: GPL-3.0-or-later
// Runs several programs in turn on the X display in $DISPLAY, each with the first-frame shim
// preloaded, and measures for each run the wall-clock time from just before the spawn to the
// first frame of its window on the server, and the resident memory some time after that frame.
// Rounds interleave the programs, each round in a rotated order, so that a change of load on the
// machine falls on all of them alike; the medians are read against the first program given.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs one program at a time through measure, warm-up rounds first. measure gives the child a pipe
// on descriptor 3, waits for the eight-byte time stamp that arrives there, lets the program
// settle, reads its memory and stops it. Counted runs append one value to each vector of Program,
// and median reduces these to the printed figures. A failed run ends the whole benchmark, so the
// medians compare equal numbers of values.
struct Program {
    std::string name;
    std::string path;
    std::vector<double> frameMs;
    std::vector<double> rssMiB;
};

struct Options {
    int runs = 10;
    int warmupRounds = 1;
    double settleSeconds = 1.5;
    double frameTimeoutSeconds = 30;
    std::string shim;
};

std::int64_t nowNs()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Works out what is left after each sleep, because a signal can cut nanosleep short; a time
// already past returns at once.
void sleepUntil(std::int64_t ns)
{
    while (true) {
        const std::int64_t left = ns - nowNs();
        if (left <= 0)
            return;
        const timespec wait{time_t(left / 1000000000), long(left % 1000000000)};
        nanosleep(&wait, nullptr);
    }
}

// The VmRSS line counts in kB, so 51200 becomes 50 MiB. A process that is gone, or has exited but
// is not yet reaped, has no such line and gives 0.
double rssMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// Checks every 10 ms for up to five seconds before it kills. Either way waitpid reaps the child,
// so it is gone before the next run starts.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    const std::int64_t deadline = nowNs() + 5000000000LL;
    int status;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (nowNs() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        sleepUntil(nowNs() + 10000000);
    }
}

// One run: true with the figures added to the program's, false if it showed no frame in time.
bool measure(Program &program, const Options &options, bool count)
{
    // Both ends close on exec; the child keeps only the copy made on descriptor 3 below, the
    // number named in FIRST_FRAME_FD.
    int frame[2];
    if (pipe2(frame, O_CLOEXEC) != 0) {
        std::perror("pipe");
        return false;
    }
    // A desktop's runtime folder is in memory (/run/user/UID), where syncing a lock file is free.
    const std::filesystem::path memory = "/dev/shm";
    std::string runtimeTemplate =
        ((std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path()) /
         "bench-runtime-XXXXXX")
            .string();
    const char *runtimeDir = mkdtemp(runtimeTemplate.data());
    if (!runtimeDir) {
        std::perror("mkdtemp");
        return false;
    }
    // A small, fixed environment, so that all programs start alike whatever the caller has set.
    std::vector<std::string> env;
    for (const char *name : {"DISPLAY", "HOME", "PATH", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
        if (const char *value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    // Fresh for each run, so that no socket or lock file of an earlier one is found there.
    env.push_back(std::string("XDG_RUNTIME_DIR=") + runtimeDir);
    env.push_back("LANG=C.UTF-8");
    env.push_back("LD_PRELOAD=" + options.shim);
    env.push_back("FIRST_FRAME_FD=3");
    // These pointers lead into the strings of env, which must not change from here until the
    // spawn.
    std::vector<char *> envp;
    for (auto &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char *argv[] = {program.path.data(), nullptr};

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // The actions run in the order added, so descriptor 1 must already be open here.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_adddup2(&files, frame[1], 3);
    pid_t pid = 0;
    // Taken before the spawn, so that process creation and library loading count. The stamp from
    // the pipe must use the same monotonic clock for the difference to hold.
    const std::int64_t start = nowNs();
    const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    // With the parent's copy closed, a program that exits without a frame ends the pipe: poll
    // wakes, read gives 0 bytes, and the run fails without waiting for the timeout.
    close(frame[1]);
    bool shown = false;
    if (error != 0) {
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(error));
    } else {
        pollfd wait{frame[0], POLLIN, 0};
        std::int64_t frameNs = 0;
        shown = poll(&wait, 1, int(options.frameTimeoutSeconds * 1000)) == 1 &&
                read(frame[0], &frameNs, sizeof frameNs) == sizeof frameNs;
        if (shown) {
            // Counted from the frame, not from now, so that memory is read at about the same age
            // in each run.
            sleepUntil(frameNs + std::int64_t(options.settleSeconds * 1e9));
            if (count) {
                program.frameMs.push_back((frameNs - start) / 1e6);
                program.rssMiB.push_back(rssMiB(pid));
                std::printf("%-12s frame %8.1f ms   RSS %7.2f MiB\n", program.name.c_str(),
                            program.frameMs.back(), program.rssMiB.back());
            }
        } else {
            std::fprintf(stderr, "%s showed no frame within %.0f s\n", program.name.c_str(),
                         options.frameTimeoutSeconds);
        }
        stop(pid);
    }
    close(frame[0]);
    std::filesystem::remove_all(runtimeDir);
    return shown;
}

// Sorts its own copy. For 10, 12, 15 and 30 it gives (12 + 15) / 2 = 13.5. The list must not be
// empty, which main ensures by asking for at least one counted run.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage()
{
    std::fprintf(stderr, "usage: first_frame [--runs N] [--warmup N] [--settle SECONDS] SHIM "
                         "NAME=PROGRAM...\n  the first program is the one the others are "
                         "read against\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--warmup" || arg == "--settle") && i + 1 < argc) {
            const double value = std::atof(argv[++i]);
            if (arg == "--runs")
                options.runs = int(value);
            else if (arg == "--warmup")
                options.warmupRounds = int(value);
            else
                options.settleSeconds = value;
        } else if (options.shim.empty()) {
            // Made absolute so that the loader takes it as a path; a bare file name in LD_PRELOAD
            // would be looked up in the library folders.
            options.shim = std::filesystem::absolute(arg).string();
        } else if (const auto equals = arg.find('='); equals != std::string::npos) {
            programs.push_back({arg.substr(0, equals), arg.substr(equals + 1), {}, {}});
        } else {
            return usage();
        }
    }
    if (programs.size() < 2 || options.runs < 1)
        return usage();

    for (int round = 0; round < options.warmupRounds + options.runs; ++round) {
        const bool count = round >= options.warmupRounds;
        // With three programs the rounds run 0 1 2, then 1 2 0, then 2 0 1.
        for (size_t i = 0; i < programs.size(); ++i)
            if (!measure(programs[(i + round) % programs.size()], options, count))
                return 1;
    }

    const Program &reference = programs.front();
    const double referenceFrame = median(reference.frameMs);
    const double referenceRss = median(reference.rssMiB);
    std::printf("\nmedians of %d interleaved runs, RSS %.1f s after the first frame:\n",
                options.runs, options.settleSeconds);
    for (const Program &program : programs) {
        // A frame at 300 ms against a reference of 200 ms prints 1.50 x, while memory is given as
        // a signed difference.
        const double frame = median(program.frameMs);
        const double rss = median(program.rssMiB);
        std::printf("%-12s frame %8.1f ms  %5.2f x %-8s  RSS %7.2f MiB  %+6.2f MiB\n",
                    program.name.c_str(), frame, frame / referenceFrame, reference.name.c_str(),
                    rss, rss - referenceRss);
    }
    return 0;
}
