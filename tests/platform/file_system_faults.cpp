#include "tests/platform/file_system_faults.h"

#include <cerrno>
#include <cstdarg>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int syncError = 0;
bool namedOnly = false;
int refused = 0;

int openFile(int folder, const char *path, int flags, va_list arguments)
{
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = (flags & O_CREAT) || unnamed ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
    if (unnamed && namedOnly) {
        ++refused;
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

} // namespace

extern "C" int fsync(int fd)
{
    if (syncError != 0) {
        errno = syncError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openFile(AT_FDCWD, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openFile(folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

// The same functions under their large-file names, which Qt calls.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));
extern "C" int openat64(int folder, const char *path, int flags, ...) __attribute__((alias("openat")));

namespace testing_support {

FileSystemFault::FileSystemFault(bool named, int error)
{
    namedOnly = named;
    syncError = error;
    refused = 0;
}

FileSystemFault::~FileSystemFault()
{
    namedOnly = false;
    syncError = 0;
}

int FileSystemFault::refusedUnnamed() const
{
    return refused;
}

} // namespace testing_support
