#include "core/support/ModSEH.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/settings/SettingEnums.h"
#include "resources/StringIds.h"
#include "vbrt/LoadResString.h"
#include "vbrt/MsgBox.h"
#include "vbrt/MsgBoxSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <semaphore.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int QuestionStyle = vb::vbAbortRetryIgnore + vb::vbCritical + vb::vbDefaultButton2;  // 274
// The alternate stack the question runs on after a stack overflow.
constexpr std::size_t AltStackSize = 1024 * 1024;
// Milliseconds after which a box that nobody can see (no display) answers Abort.
constexpr int UnseenAnswerMs = 10000;
// Seconds without a sign of life from the box's event loop before the watchdog ends the process.
constexpr int WatchdogSeconds = 5;

struct sigaction g_previous[NSIG];
bool g_kept[NSIG] = {};
std::terminate_handler g_previousTerminate = nullptr;
bool g_terminateKept = false;
std::atomic<bool> g_inFilter{false};

// The watchdog: a thread made at the first installation that waits for a question to begin.
sem_t g_watchStart;
std::atomic<bool> g_watching{false};
std::atomic<uint32_t> g_heartbeat{0};
std::atomic<int> g_watchSignal{0};
std::atomic<bool> g_watchdogQuit{false};
std::thread* g_watchdog = nullptr;
bool g_watchdogMade = false;

void OnSignal(int sig, siginfo_t* info, void* context);
void OnTerminate();

bool IsOurs(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == &OnSignal;
}

// A signal the processor raised for an instruction it could not run (as opposed to one sent
// by kill, raise, abort or a timer).
bool IsFault(const siginfo_t* info)
{
    return info && info->si_code > 0;
}

// Hands the signal to the action installed before ours: for a fault, returning runs the
// faulting instruction again, which raises the signal again for that action; a sent signal is
// raised again and arrives when the handler returns.
void PassOn(int sig, const siginfo_t* info)
{
    if (sig > 0 && sig < NSIG && g_kept[sig])
        sigaction(sig, &g_previous[sig], nullptr);
    else
        signal(sig, SIG_DFL);
    if (!IsFault(info))
        raise(sig);
}

// Ends the process with the signal's default action, once the handler returns.
void EndWithDefault(int sig, const siginfo_t* info)
{
    signal(sig, SIG_DFL);
    if (!IsFault(info))
        raise(sig);
}

void Watchdog()
{
    for (;;) {
        while (sem_wait(&g_watchStart) != 0 && errno == EINTR) {
        }
        if (g_watchdogQuit.load())
            return;
        uint32_t last = g_heartbeat.load();
        int stale = 0;
        while (g_watching.load()) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const uint32_t now = g_heartbeat.load();
            if (now != last) {
                last = now;
                stale = 0;
                continue;
            }
            if (++stale >= WatchdogSeconds && g_watching.load()) {
                // The question cannot run (its thread waits for something the failure holds).
                int sig = g_watchSignal.load();
                if (sig == 0)
                    sig = SIGABRT;
                signal(sig, SIG_DFL);
                kill(getpid(), sig);
                _exit(128 + sig);
            }
        }
    }
}

void MakeWatchdog()
{
    if (g_watchdogMade)
        return;
    if (sem_init(&g_watchStart, 0, 0) != 0)
        return;
    g_watchdog = new std::thread(&Watchdog);
    g_watchdogMade = true;
}

void StopWatchdog()
{
    if (!g_watchdogMade)
        return;
    g_watchdogQuit = true;
    sem_post(&g_watchStart);
    g_watchdog->join();
    delete g_watchdog;
    g_watchdog = nullptr;
    sem_destroy(&g_watchStart);
    g_watchdogMade = false;
    g_watchdogQuit = false;
}

// The filter's code lives in this library: when the library ends (dlclose, or a normal end
// of the process) the handlers it replaced are put back and the watchdog ends, so that no
// signal ever reaches code that is gone.
struct LibraryEnd {
    ~LibraryEnd();
} g_libraryEnd;

void MakeAltStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0)
        return;
    // An alternate stack of the thread's own that is large enough stays; a smaller one (a
    // sanitizer's, a crash reporter's) is replaced, since the question runs a window's event
    // loop on it.
    if (!(current.ss_flags & SS_DISABLE) && current.ss_size >= AltStackSize)
        return;
    if (current.ss_flags & SS_ONSTACK)
        return;
    void* memory = mmap(nullptr, AltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = AltStackSize;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0)
        munmap(memory, AltStackSize);
}

QString Text(int32_t id, const char* english)
{
    try {
        return gobjLanguage()->GetString(id);
    } catch (...) {
    }
    try {
        if (vb::HasResString(id + lngEnglish * LanguageIdStep))
            return vb::LoadResString(id + lngEnglish * LanguageIdStep);
    } catch (...) {
    }
    return QString::fromLatin1(english);
}

