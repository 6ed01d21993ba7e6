/*
 * Lets fatal signals and uncaught exceptions run into the process-wide filter and checks the
 * question it asks and what follows each answer. Where the process has to die, the body runs in a
 * child through EXPECT_EXIT, which compares how the child ended and what it wrote to stderr. In a
 * child the signal actions come first, then the answers, and InstallExceptionFilter after them,
 * because the filter keeps the handlers it finds. The two tests at the end run in the test process
 * itself and put back what they change.
 */
#include "CoreTest.h"

#include "core/addin/Globals.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ModSEH.h"
#include "vbrt/MsgBox.h"
#include "vbrt/MsgBoxSeam.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <sys/mman.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <ucontext.h>
#include <cstdio>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// The question, as the child process that meets the failure reports it on stderr.
void ReportQuestions()
{
    vb::MsgBoxSeam::OnShow([](const vb::MsgBoxSeam::Box& box) {
        std::fprintf(stderr, "asked style=%d prompt=%s title=%s\n", box.buttons, box.prompt.toUtf8().constData(),
                     box.title.toUtf8().constData());
        // The process may be killed by a signal right after the answer, without the normal exit
        // that would flush its streams.
        std::fflush(stderr);
    });
}

// A real fault: a write to a page that may not be written.
void Fault()
{
    // The page may be read but not written, so the write below raises a real SIGSEGV. It goes
    // through a volatile pointer so that the compiler cannot drop it. Should the mapping fail, the
    // child ends with code 5 and not by a signal, which the tests report as a failure.
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        std::_Exit(5);
    *static_cast<volatile int*>(page) = 1;
}

// Runs out of stack (the stop is never reached).
volatile int g_stopDepth = -1;

// Each level needs at least 4096 bytes, so a stack of 8 MiB is used up before 2048 levels. The
// volatile stop depth keeps the compiler from treating the recursion as endless, and reading frame
// after the inner call keeps it from becoming a loop that needs no stack.
int Recurse(int depth)
{
    if (depth == g_stopDepth)
        return 0;
    volatile char frame[4096];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[(depth * 7) % sizeof frame];
}

// The actions that the filter finds installed before it are the default ones (a test
// process may have others, such as a sanitizer's).
void DefaultActions()
{
    // Has to run before the filter is installed; afterwards it would take the filter's own
    // handlers away.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sig, SIG_DFL);
}

// The start of a child process: the default actions, the questions reported on stderr and
// the user's answers to them, in order.
void AskWith(std::initializer_list<int> answers)
{
    DefaultActions();
    ReportQuestions();
    for (int answer : answers)
        vb::MsgBoxSeam::QueueAnswer(answer);
}

[[noreturn]] void Throw()
{
    throw std::runtime_error("nobody catches this");
}

// An exception that leaves a function that may not throw goes straight to std::terminate.
void LeaveNoexcept() noexcept
{
    Throw();
}

