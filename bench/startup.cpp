// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program and a floor program alternately on the X display in $DISPLAY and measures, for
// each run: the time from spawning to the first map of its top-level window, the resident memory
// one second later, and the CPU time and context switches over the idle seconds after that.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// After parseOptions() has accepted the two command lines, main() opens one X connection and
// passes it to measure() for every run, warm-up rounds included. measure() spawns the command in
// an environment of its own, lets Display watch the root window until a window of that process is
// mapped, reads the /proc counters twice around the idle span, and stops the process. The X event
// queue is shared by all runs, so it has to be drained before each spawn. A failed run comes back
// as an empty optional: it stays out of the medians but turns the exit status to 1.
extern char **environ;

namespace {

// The defaults hold unless parseOptions() overrides them. commands[0] is the program and
// commands[1] the floor, and the same index is used for names, samples and summaries in main().
struct Options {
    int runs = 10;
    int warmupRounds = 1;
    // Counted from the map of the window, not from the moment the driver gets round to waiting.
    double settleSeconds = 1;
    double idleSeconds = 10;
    double mapTimeoutSeconds = 30;
    std::string childLog = "/dev/null";
    std::vector<std::string> extraEnv;
    std::vector<std::string> commands[2];
};

struct Sample {
    double startupMs = 0;
    double rssMiB = 0;
    double cpuMs = 0;             // utime + stime in milliseconds, as precise as a clock tick
    double cpuExactMs = 0;        // scheduler run time summed over the threads, in milliseconds
    long contextSwitches = 0;     // all threads
    long mainContextSwitches = 0; // the main thread only, as /proc/PID/status shows it
};

// Reading of the counters that the idle figures are differences of.
struct Counters {
    double cpuMs = 0;
    double cpuExactMs = 0;
    long contextSwitches = 0;
    long mainContextSwitches = 0;
};

// Seconds on the monotonic clock, which setting the wall clock does not move. Only differences and
// deadlines made from it have a meaning.
double now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

void sleepFor(double seconds)
{
    // measure() passes the time left until a moment, which may already have gone by, and a warm-up
    // passes zero.
    if (seconds <= 0)
        return;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - ts.tv_sec) * 1e9);
    // When a signal interrupts the sleep, nanosleep() writes the remaining time back into ts, so
    // the next turn sleeps just the rest.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

// A file that cannot be opened gives an empty string, which is what the callers see when a process
// or thread has gone.
std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after "Name:" in a /proc status file, or -1.
long statusField(const std::string &status, const char *name)
{
    // The newline in front ties the name to the start of a line; without it
    // "voluntary_ctxt_switches" would also be found inside "nonvoluntary_ctxt_switches". The
    // status text gets a newline in front as well, so that its first line can match.
    const std::string key = std::string("\n") + name + ":";
    const auto at = ("\n" + status).find(key);
    if (at == std::string::npos)
        return -1;
    // `at` counts from the added newline, hence the 1 taken off. With "VmRSS:\t2048 kB" as the
    // first line, at is 0 and the key is 7 long, so reading starts at index 6, just after the
    // colon. strtol() skips the blanks and stops before the unit.
    return std::strtol(status.c_str() + at + key.size() - 1, nullptr, 10);
}

long contextSwitchesIn(const std::string &status)
{
    return statusField(status, "voluntary_ctxt_switches") +
           statusField(status, "nonvoluntary_ctxt_switches");
}

double rssMiB(pid_t pid)
{
    // The kernel gives VmRSS in units of 1024 bytes, so 2048 becomes 2.0 MiB.
    const long kiB = statusField(readFile("/proc/" + std::to_string(pid) + "/status"), "VmRSS");
    return kiB / 1024.0;
}

