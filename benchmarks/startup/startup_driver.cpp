// Start-up and memory of the app side by side with a minimal Qt Widgets
// window. Each round starts, one after another, the minimal window, the app
// in a fresh home folder (a first launch), the app again in the same folder
// (a later launch) and, when given, the Latin-only minimal window (the floor
// without a CJK font) and the minimal window after the requests the app's
// launch makes before its first screen (the floor that order leaves). A program reports its first frame on standard
// error ("first-frame <steady clock in ns>"); the time counts from just before
// it was started. In memory rounds each program is left alone for a while
// after its first frame, then the resident and proportional memory of it and
// of every process below it are added up. Prints medians and the ratios of
// the app to the minimal window. The app's first frame is the first paint of
// its first page's text at whatever opacity the page's fade-in has reached;
// its first visible frame (the first paint above opacity 0) is given beside.
//
// The signed-in start: against a stand-in of the server API, a user signed in
// once through the QR-code login starts the app again, from the launch to the
// main frame's hot-topic page painted with its cards, and its memory after
// the settling time, each round beside a minimal window.
//
// Under X11 it also measures closing after typing: against a stand-in of the
// server API, a user signed in through the QR-code login opens a new article,
// types into it and clicks the window's close button; the time counts from
// the click to the window gone and to the end of the process, and a last
// launch checks that every typed text reached the server. Linux only (it
// reads /proc).
#include "api_stand_in.h"
#include "support/process_memory.h"
#include "x11_input.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// What a program reports. The first frame: the first paint of text of the
// first page, at whatever opacity its fade-in has reached (the minimal window
// has no fade). The visible frame: the first paint of that page that reaches
// the screen with an opacity above 0 (a page without a fade: the first frame).
// The paint of a class: the first paint of a widget of the class named by
// MOFAN_REPORT_PAINT_OF.
const std::string kFirstFrameMark = "first-frame";
const std::string kVisibleFrameMark = "visible-frame";
const std::string kPaintOfMark = "paint-of";
const std::set<std::string> kMarks = {kFirstFrameMark, kVisibleFrameMark, kPaintOfMark};
// The app's fade-in reaches opacity above 0 one animation frame after its
// first frame; well past that a program has none.
constexpr double kVisibleFrameGraceSeconds = 1.0;

struct Options {
    std::string app;
    std::string reference;
    std::string latinReference; // optional
    // Optional: the minimal window that first makes the requests the app's
    // launch makes before its first screen.
    std::string requestsReference;
    std::string label = "this platform";
    int rounds = 10;
    int memoryRounds = 3;
    double settleSeconds = 10;
    // A first launch counts as done once no process has been running below
    // the app for this long (its one-off helpers have finished).
    double quietSeconds = 2;
    double timeoutSeconds = 60;
    // Rounds of closing after typing (X11 only; 0 leaves them out).
    int closeRounds = 3;
    // Rounds of the signed-in start (0 leaves it out).
    int signedInRounds = 6;
};

// A first launch whose helpers stay longer than this is left as it is.
constexpr double kLongestFirstLaunchSeconds = 15;

struct Memory {
    double rssMiB = 0;
    double pssMiB = 0;
    int helpers = 0;         // processes below the program
    bool webEngine = false;  // the program's own process maps the web engine
};

struct Run {
    double firstFrameMs = 0;
    double visibleFrameMs = 0; // the app's; the minimal window's is its first frame
    std::optional<Memory> memory;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "startup_driver: %s\n", message.c_str());
    std::exit(1);
}

using mofan::bench::childrenOf;
using mofan::bench::descendantsOf;
using mofan::bench::memoryOf;

bool mapsWebEngine(int pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6WebEngineCore") != std::string::npos)
            return true;
    return false;
}

Memory measure(int pid)
{
    Memory memory;
    long rss = 0, pss = 0;
    const auto below = descendantsOf(pid);
    for (int p : below) {
        const auto [r, s] = memoryOf(p);
        rss += r;
        pss += s;
    }
    const auto [r, s] = memoryOf(pid);
    memory.rssMiB = (rss + r) / 1024.0;
    memory.pssMiB = (pss + s) / 1024.0;
    memory.helpers = static_cast<int>(below.size());
    memory.webEngine = mapsWebEngine(pid);
    return memory;
}

