#include "tests/support/open_hook.h"

#include <cstdarg>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The mode is there only when a file may be created, named or unnamed.
int openWith(int folder, const char *path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
                            ? static_cast<mode_t>(va_arg(arguments, int))
                            : 0;
    return testing_support::openHook(folder, path, flags, mode);
}

} // namespace

namespace testing_support {

int openUnchanged(int folder, const char *path, int flags, mode_t mode)
{
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

} // namespace testing_support

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openWith(AT_FDCWD, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openWith(folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

// The same functions under their large-file names, which Qt calls.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));
extern "C" int openat64(int folder, const char *path, int flags, ...) __attribute__((alias("openat")));