Counters readCounters(pid_t pid)
{
    Counters counters;
    const std::string proc = "/proc/" + std::to_string(pid);

    // utime and stime are fields 14 and 15; the command name before them may hold spaces.
    const std::string stat = readFile(proc + "/stat");
    // The last parenthesis is searched for because the command name may hold a ')' of its own. Two
    // characters further on starts field 3, so field[0] is field 3 and fields 14 and 15 are
    // field[11] and field[12].
    const auto close = stat.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(stat.substr(close + 2));
        std::vector<std::string> field;
        for (std::string f; fields >> f;)
            field.push_back(f);
        // More than 12 entries are needed for field[12] to exist; with a shorter or empty text
        // cpuMs stays 0.
        if (field.size() > 12) {
            // Length of one clock tick in milliseconds: at 100 ticks a second it is 10, so 3 ticks
            // count as 30 ms.
            const double tick = 1000.0 / sysconf(_SC_CLK_TCK);
            counters.cpuMs = (std::stod(field[11]) + std::stod(field[12])) * tick;
        }
    }

    // The process status file counts the switches of the main thread only, while Qt also runs
    // an X event reader thread; each thread's own files give the whole.
    counters.mainContextSwitches = contextSwitchesIn(readFile(proc + "/status"));
    if (DIR *tasks = opendir((proc + "/task").c_str())) {
        while (dirent *task = readdir(tasks)) {
            // Passes over "." and ".."; the other entries are named by thread id.
            if (task->d_name[0] == '.')
                continue;
            const std::string dir = proc + "/task/" + task->d_name;
            counters.contextSwitches += contextSwitchesIn(readFile(dir + "/status"));
            // The first number in schedstat is the time spent running, in nanoseconds, and
            // strtod() stops at the blank after it: 2500000 gives 2.5 ms. An empty text adds 0.
            counters.cpuExactMs += std::strtod(readFile(dir + "/schedstat").c_str(), nullptr) / 1e6;
        }
        closedir(tasks);
    }
    return counters;
}

// Quotes have no meaning here, so an argument cannot hold a blank. Text made of blanks alone gives
// an empty list, which parseOptions() turns down.
std::vector<std::string> splitWords(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Needs at least one word, which parseOptions() ensures. "/usr/bin/app" gives "app", the label
// used in the output.
std::string commandName(const std::vector<std::string> &command)
{
    return std::filesystem::path(command.front()).filename().string();
}

class Display
{
public:
    Display()
    {
        // xcb_connect() returns a connection object even when it fails, so the error has to be
        // asked for separately.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            std::fprintf(stderr, "cannot connect to the X display \"%s\"\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::exit(2);
        }
        // The children must not inherit the driver's connection.
        fcntl(xcb_get_file_descriptor(m_connection), F_SETFD, FD_CLOEXEC);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // This mask on the root reports maps and reparentings of its direct children. It only
        // listens and so can be held beside a window manager, which needs the redirect mask that
        // one client alone may have.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        // The 0 asks the server to create the atom if no client has done so yet, so its number is
        // known before the first program starts. The length leaves out the terminating zero byte.
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        m_pidAtom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        drain();
    }
    ~Display() { xcb_disconnect(m_connection); }

    // Forgets every event up to now, so that a new run sees only its own windows.
    void drain()
    {
        // The focus itself is of no interest. Asking for it is a round trip: the server sends
        // replies and events in order, so once the reply is here, the events it sent before are
        // here too and the loop below can free them.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits for the first map on the root of a top-level window of `pid`, either the window
    // itself or the frame a window manager put it in; returns the time of the map.
    std::optional<double> waitForMap(pid_t pid, double deadline)
    {
        // Windows that took in a window of `pid`. A window manager's frame need not name the
        // program's process, so it is remembered at the reparenting and recognised when it is
        // mapped.
        std::set<xcb_window_t> frames;
        const int fd = xcb_get_file_descriptor(m_connection);
        for (;;) {
            // The queue is looked at before waiting on the descriptor, because events that xcb has
            // already read into memory would not wake poll().
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                if (xcb_connection_has_error(m_connection))
                    return std::nullopt;
                const double left = deadline - now();
                if (left <= 0)
                    return std::nullopt;
                int status;
                // WNOHANG makes this a mere look: it returns 0 while the child runs and its pid
                // once it has ended, so a crash at start does not use up the whole timeout.
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    std::fprintf(stderr, "the program ended before it mapped a window\n");
                    return std::nullopt;
                }
                // The wait is cut to whole milliseconds and 1 is added: with 0.4 ms left it waits
                // 1 ms instead of 0, which would make the loop spin.
                pollfd p{fd, POLLIN, 0};
                // The child may die without a window: look again at least every 50 ms.
                poll(&p, 1, static_cast<int>(std::min(left, 0.05) * 1000) + 1);
                continue;
            }
            // Taken before the window's process is looked up, since that lookup is a round trip to
            // the server and would otherwise count as start-up time.
            const double at = now();
            // The top bit marks an event sent by another client through SendEvent; without it the
            // type compares equal to the plain constants.
            const uint8_t type = event->response_type & ~0x80;
            std::optional<double> mapped;
            if (type == XCB_REPARENT_NOTIFY) {
                auto *reparent = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
                if (windowPid(reparent->window) == pid)
                    frames.insert(reparent->parent);
            } else if (type == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                // A notice that came through the root concerns a direct child of the root. The
                // process id must be that of the spawned process itself: a script that starts the
                // program as its child would not match, while one that replaces itself with exec
                // would.
                if (map->event == m_root &&
                    (frames.count(map->window) || windowPid(map->window) == pid))
                    mapped = at;
            }
            // The time was copied into `mapped`, so the event can be freed before returning, on
            // both paths.
            std::free(event);
            if (mapped)
                return mapped;
        }
    }

