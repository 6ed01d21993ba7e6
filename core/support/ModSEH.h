#pragma once
// The process-wide filter for failures that nothing handles: the fatal signals SIGSEGV,
// SIGBUS, SIGFPE, SIGILL and SIGABRT, and C++ exceptions that leave the program
// (std::terminate). When one comes, the filter asks the user what to do (text ExceptionPrompt,
// title text ExceptionTitle, Abort, Retry and Ignore with Retry preselected: MsgBox style 274).
//
// The answers:
//   Abort   passes the failure on as if the filter were not there: the handler that was
//           installed before (for a signal: its previous action, normally the default that
//           ends the process; for an exception: the previous terminate handler) takes it.
//   Retry,  the program goes on only where that is safe: after a signal that was sent to the
//   Ignore  process (kill, raise, an alarm of the program's own) the signal is ignored and the
//           program continues. After a real fault (the processor could not run an
//           instruction) running on would fault again or run on from a broken state, and an
//           exception that reached std::terminate cannot be resumed, so the process ends at
//           once with the signal's default action (SIGABRT for an exception), without the
//           previous handler. An abort() ends the process in any case.
//
// The question is asked only on the thread that runs the Qt application (windows can be
// shown there alone); on any other thread, or without an application, the answer is Abort.
// It runs on an alternate signal stack of 1 MiB on the thread that installed the filter, so
// that a stack overflow can be asked about too. While the question is on screen a watchdog
// thread checks that the box's event loop keeps running; when it stops (the failure came with
// a lock held that the box needs), the process ends with the signal's default action after a
// few seconds, so it never hangs. A second failure while the question is asked is passed on
// at once. Without a display (the offscreen or minimal platform) nobody can answer, so the box
// answers Abort by itself after 10 seconds. Texts come from the language object; when they
// cannot be read, the English texts are used.
//
// The filter ends with the library that holds it: when the library is unloaded, or the process
// ends normally, the kept handlers are put back first.
//
// Tests use the MsgBox seam (vbrt/MsgBoxSeam.h): the question is recorded and answered from
// the seam's queue.
#include <csignal>
#include <cstdint>

namespace ModSEH {

// What the filter is told of a failure.
struct ExceptionPointers {
    int Signal = 0;                   // the signal; 0 for an exception that reached std::terminate
    const siginfo_t* Info = nullptr;  // the signal's record (nullptr for an exception)
    void* Context = nullptr;          // the processor context at the fault (a ucontext_t)
};

// The filter's answers.
constexpr int32_t EXCEPTION_CONTINUE_SEARCH = 0;      // pass the failure on
constexpr int32_t EXCEPTION_CONTINUE_EXECUTION = -1;  // go on (where that is safe, see above)

// true: makes TopLevelExceptionFilter the filter of the process and keeps what it replaces
// (installing again while it is the filter keeps the earlier kept handlers); false: puts the
// kept handlers back.
void InstallExceptionFilter(bool install);
// Whether the filter is installed now.
bool Installed();

// Asks the question and answers: Abort gives EXCEPTION_CONTINUE_SEARCH, Retry and Ignore
// EXCEPTION_CONTINUE_EXECUTION. The processor context is copied and handed back unchanged.
int32_t TopLevelExceptionFilter(const ExceptionPointers& exceptionInfo);

}  // namespace ModSEH