// The program running now, ended with the driver when it is interrupted.
volatile sig_atomic_t runningGroup = 0;

void endRunningProgram(int signal)
{
    if (runningGroup > 0)
        kill(-runningGroup, SIGKILL);
    _exit(128 + signal);
}

class Program {
public:
    // `extraEnv` entries ("NAME=value") are added to the program's environment.
    Program(const std::string& executable, const fs::path& home, const std::vector<std::string>& extraEnv = {})
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            fail("pipe failed");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("HOME=" + home.string());
        env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
        env.push_back("MOFAN_REPORT_FIRST_FRAME=1");
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string exe = executable;
        char* argv[] = {exe.data(), nullptr};

        started_ = Clock::now();
        pid_ = fork();
        if (pid_ < 0)
            fail("fork failed");
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            if (chdir(home.c_str()) != 0)
                _exit(126);
            execve(exe.c_str(), argv, envp.data());
            _exit(127);
        }
        setpgid(pid_, pid_); // also here, so that the group exists before any kill
        close(fds[1]);
        out_ = fds[0];
        runningGroup = pid_;
    }

    ~Program()
    {
        stop();
        close(out_);
    }

    int pid() const { return pid_; }

    // Milliseconds from the start to the reported first frame.
    double waitForFirstFrame(double timeoutSeconds) { return waitForMark(kFirstFrameMark, timeoutSeconds); }

    // Milliseconds from the start to the mark the program reported
    // ("<mark> <steady clock in ns>" on a line of its own).
    double waitForMark(const std::string& mark, double timeoutSeconds)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (!marks_.count(mark)) {
            if (Clock::now() > deadline)
                fail("no " + mark + " within the time-out; last output:\n" + tail());
            drain(50);
            if (!marks_.count(mark) && exited())
                fail("the program ended before its " + mark + "; output:\n" + tail());
        }
        return std::chrono::duration<double, std::milli>(marks_.at(mark) - started_).count();
    }

    // Milliseconds to the first visible frame, once the first frame has come:
    // a program that reports none within a grace (the minimal window, an app
    // that has no fade) shows its first frame at once.
    double visibleFrameAfterFirst()
    {
        const double first = waitForFirstFrame(kVisibleFrameGraceSeconds);
        const auto deadline = Clock::now() + std::chrono::duration<double>(kVisibleFrameGraceSeconds);
        while (!marks_.count(kVisibleFrameMark) && Clock::now() < deadline && !exited())
            drain(10);
        return markSoFar(kVisibleFrameMark).value_or(first);
    }

    // The mark's milliseconds from the start, when it has been reported.
    std::optional<double> markSoFar(const std::string& mark) const
    {
        const auto it = marks_.find(mark);
        if (it == marks_.end())
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(it->second - started_).count();
    }

    // Keeps reading the program's output while time passes.
    void idle(double seconds)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            drain(static_cast<int>(std::max<long>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count())));
    }

    // Waits until nothing has run below the program for `quiet` seconds.
    void waitUntilAlone(double quiet, double timeoutSeconds)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
        auto lastSeen = Clock::now();
        while (Clock::now() < deadline) {
            if (!childrenOf(pid_).empty())
                lastSeen = Clock::now();
            else if (Clock::now() - lastSeen > std::chrono::duration<double>(quiet))
                return;
            idle(0.1);
        }
    }

    bool hasEnded() { return exited(); }
    // The end of what the program wrote, for a failure report.
    std::string lastOutput() const { return tail(); }

    void stop()
    {
        if (stopped_)
            return;
        stopped_ = true;
        const auto below = descendantsOf(pid_);
        kill(-pid_, SIGTERM);
        for (int p : below)
            kill(p, SIGTERM);
        for (int i = 0; i < 40 && !exited(); ++i)
            idle(0.05);
        kill(-pid_, SIGKILL);
        for (int p : descendantsOf(pid_))
            kill(p, SIGKILL);
        for (int p : below)
            kill(p, SIGKILL);
        if (!exited_)
            waitpid(pid_, nullptr, 0);
        runningGroup = 0;
    }

