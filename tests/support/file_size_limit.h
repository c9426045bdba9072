#pragma once

#include <sys/resource.h>

namespace testing_support {

// While it lives, this process may write files of at most the given size,
// root included. What a write past it does is the program's own affair: the
// kernel sends SIGXFSZ, which ends the process unless it ignores the signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        const rlimit lowered{bytes, old_.rlim_max};
        active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return active_; }

private:
    rlimit old_{};
    bool active_ = false;
};

} // namespace testing_support