private:
    // The process id that the window's client stored on it, or -1 when there is none. A window
    // destroyed in the meantime gives a null reply and so -1 as well, which equals no child's pid.
    long windowPid(xcb_window_t window)
    {
        if (m_pidAtom == XCB_ATOM_NONE)
            return -1;
        auto *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        // One 32-bit unit was asked for; the length check keeps an absent or shorter property from
        // being read as a number.
        if (reply && xcb_get_property_value_length(reply) >= 4)
            pid = *static_cast<uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

// A small, fixed environment, so that the two programs start alike whatever the caller has set,
// with a runtime directory of its own per run.
std::vector<std::string> childEnvironment(const Options &options, const std::string &runtimeDir)
{
    // Variables the caller has not set are left out rather than passed on empty. Entries from
    // --env come last.
    std::vector<std::string> env;
    for (const char *name : {"DISPLAY", "HOME", "PATH", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
        if (const char *value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    env.push_back("LANG=C.UTF-8");
    for (const auto &extra : options.extraEnv)
        env.push_back(extra);
    return env;
}

// Asks the program to end and gives it five seconds. It returns once the child has been reaped, so
// that its runtime directory can then be removed and the next run does not overlap with it.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    const double deadline = now() + 5;
    int status;
    // 0 means the child is still running; any other result ends the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > deadline) {
            // SIGKILL cannot be caught or ignored, so the wait after it may block.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        sleepFor(0.01);
    }
}

std::optional<Sample> measure(Display &display, const Options &options,
                              const std::vector<std::string> &command)
{
    std::string runtimeTemplate =
        (std::filesystem::temp_directory_path() / "bench-runtime-XXXXXX").string();
    // mkdtemp() replaces the X's in place and returns a pointer into the same string, so
    // runtimeTemplate must stay alive and unchanged until the directory is removed.
    const char *runtimeDir = mkdtemp(runtimeTemplate.data());
    if (!runtimeDir) {
        std::perror("mkdtemp");
        return std::nullopt;
    }
    // The pointer lists below point into these strings and into `command`, so both must outlive
    // the spawn.
    const auto envStrings = childEnvironment(options, runtimeDir);
    std::vector<char *> env;
    for (const auto &s : envStrings)
        env.push_back(const_cast<char *>(s.c_str()));
    // posix_spawn() finds the end of both lists by a null pointer.
    env.push_back(nullptr);
    std::vector<char *> argv;
    for (const auto &s : command)
        argv.push_back(const_cast<char *>(s.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    // Opened for appending, so that the output of successive runs gathers in one log.
    posix_spawn_file_actions_addopen(&files, 1, options.childLog.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The file actions run in the order they were added, so descriptor 1 is already the log when 2
    // is made a copy of it.
    posix_spawn_file_actions_adddup2(&files, 1, 2);

    // Left-over events of the previous program are dropped before the clock starts, so the round
    // trip is not part of the start-up time.
    display.drain();
    pid_t pid = 0;
    const double start = now();
    // The first word is taken as a path, with no search through PATH. The error comes back as the
    // return value, which is why strerror() gets that and not errno.
    const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    std::optional<Sample> result;
    if (error != 0) {
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(error));
    } else if (const auto mapped = display.waitForMap(pid, start + options.mapTimeoutSeconds)) {
        Sample sample;
        sample.startupMs = (*mapped - start) * 1000;
        // Mapped at 100.0 s, with 1 s to settle and the clock now at 100.2 s, this sleeps 0.8 s,
        // so the time spent since the map does not push the reading back.
        sleepFor(*mapped + options.settleSeconds - now());
        sample.rssMiB = rssMiB(pid);
        // The counters run from the start of the process; taking this reading off the later one
        // leaves out the cost of starting.
        const Counters before = readCounters(pid);
        sleepFor(options.idleSeconds);
        const Counters after = readCounters(pid);
        sample.cpuMs = after.cpuMs - before.cpuMs;
        sample.cpuExactMs = after.cpuExactMs - before.cpuExactMs;
        sample.contextSwitches = after.contextSwitches - before.contextSwitches;
        sample.mainContextSwitches = after.mainContextSwitches - before.mainContextSwitches;
        result = sample;
    } else {
        std::fprintf(stderr, "%s: no window mapped within %.0f s\n", argv[0],
                     options.mapTimeoutSeconds);
    }
    // Also reached after a timeout, so that a program that never showed a window does not run on
    // into the next measurement.
    if (pid > 0)
        stop(pid);
    std::error_code ignored;
    // Done after the program has ended, so that it no longer writes there. With the error code
    // argument a failure to delete does not throw, and the sample is kept.
    std::filesystem::remove_all(runtimeDir, ignored);
    return result;
}

struct Summary {
    double median = 0, min = 0, max = 0;
};

// Takes a copy because it sorts. Without values it returns zeros.
Summary summarize(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value: 1, 5, 9 gives 5. An even count takes the mean of the
    // middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

// `field` is called on each sample and picks the figure to summarize.
template <class Field> Summary summarize(const std::vector<Sample> &samples, Field field)
{
    std::vector<double> values;
    for (const auto &sample : samples)
        values.push_back(field(sample));
    return summarize(values);
}

// With one decimal, a median of 12.3 between 11.9 and 14 reads "12.3 [11.9-14.0]".
std::string cell(const Summary &s, int decimals)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.*f [%.*f-%.*f]", decimals, s.median, decimals, s.min,
                  decimals, s.max);
    return text;
}

// Only prints; the callers choose the exit status, 0 for a request for help and 2 for a wrong
// command line.
void usage(const char *self)
{
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--idle-seconds S] [--settle-seconds S] [--warmup N]\n"
                 "          [--map-timeout S] [--child-log FILE] [--env NAME=VALUE]...\n"
                 "          PROGRAM FLOOR\n"
                 "PROGRAM and FLOOR are command lines (words split at blanks); the first word\n"
                 "is the path of the executable.\n",
                 self);
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes what follows the first '=', or else the next argument, moving i on so that the
        // loop does not read it again: "--runs=5" and "--runs 5" both give "5". It must be called
        // once per option.
        auto value = [&]() -> std::string {
            const auto eq = arg.find('=');
            if (eq != std::string::npos)
                return arg.substr(eq + 1);
            if (i + 1 >= argc) {
                usage(argv[0]);
                std::exit(2);
            }
            return argv[++i];
        };
        // Matches the whole name or the name followed by '=', so "--runsx" is not taken for
        // "--runs". --env is compared without this helper, as its value holds a '=' itself.
        auto is = [&](const char *name) {
            return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
        };
        if (is("--runs"))
            options.runs = std::stoi(value());
        else if (is("--idle-seconds"))
            options.idleSeconds = std::stod(value());
        else if (is("--settle-seconds"))
            options.settleSeconds = std::stod(value());
        else if (is("--warmup"))
            options.warmupRounds = std::stoi(value());
        else if (is("--map-timeout"))
            options.mapTimeoutSeconds = std::stod(value());
        else if (is("--child-log"))
            options.childLog = value();
        else if (arg == "--env" && i + 1 < argc)
            options.extraEnv.push_back(argv[++i]);
        else if (arg == "-h" || arg == "--help") {
            usage(argv[0]);
            std::exit(0);
        } else if (arg.rfind("--", 0) != 0 && positional < 2)
            options.commands[positional++] = splitWords(arg);
        else {
            usage(argv[0]);
            std::exit(2);
        }
    }
    // Later code takes the first word of both commands without checking, and the medians need at
    // least one run.
    if (positional != 2 || options.commands[0].empty() || options.commands[1].empty() ||
        options.runs < 1) {
        usage(argv[0]);
        std::exit(2);
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parseOptions(argc, argv);
    // Checked before connecting and warming up, so that a mistyped path fails at once.
    for (const auto &command : options.commands)
        if (access(command.front().c_str(), X_OK) != 0) {
            std::fprintf(stderr, "not an executable: %s\n", command.front().c_str());
            return 2;
        }
    Display display;
    const std::string names[2] = {commandName(options.commands[0]),
                                  commandName(options.commands[1])};

    // The first runs fill the page cache and the font cache; they are not counted.
    for (int round = 0; round < options.warmupRounds; ++round)
        for (const auto &command : options.commands) {
            std::printf("warm-up: %s\n", commandName(command).c_str());
            std::fflush(stdout);
            // A warm-up run still waits for the window and settles, but skips the idle span. Its
            // result is dropped, so a failure here does not count.
            Options quick = options;
            quick.idleSeconds = 0;
            measure(display, quick, command);
        }

    std::vector<Sample> samples[2];
    int failures = 0;
    // The two programs take turns within each run, so a slow drift in the machine's load falls on
    // both.
    for (int run = 1; run <= options.runs; ++run)
        for (int which = 0; which < 2; ++which) {
            const auto sample = measure(display, options, options.commands[which]);
            // The lists may therefore differ in length, and each is summarized on its own.
            if (!sample) {
                ++failures;
                continue;
            }
            samples[which].push_back(*sample);
            std::printf("run %2d %-10s start-up %7.1f ms  RSS %6.2f MiB  idle CPU %6.1f ms "
                        "(%.3f ms run time)  context switches %ld (main thread %ld)\n",
                        run, names[which].c_str(), sample->startupMs, sample->rssMiB, sample->cpuMs,
                        sample->cpuExactMs, sample->contextSwitches, sample->mainContextSwitches);
            std::fflush(stdout);
            sleepFor(0.3); // lets the window manager finish with the closed window
        }
    // With an empty list the median would be 0, and the ratio further down would divide by it or
    // compare with nothing.
    if (samples[0].empty() || samples[1].empty()) {
        std::fprintf(stderr, "no complete run of one of the programs\n");
        return 1;
    }

    std::printf("\nmedian [min-max] over %zu / %zu runs; idle figures over %g s, starting %g s "
                "after the map\n",
                samples[0].size(), samples[1].size(), options.idleSeconds, options.settleSeconds);
    std::printf("%-10s %-26s %-26s %-24s %-26s %s\n", "command", "start-up ms", "RSS MiB",
                "idle CPU ms (ticks)", "idle CPU ms (run time)", "idle context switches");
    Summary startup[2], rss[2], cpu[2], cpuExact[2], switches[2];
    for (int which = 0; which < 2; ++which) {
        const auto &s = samples[which];
        startup[which] = summarize(s, [](const Sample &x) { return x.startupMs; });
        rss[which] = summarize(s, [](const Sample &x) { return x.rssMiB; });
        cpu[which] = summarize(s, [](const Sample &x) { return x.cpuMs; });
        cpuExact[which] = summarize(s, [](const Sample &x) { return x.cpuExactMs; });
        switches[which] = summarize(s, [](const Sample &x) { return double(x.contextSwitches); });
        std::printf("%-10s %-26s %-26s %-24s %-26s %s\n", names[which].c_str(),
                    cell(startup[which], 1).c_str(), cell(rss[which], 2).c_str(),
                    cell(cpu[which], 0).c_str(), cell(cpuExact[which], 3).c_str(),
                    cell(switches[which], 0).c_str());
    }
    std::printf("\n");
    // Start-up is given as a ratio, so 180 ms against 120 ms reads 1.50; memory is given as a
    // difference, which is what the program takes on top of the floor.
    std::printf("start-up  %s/%s = %.2f (medians)\n", names[0].c_str(), names[1].c_str(),
                startup[0].median / startup[1].median);
    std::printf("RSS       %s - %s = %+.2f MiB (medians)\n", names[0].c_str(), names[1].c_str(),
                rss[0].median - rss[1].median);
    for (int which = 0; which < 2; ++which)
        std::printf("idle      %-10s %.0f ms CPU (%.3f ms run time), %.0f context switches "
                    "in %g s (medians)\n",
                    names[which].c_str(), cpu[which].median, cpuExact[which].median,
                    switches[which].median, options.idleSeconds);
    if (failures)
        std::printf("%d run(s) failed and are left out\n", failures);
    // The figures are printed even then; the status tells a calling script that they rest on fewer
    // runs than asked for.
    return failures ? 1 : 0;
}