private:
    bool exited()
    {
        if (!exited_ && waitpid(pid_, nullptr, WNOHANG) == pid_)
            exited_ = true;
        return exited_;
    }

    void drain(int timeoutMs)
    {
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return;
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) {
            // The program closed its output; do not spin on the closed pipe.
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            return;
        }
        output_.append(buffer, static_cast<std::size_t>(n));
        // Whole lines only; a mark is "<name> <digits>".
        std::size_t end;
        while ((end = output_.find('\n', parsed_)) != std::string::npos) {
            const std::string line = output_.substr(parsed_, end - parsed_);
            parsed_ = end + 1;
            const auto space = line.rfind(' ');
            if (space == std::string::npos || space + 1 >= line.size()
                || !std::all_of(line.begin() + static_cast<long>(space) + 1, line.end(), ::isdigit))
                continue;
            const std::string name = line.substr(0, space);
            if (!kMarks.count(name) || marks_.count(name))
                continue;
            marks_[name] = Clock::time_point(std::chrono::nanoseconds(std::stoll(line.substr(space + 1))));
        }
    }

    std::string tail() const { return output_.size() > 2000 ? output_.substr(output_.size() - 2000) : output_; }

    int pid_ = -1;
    int out_ = -1;
    Clock::time_point started_;
    std::map<std::string, Clock::time_point> marks_;
    std::string output_;
    std::size_t parsed_ = 0;
    bool exited_ = false;
    bool stopped_ = false;
};

fs::path freshHome()
{
    std::string pattern = (fs::temp_directory_path() / "mofan-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("mkdtemp failed");
    return pattern;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--app")
            options.app = value();
        else if (arg == "--reference")
            options.reference = value();
        else if (arg == "--latin-reference")
            options.latinReference = value();
        else if (arg == "--requests-reference")
            options.requestsReference = value();
        else if (arg == "--label")
            options.label = value();
        else if (arg == "--rounds")
            options.rounds = std::stoi(value());
        else if (arg == "--memory-rounds")
            options.memoryRounds = std::stoi(value());
        else if (arg == "--settle")
            options.settleSeconds = std::stod(value());
        else if (arg == "--close-rounds")
            options.closeRounds = std::stoi(value());
        else if (arg == "--signed-in-rounds")
            options.signedInRounds = std::stoi(value());
        else
            fail("unknown option " + arg
                 + " (--app PATH --reference PATH [--latin-reference PATH] [--requests-reference PATH] [--label TEXT] [--rounds N] [--memory-rounds N] [--settle SECONDS]"
                   " [--close-rounds N] [--signed-in-rounds N])");
    }
    if (options.app.empty() || options.reference.empty())
        fail("--app and --reference are needed");
    // The programs start in their home folders.
    options.app = fs::absolute(options.app).string();
    options.reference = fs::absolute(options.reference).string();
    if (!options.latinReference.empty())
        options.latinReference = fs::absolute(options.latinReference).string();
    if (!options.requestsReference.empty())
        options.requestsReference = fs::absolute(options.requestsReference).string();
    options.memoryRounds = std::min(options.memoryRounds, options.rounds);
    return options;
}


// Where the close measurement acts, in the window's coordinates: the
// sidebar's "新建文章" control, and the close button at the right end of the
// title row.
constexpr int kNewArticleX = 80;
constexpr int kNewArticleY = 64;
constexpr int kCloseButtonFromRight = 24;
constexpr int kCloseButtonY = 20;
// Room for the main frame to lay itself out, and for the creation page to
// open its editor on the new article.
constexpr double kFrameLayoutSeconds = 0.5;
constexpr double kEditorOpenSeconds = 1.0;
// The last launch's article sync uploads what the closes left 5 s after the
// launch; this leaves it ample time.
constexpr double kLongestUploadWaitSeconds = 20;
// The balance every main frame loads at once: a new one has opened.
const std::string kFrameLoadedPath = "/api/v1/llm/ai-check-power";
const std::string kCreateArticlePath = "/api/v1/create-workspace-view";

