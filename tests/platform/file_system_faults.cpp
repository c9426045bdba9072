#include "tests/platform/file_system_faults.h"

#include "tests/support/open_hook.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int syncError = 0;
bool namedOnly = false;
int refused = 0;

} // namespace

extern "C" int fsync(int fd)
{
    if (syncError != 0) {
        errno = syncError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace testing_support {

int openHook(int folder, const char *path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE && namedOnly) {
        ++refused;
        errno = EOPNOTSUPP;
        return -1;
    }
    return openUnchanged(folder, path, flags, mode);
}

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