int AskUser()
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return vb::vbAbort;
    const QString prompt = Text(strings::ExceptionPrompt, "An exception has been caught.You want:");
    const QString title = Text(strings::ExceptionTitle, "An secret event has been occured.......");
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [] { g_heartbeat.fetch_add(1); });
    heartbeat.start(200);
    // Without a display nobody can answer: after a while the box answers Abort itself, so a
    // failure in a program run without a screen (a test run) still ends.
    QTimer unseen;
    unseen.setSingleShot(true);
    QObject::connect(&unseen, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (QAbstractButton* abort = box->button(QMessageBox::Abort))
                abort->click();
    });
    const QString platform = QGuiApplication::platformName();
    if (!vb::MsgBoxSeam::Active() && (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")))
        unseen.start(UnseenAnswerMs);
    int answer = vb::vbAbort;
    try {
        answer = vb::MsgBox(prompt, QuestionStyle, title);
    } catch (...) {
        answer = vb::vbAbort;
    }
    return answer;
}

void OnSignal(int sig, siginfo_t* info, void* context)
{
    if (g_inFilter.exchange(true)) {
        // A failure while the question is asked, or after it was answered for good.
        PassOn(sig, info);
        return;
    }
    const int32_t answer = ModSEH::TopLevelExceptionFilter(ModSEH::ExceptionPointers{sig, info, context});
    if (answer == ModSEH::EXCEPTION_CONTINUE_SEARCH) {
        PassOn(sig, info);
        // The previous action has this signal now; should it let the program go on, the
        // filter asks again at the next failure of the other signals.
        g_inFilter = false;
        return;
    }
    if (IsFault(info)) {
        EndWithDefault(sig, info);
        return;
    }
    // A sent signal is ignored; the next failure is asked about again.
    g_inFilter = false;
}

void OnTerminate()
{
    if (!g_inFilter.exchange(true)) {
        const int32_t answer = ModSEH::TopLevelExceptionFilter(ModSEH::ExceptionPointers{});
        if (answer == ModSEH::EXCEPTION_CONTINUE_SEARCH && g_previousTerminate)
            g_previousTerminate();  // normally reports the exception and aborts
        // An exception that reached here cannot be resumed.
        signal(SIGABRT, SIG_DFL);
        std::abort();
    }
    if (g_previousTerminate)
        g_previousTerminate();
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

namespace ModSEH {

void InstallExceptionFilter(bool install)
{
    if (install) {
        MakeWatchdog();
        MakeAltStack();
        for (int sig : FatalSignals) {
            struct sigaction current {};
            sigaction(sig, nullptr, &current);
            if (IsOurs(current))
                continue;
            struct sigaction ours {};
            ours.sa_sigaction = &OnSignal;
            ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigemptyset(&ours.sa_mask);
            if (sigaction(sig, &ours, &g_previous[sig]) == 0)
                g_kept[sig] = true;
        }
        const std::terminate_handler current = std::get_terminate();
        if (current != &OnTerminate) {
            g_previousTerminate = std::set_terminate(&OnTerminate);
            g_terminateKept = true;
        }
        return;
    }
    for (int sig : FatalSignals) {
        if (!g_kept[sig])
            continue;
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        if (IsOurs(current))
            sigaction(sig, &g_previous[sig], nullptr);
        g_kept[sig] = false;
    }
    if (g_terminateKept) {
        if (std::get_terminate() == &OnTerminate)
            std::set_terminate(g_previousTerminate);
        g_previousTerminate = nullptr;
        g_terminateKept = false;
    }
}

bool Installed()
{
    for (int sig : FatalSignals) {
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        if (!IsOurs(current))
            return false;
    }
    return std::get_terminate() == &OnTerminate;
}

int32_t TopLevelExceptionFilter(const ExceptionPointers& exceptionInfo)
{
    // The watchdog starts before anything here may need a lock that the failure holds.
    g_watchSignal = exceptionInfo.Signal;
    g_heartbeat.fetch_add(1);
    g_watching = true;
    if (g_watchdogMade)
        sem_post(&g_watchStart);

    // The processor context is kept aside while the question runs and handed back as it was.
    ucontext_t local;
    if (exceptionInfo.Context)
        std::memcpy(&local, exceptionInfo.Context, sizeof local);

    const int answer = AskUser();
    const int32_t result = answer == vb::vbAbort ? EXCEPTION_CONTINUE_SEARCH : EXCEPTION_CONTINUE_EXECUTION;

    if (exceptionInfo.Context)
        std::memcpy(exceptionInfo.Context, &local, sizeof local);
    g_watching = false;
    return result;
}

}  // namespace ModSEH

namespace {

LibraryEnd::~LibraryEnd()
{
    ModSEH::InstallExceptionFilter(false);
    StopWatchdog();
}

}  // namespace