class ModSEHDeathTest : public ::testing::Test {
protected:
    // In this style the child starts the test program anew instead of only being forked, so it
    // does not inherit locks that other threads of the parent hold at that moment.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ModSEHDeathTest, AbortAfterAFaultEndsTheProcessByTheSignal)
{
    // If Abort let the process go on, the child would leave with code 0 and fail the check for the
    // signal.
    EXPECT_EXIT(
        {
            coretest::UseLanguage(1);
            AskWith({vb::vbAbort});
            ModSEH::InstallExceptionFilter(true);
            Fault();
            std::fprintf(stderr, "went on\n");
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV),
        "asked style=274 prompt=An exception has been caught.You want: title=An secret event has been occured.......");
}

TEST_F(ModSEHDeathTest, AStackOverflowIsAskedAboutOnAStackOfItsOwn)
{
    // A handler running on the exhausted stack would fault again before it could ask. The question
    // in the output therefore shows that the handler had a stack of its own.
    EXPECT_EXIT(
        {
            coretest::UseLanguage(1);
            AskWith({vb::vbAbort});
            ModSEH::InstallExceptionFilter(true);
            std::fprintf(stderr, "%d\n", Recurse(0));
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "asked style=274 prompt=An exception has been caught");
}

TEST_F(ModSEHDeathTest, AbortHandsTheFailureToTheHandlerInstalledBefore)
{
    EXPECT_EXIT(
        {
            coretest::UseLanguage(0);
            AskWith({vb::vbAbort});
            std::signal(SIGFPE, [](int) {
                std::fprintf(stderr, "previous handler\n");
                // Leaves with a code that nothing else in this child uses, so code 7 proves that
                // the earlier handler had the last word. The pattern also fixes the order: the
                // question first, then that handler.
                std::_Exit(7);
            });
            ModSEH::InstallExceptionFilter(true);
            std::raise(SIGFPE);
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "asked style=274 prompt=捕获到一个异常。您要:[^\n]*\nprevious handler");
}

TEST_F(ModSEHDeathTest, APreviousHandlerThatGoesOnLeavesTheFilterAskingForTheOtherSignals)
{
    // SIGFPE is asked about, Abort passes it to the earlier handler, and that one returns, so the
    // code after raise runs. SIGILL then has no earlier handler of its own: it is asked about as
    // well, and its default action ends the child.
    EXPECT_EXIT(
        {
            AskWith({vb::vbAbort, vb::vbAbort});
            std::signal(SIGFPE, [](int) { std::fprintf(stderr, "previous handler\n"); });
            ModSEH::InstallExceptionFilter(true);
            std::raise(SIGFPE);
            std::fprintf(stderr, "went on\n");
            std::raise(SIGILL);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGILL), "asked style=274[^\n]*\nprevious handler\nwent on\nasked style=274");
}

TEST_F(ModSEHDeathTest, IgnoreAfterARealFaultEndsTheProcessWithTheDefaultAction)
{
    // Going on after a real fault would repeat the same forbidden write. Both answers therefore
    // have to end in the default action, neither in an endless row of questions nor in the earlier
    // handler with its code 7.
    for (int answer : {vb::vbIgnore, vb::vbRetry}) {
        EXPECT_EXIT(
            {
                AskWith({answer});
                std::signal(SIGSEGV, [](int) { std::_Exit(7); });  // not reached: the default action ends it
                ModSEH::InstallExceptionFilter(true);
                Fault();
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGSEGV), "asked style=274");
    }
}

TEST_F(ModSEHDeathTest, IgnoreOfASentSignalGoesOnAndTheNextFailureIsAskedAgain)
{
    // A signal sent with raise has no faulty instruction to repeat, so the process can really
    // continue behind it. The second signal shows that the filter is still in place after an
    // Ignore.
    EXPECT_EXIT(
        {
            AskWith({vb::vbIgnore, vb::vbAbort});
            ModSEH::InstallExceptionFilter(true);
            std::raise(SIGILL);
            std::fprintf(stderr, "went on\n");
            std::raise(SIGBUS);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "asked style=274[^\n]*\nwent on\nasked style=274");
}

TEST_F(ModSEHDeathTest, AnUnhandledExceptionIsAskedAboutAndEndsTheProcess)
{
    // A terminate handler may not return to the program, so Ignore cannot save the process here
    // and ends it just as Abort does.
    for (int answer : {vb::vbAbort, vb::vbIgnore}) {
        EXPECT_EXIT(
            {
                AskWith({answer});
                ModSEH::InstallExceptionFilter(true);
                LeaveNoexcept();
            },
            ::testing::KilledBySignal(SIGABRT), "asked style=274");
    }
}

// std::abort does not return even when a handler for SIGABRT does, so Retry cannot keep the
// process alive.
TEST_F(ModSEHDeathTest, TheRetryDefaultNeverHangs)
{
    // With nothing queued the seam answers the default button, Retry.
    EXPECT_EXIT(
        {
            AskWith({});
            vb::MsgBoxSeam::Activate();
            ModSEH::InstallExceptionFilter(true);
            ModSEH::InstallExceptionFilter(true);  // a second connection keeps the first's previous handlers
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "asked style=274");
}

TEST_F(ModSEHDeathTest, AQuestionThatCannotRunEndsTheProcessInsteadOfHanging)
{
    // The box's thread stops (as when the failure holds a lock the box needs): the watchdog
    // ends the process with the signal's default action after a few seconds.
    EXPECT_EXIT(
        {
            DefaultActions();
            vb::MsgBoxSeam::OnShow([](const vb::MsgBoxSeam::Box&) {
                std::fprintf(stderr, "stuck\n");
                // Much longer than the watchdog waits. An end by the signal can then only come
                // from the watchdog, not from a box that finally returned.
                std::this_thread::sleep_for(std::chrono::minutes(2));
            });
            ModSEH::InstallExceptionFilter(true);
            Fault();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "stuck");
}

TEST_F(ModSEHDeathTest, TheRealBoxIsShownFromTheSignalHandler)
{
    // No seam: the box is a real modal window, answered here by a click on Abort.
    EXPECT_EXIT(
        {
            DefaultActions();
            coretest::UseLanguage(1);
            QTimer::singleShot(100, [] {
                // Runs 100 ms after the start, while the box opened by the fault at 0 ms is
                // waiting for an answer. Code 3 means that no box was open by then, and code 4,
                // from the timer below, that the process was still alive after five seconds.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) {
                    std::fprintf(stderr, "no box\n");
                    std::_Exit(3);
                }
                std::fprintf(stderr, "box: %s / %s\n", box->windowTitle().toUtf8().constData(),
                             box->text().toUtf8().constData());
                box->button(QMessageBox::Abort)->click();
            });
            ModSEH::InstallExceptionFilter(true);
            QTimer::singleShot(0, [] { Fault(); });
            QTimer::singleShot(5000, [] { std::_Exit(4); });
            QCoreApplication::exec();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV),
        "box: An secret event has been occured....... / An exception has been caught.You want:");
}

// No timer clicks here, so the box has to give up waiting by itself. If it is still open after 60
// seconds, the last timer ends the child with code 4 and the check for the signal fails.
TEST_F(ModSEHDeathTest, ABoxNobodyCanSeeAnswersAbortByItself)
{
    // Offscreen, with nobody to click: the process still ends, by the signal.
    EXPECT_EXIT(
        {
            DefaultActions();
            ModSEH::InstallExceptionFilter(true);
            QTimer::singleShot(0, [] { Fault(); });
            QTimer::singleShot(60000, [] { std::_Exit(4); });
            QCoreApplication::exec();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(ModSEH, InstallingKeepsThePreviousHandlersAndUninstallingPutsThemBack)
{
    struct sigaction mine {};
    // Does nothing; only its address matters, which is compared after the filter has been removed.
    mine.sa_handler = [](int) {};
    sigemptyset(&mine.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGBUS, &mine, &saved), 0);
    const std::terminate_handler before = std::get_terminate();

    ModSEH::InstallExceptionFilter(true);
    EXPECT_TRUE(ModSEH::Installed());
    // The second installation may not take the filter's own handlers for the previous ones, or
    // removing the filter would put the filter back.
    ModSEH::InstallExceptionFilter(true);
    EXPECT_TRUE(ModSEH::Installed());
    // One removal undoes both installations; they are not counted.
    ModSEH::InstallExceptionFilter(false);
    EXPECT_FALSE(ModSEH::Installed());
    struct sigaction now {};
    // Without a new action, sigaction only reports the current one and changes nothing.
    sigaction(SIGBUS, nullptr, &now);
    EXPECT_EQ(now.sa_handler, mine.sa_handler);
    EXPECT_EQ(std::get_terminate(), before);

    // Puts back the action that the test process had before this test.
    sigaction(SIGBUS, &saved, nullptr);
}

TEST(ModSEH, TheFilterAsksAndAnswersAndHandsTheContextBack)
{
    coretest::UseLanguage(1);
    // The answers are used in this order: Abort gives EXCEPTION_CONTINUE_SEARCH, while Retry and
    // Ignore both give EXCEPTION_CONTINUE_EXECUTION. The filter is called directly, without a
    // signal, so its result can be compared and the process lives on.
    vb::MsgBoxSeam::QueueAnswer(vb::vbAbort);
    vb::MsgBoxSeam::QueueAnswer(vb::vbRetry);
    vb::MsgBoxSeam::QueueAnswer(vb::vbIgnore);
    ucontext_t context;
    // Filled with a known byte so that any change the filter makes to the context shows up in the
    // comparison at the end.
    std::memset(&context, 0x5A, sizeof context);
    ModSEH::ExceptionPointers info{SIGSEGV, nullptr, &context};
    EXPECT_EQ(ModSEH::TopLevelExceptionFilter(info), ModSEH::EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(ModSEH::TopLevelExceptionFilter(info), ModSEH::EXCEPTION_CONTINUE_EXECUTION);
    EXPECT_EQ(ModSEH::TopLevelExceptionFilter(info), ModSEH::EXCEPTION_CONTINUE_EXECUTION);
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 3u);
    for (const auto& box : vb::MsgBoxSeam::Shown()) {
        EXPECT_EQ(box.buttons, 274);
        EXPECT_EQ(box.prompt, QStringLiteral("An exception has been caught.You want:"));
        EXPECT_EQ(box.title, QStringLiteral("An secret event has been occured......."));
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(&context);
    for (std::size_t i = 0; i < sizeof context; ++i)
        ASSERT_EQ(bytes[i], 0x5A) << i;
    // Drops the recorded boxes, which later tests in this process would otherwise find.
    vb::MsgBoxSeam::Reset();
    coretest::UseLanguage(0);
}

}  // namespace