struct CloseRun {
    double windowGoneMs = 0;
    double endedMs = 0;
};

struct Closing {
    std::vector<CloseRun> runs;
    std::size_t typed = 0;
    std::size_t kept = 0;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The app in a folder of its own whose "assets/.env" (read beside the
// executable) is the app's own with BASE_URL pointing at the stand-in: the
// executable linked (or copied), its companions and the other assets linked.
fs::path closeBenchApp(const std::string& app, const std::string& baseUrl)
{
    const fs::path source = fs::path(app).parent_path();
    const fs::path folder = source / "close-bench-app";
    fs::remove_all(folder);
    fs::create_directories(folder / "assets");
    const fs::path executable = folder / fs::path(app).filename();
    std::error_code linkError;
    fs::create_hard_link(app, executable, linkError);
    if (linkError)
        fs::copy_file(app, executable);
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string name = entry.path().filename();
        const bool companion = name.rfind("mofan", 0) == 0 || name.rfind("libmofan", 0) == 0;
        if (companion && entry.is_regular_file() && entry.path() != fs::path(app))
            fs::create_symlink(entry.path(), folder / name);
    }
    for (const auto& entry : fs::directory_iterator(source / "assets"))
        if (entry.path().filename() != ".env")
            fs::create_symlink(fs::canonical(entry.path()), folder / "assets" / entry.path().filename());
    std::ifstream given(source / "assets" / ".env");
    if (!given)
        fail("closing: the app has no assets/.env");
    std::ofstream env(folder / "assets" / ".env");
    std::string line;
    while (std::getline(given, line))
        if (line.rfind("BASE_URL=", 0) != 0)
            env << line << "\n";
    env << "BASE_URL=" << baseUrl << "\n";
    return executable;
}

// Keeps the program's output flowing until `done` holds.
void waitUntil(Program& program, const std::function<bool()>& done, double timeoutSeconds, const std::string& what)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        if (program.hasEnded())
            fail("the app ended while waiting for " + what + "; output:\n" + program.lastOutput());
        if (Clock::now() > deadline)
            fail("no " + what + " within the time-out; last output:\n" + program.lastOutput());
        program.idle(0.02);
    }
}

// A new launch of the signed-in user up to its main frame; gives its window.
unsigned long openMainWindow(Program& program, X11Input& x, const ApiStandIn& api, std::size_t framesBefore,
                             const Options& options)
{
    program.waitForFirstFrame(options.timeoutSeconds);
    waitUntil(program, [&] { return api.requestCount(kFrameLoadedPath) > framesBefore; }, options.timeoutSeconds,
              "main frame");
    unsigned long window = 0;
    waitUntil(program, [&] { return (window = x.windowOf(program.pid())) != 0; }, options.timeoutSeconds,
              "shown window");
    program.idle(kFrameLayoutSeconds);
    return window;
}

// The user signed in once through the QR-code login in a fresh home: the
// sign-in window's login succeeds at its first poll and the app relaunches
// into the main window. The token stored there is the stand-in's throwaway.
fs::path signedInHome(const fs::path& app, const ApiStandIn& api, const Options& options)
{
    const fs::path home = freshHome();
    Program program(app.string(), home);
    program.waitForFirstFrame(options.timeoutSeconds);
    waitUntil(program, [&] { return api.requestCount(kFrameLoadedPath) > 0; }, options.timeoutSeconds, "sign-in");
    return home;
}

// The hot-topic page's cards, the first page a returning user sees filled.
const std::string kHotTopicPageContent = "mofan::HotTopicCard";

struct SignedInStart {
    std::vector<double> appMs, referenceMs;
    std::vector<double> appFirstFrameMs; // the frame's first text, before the hot topics
    std::vector<double> appRss, appPss, referenceRss, referencePss;
};

