#include "tests/support/owner_permissions.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> kept{false};

// Whether the owner of the file at path, were this process that owner and an
// ordinary user, would be refused the access the flags ask for. An open that
// checks no permission of the file (O_PATH), that must create it (O_EXCL), or
// of a path that cannot be looked at, is left to the system.
bool refusedToOwner(const char *path, int flags)
{
    if (!kept.load() || (flags & O_PATH) || ((flags & O_CREAT) && (flags & O_EXCL)))
        return false;
    struct stat info {};
    if (::stat(path, &info) != 0)
        return false;
    mode_t needed = 0;
    switch (flags & O_ACCMODE) {
    case O_RDONLY: needed = S_IRUSR; break;
    case O_WRONLY: needed = S_IWUSR; break;
    default: needed = S_IRUSR | S_IWUSR; break;
    }
    return (info.st_mode & needed) != needed;
}

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    // The mode is there only when a file may be created.
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (refusedToOwner(path, flags)) {
        errno = EACCES;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

// The same function under its large-file name, which Qt calls.
extern "C" int open64(const char *path, int flags, ...) __attribute__((alias("open")));

namespace testing_support {

OwnerPermissions::OwnerPermissions()
{
    kept = true;
}

OwnerPermissions::~OwnerPermissions()
{
    kept = false;
}

} // namespace testing_support
