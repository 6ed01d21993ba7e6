#pragma once
// Faults of the file system and of the process for tests of saving: a file-size limit while a
// scope lasts, and a writer in a child process killed at random moments.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {

// While it lives, this process may write no file beyond `bytes` (a full disk or a quota, as
// the writer sees it): writes past it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Whether the limit is in force.
    bool Active() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_ok = false;
};

// Runs `saveOnce` over and over in a forked child and kills the child with SIGKILL at a
// random moment after its first save has ended, `rounds` times; after each kill `check`
// looks at what was saved. With `readWhileSaving`, `check` also runs over and over while the
// child saves (a reader meanwhile must see whole files too). `saveOnce` gets the number of
// the save (0, 1, ...) in that child.
inline void KillWhileSaving(int rounds, const std::function<void(int)>& saveOnce, const std::function<void(int)>& check,
                            bool readWhileSaving = false)
{
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE(::testing::Message() << "random seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> waitMicroseconds(0, 10000);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            for (int n = 0;; ++n) {
                saveOnce(n);
                if (n == 0 && write(ready[1], "s", 1) != 1)
                    _exit(3);
            }
        }
        close(ready[1]);
        char c = 0;
        const bool saved = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(waitMicroseconds(random));
        while (std::chrono::steady_clock::now() < killAt)
            if (saved && readWhileSaving && !::testing::Test::HasFatalFailure())
                check(round);
            else
                usleep(100);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(saved) << "the child never finished a save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;
        check(round);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace faults