// A returning user's start against the stand-in: from the launch to the main
// frame's hot-topic page painted with its cards, and the memory after the
// settling time, each round beside a minimal window.
SignedInStart measureSignedInStart(const Options& options)
{
    ApiStandIn api;
    const fs::path app = closeBenchApp(options.app, api.baseUrl());
    const fs::path home = signedInHome(app, api, options);
    SignedInStart start;
    const std::vector<std::string> paintOf = {"MOFAN_REPORT_PAINT_OF=" + kHotTopicPageContent};
    for (int round = 0; round < options.signedInRounds; ++round) {
        const bool memory = round < options.memoryRounds;
        {
            const fs::path referenceHome = freshHome();
            Program program(options.reference, referenceHome);
            start.referenceMs.push_back(program.waitForFirstFrame(options.timeoutSeconds));
            if (memory) {
                program.idle(options.settleSeconds);
                const Memory m = measure(program.pid());
                start.referenceRss.push_back(m.rssMiB);
                start.referencePss.push_back(m.pssMiB);
            }
            program.stop();
            fs::remove_all(referenceHome);
        }
        Program program(app.string(), home, paintOf);
        start.appMs.push_back(program.waitForMark(kPaintOfMark, options.timeoutSeconds));
        start.appFirstFrameMs.push_back(program.markSoFar(kFirstFrameMark).value_or(start.appMs.back()));
        if (memory) {
            program.idle(options.settleSeconds);
            const Memory m = measure(program.pid());
            start.appRss.push_back(m.rssMiB);
            start.appPss.push_back(m.pssMiB);
        }
        std::fprintf(stderr, "  signed-in start %d/%d: hot topics painted after %.1f ms (minimal window's first frame %.1f ms)\n",
                     round + 1, options.signedInRounds, start.appMs.back(), start.referenceMs.back());
    }
    fs::remove_all(home);
    fs::remove_all(app.parent_path());
    return start;
}

Closing measureClosing(const Options& options)
{
    auto x = X11Input::open();
    if (!x)
        fail("closing is measured on an X server, and none answers at $DISPLAY (or use --close-rounds 0)");
    ApiStandIn api;
    const fs::path app = closeBenchApp(options.app, api.baseUrl());
    const fs::path home = signedInHome(app, api, options);

    Closing closing;
    std::vector<std::string> texts;
    for (int round = 0; round < options.closeRounds; ++round) {
        Program program(app.string(), home);
        const unsigned long window = openMainWindow(program, *x, api, api.requestCount(kFrameLoadedPath), options);
        const std::size_t created = api.requestCount(kCreateArticlePath);
        x->click(window, kNewArticleX, kNewArticleY);
        waitUntil(program, [&] { return api.requestCount(kCreateArticlePath) > created; }, options.timeoutSeconds,
                  "new article");
        program.idle(kEditorOpenSeconds);
        const std::string text = "closing round " + std::to_string(round + 1) + " " + std::to_string(getpid());
        x->type(window, text);

        const auto geometry = x->geometry(window);
        if (!geometry)
            fail("closing: the window went before the close button was clicked");
        const auto clicked = Clock::now();
        x->click(window, geometry->width - kCloseButtonFromRight, kCloseButtonY);
        std::optional<Clock::time_point> gone;
        const auto deadline = clicked + std::chrono::duration<double>(options.timeoutSeconds);
        while (!program.hasEnded()) {
            if (!gone && !x->isShown(window))
                gone = Clock::now();
            if (Clock::now() > deadline)
                fail("closing: the app did not end after its close button was clicked");
            program.idle(0.001);
        }
        const auto ended = Clock::now();
        closing.runs.push_back({millisecondsBetween(clicked, gone.value_or(ended)), millisecondsBetween(clicked, ended)});
        texts.push_back(text);
        std::fprintf(stderr, "  closing %d/%d: window gone after %.1f ms, process ended after %.1f ms\n", round + 1,
                     options.closeRounds, closing.runs.back().windowGoneMs, closing.runs.back().endedMs);
    }

    {
        // The next launch's article sync uploads what each close left saved.
        Program program(app.string(), home);
        program.waitForFirstFrame(options.timeoutSeconds);
        const auto kept = [&] {
            return static_cast<std::size_t>(
                std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return api.uploaded(t); }));
        };
        const auto deadline = Clock::now() + std::chrono::duration<double>(kLongestUploadWaitSeconds);
        while (kept() < texts.size() && Clock::now() < deadline && !program.hasEnded())
            program.idle(0.1);
        closing.typed = texts.size();
        closing.kept = kept();
    }
    fs::remove_all(home);
    fs::remove_all(app.parent_path());
    return closing;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    std::signal(SIGINT, endRunningProgram);
    std::signal(SIGTERM, endRunningProgram);
    std::map<std::string, std::vector<Run>> runs;

    for (int round = 0; round < options.rounds; ++round) {
        const bool memory = round < options.memoryRounds;
        // One start of a program: its first frame, in memory rounds its
        // memory after the settling time, for a first launch the wait until
        // its one-off helpers are done.
        auto launch = [&](const std::string& executable, const fs::path& home, const char* key, bool firstLaunch) {
            Run run;
            Program program(executable, home);
            run.firstFrameMs = program.waitForFirstFrame(options.timeoutSeconds);
            run.visibleFrameMs = program.visibleFrameAfterFirst();
            if (memory) {
                program.idle(options.settleSeconds);
                run.memory = measure(program.pid());
            }
            if (firstLaunch)
                program.waitUntilAlone(options.quietSeconds, kLongestFirstLaunchSeconds);
            runs[key].push_back(run);
        };
        auto reference = [&](const std::string& executable, const char* key) {
            if (executable.empty())
                return;
            const fs::path home = freshHome();
            launch(executable, home, key, false);
            fs::remove_all(home);
        };
        // The minimal windows go one before and one after the app, swapping
        // places every round.
        const bool even = round % 2 == 0;
        reference(even ? options.reference : options.latinReference, even ? "reference" : "latin");
        if (even)
            reference(options.requestsReference, "requests");
        const fs::path home = freshHome();
        launch(options.app, home, "first", true);
        launch(options.app, home, "later", false);
        fs::remove_all(home);
        if (!even)
            reference(options.requestsReference, "requests");
        reference(even ? options.latinReference : options.reference, even ? "latin" : "reference");
        std::fprintf(stderr, "  round %d/%d: first frame %.1f ms (minimal), %.1f ms (app, first launch; visible %.1f ms), "
                     "%.1f ms (app, later launch; visible %.1f ms)",
                     round + 1, options.rounds, runs["reference"].back().firstFrameMs,
                     runs["first"].back().firstFrameMs, runs["first"].back().visibleFrameMs,
                     runs["later"].back().firstFrameMs, runs["later"].back().visibleFrameMs);
        if (!options.latinReference.empty())
            std::fprintf(stderr, ", %.1f ms (minimal, Latin only)", runs["latin"].back().firstFrameMs);
        if (!options.requestsReference.empty())
            std::fprintf(stderr, ", %.1f ms (minimal after the requests)", runs["requests"].back().firstFrameMs);
        std::fprintf(stderr, "\n");
    }

    auto frames = [&](const std::string& key) {
        std::vector<double> v;
        for (const auto& run : runs[key])
            v.push_back(run.firstFrameMs);
        return median(v);
    };
    auto visibleFrames = [&](const std::string& key) {
        std::vector<double> v;
        for (const auto& run : runs[key])
            v.push_back(run.visibleFrameMs);
        return median(v);
    };
    auto memoryMedian = [&](const std::string& key, auto field) {
        std::vector<double> v;
        for (const auto& run : runs[key])
            if (run.memory)
                v.push_back(field(*run.memory));
        return median(v);
    };
    const auto rss = [](const Memory& m) { return m.rssMiB; };
    const auto pss = [](const Memory& m) { return m.pssMiB; };
    const auto helpers = [](const Memory& m) { return static_cast<double>(m.helpers); };

    std::printf("\nStart-up and memory, %s: medians of %d interleaved rounds; memory %g s after the first frame, %d rounds\n",
                options.label.c_str(), options.rounds, options.settleSeconds, options.memoryRounds);
    std::printf("%-46s %10s %10s %8s\n", "", "app", "minimal", "ratio");
    auto row = [](const char* name, double app, double reference, const char* unit) {
        std::printf("%-46s %7.1f %-2s %7.1f %-2s %7.2fx\n", name, app, unit, reference, unit,
                    reference > 0 ? app / reference : 0.0);
    };
    // The rows against one of the minimal windows.
    auto against = [&](const char* key) {
        const double referenceFrame = frames(key);
        row("first frame with content, first launch", frames("first"), referenceFrame, "ms");
        row("first frame with content, later launch", frames("later"), referenceFrame, "ms");
        row("  first visible frame, first launch", visibleFrames("first"), referenceFrame, "ms");
        row("  first visible frame, later launch", visibleFrames("later"), referenceFrame, "ms");
        if (options.memoryRounds == 0)
            return;
        const double referenceRss = memoryMedian(key, rss);
        const double referencePss = memoryMedian(key, pss);
        row("memory, first launch: resident, all processes", memoryMedian("first", rss), referenceRss, "MiB");
        row("memory, first launch: proportional, all", memoryMedian("first", pss), referencePss, "MiB");
        row("memory, later launch: resident, all processes", memoryMedian("later", rss), referenceRss, "MiB");
        row("memory, later launch: proportional, all", memoryMedian("later", pss), referencePss, "MiB");
    };
    against("reference");
    if (!options.latinReference.empty()) {
        std::printf("against the minimal window showing Latin text only (no CJK font):\n");
        against("latin");
    }
    if (!options.requestsReference.empty()) {
        std::printf("against the minimal window after the requests the launch makes before its first screen:\n");
        against("requests");
    }
    if (options.memoryRounds > 0) {
        const bool engineLoaded = std::any_of(runs["later"].begin(), runs["later"].end(),
                                              [](const Run& r) { return r.memory && r.memory->webEngine; });
        std::printf("processes below the app at idle: %.0f (first launch), %.0f (later launch); "
                    "web engine in the app's process (later launch): %s\n",
                    memoryMedian("first", helpers), memoryMedian("later", helpers), engineLoaded ? "yes" : "no");
    }
    if (options.signedInRounds > 0) {
        const SignedInStart start = measureSignedInStart(options);
        std::printf("\nSigned-in start, %s: medians of %d rounds, a stored sign-in against a stand-in of the server "
                    "API, from the launch to the hot-topic page painted with its cards; memory %g s later, %d rounds\n",
                    options.label.c_str(), options.signedInRounds, options.settleSeconds,
                    std::min(options.memoryRounds, options.signedInRounds));
        std::printf("%-46s %10s %10s %8s\n", "", "app", "minimal", "ratio");
        row("hot topics painted (minimal: first frame)", median(start.appMs), median(start.referenceMs), "ms");
        row("  the main frame's first text", median(start.appFirstFrameMs), median(start.referenceMs), "ms");
        if (!start.appRss.empty()) {
            row("memory: resident, all processes", median(start.appRss), median(start.referenceRss), "MiB");
            row("memory: proportional, all", median(start.appPss), median(start.referencePss), "MiB");
        }
    }
    if (options.closeRounds > 0) {
        const Closing closing = measureClosing(options);
        std::vector<double> gone;
        std::vector<double> ended;
        for (const CloseRun& run : closing.runs) {
            gone.push_back(run.windowGoneMs);
            ended.push_back(run.endedMs);
        }
        std::printf("\nClosing after typing, %s: medians of %d rounds, signed in against a stand-in of the server "
                    "API, a new article typed into, then the window's close button\n",
                    options.label.c_str(), options.closeRounds);
        std::printf("%-46s %7.1f ms\n", "close button to window gone", median(gone));
        std::printf("%-46s %7.1f ms\n", "close button to end of the process", median(ended));
        std::printf("typed texts on the server after the next launch: %zu of %zu\n", closing.kept, closing.typed);
    }
    return 0;
}
