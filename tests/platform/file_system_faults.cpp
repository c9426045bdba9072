/*
 * Replaces fsync, close, fpathconf and linkat for the whole test program and decides its opens, so
 * that chosen calls fail under code that runs unmodified. The replacements read one set of
 * globals, which a FileSystemFault fills when made and puts back to passing calls on when
 * destroyed. Opens and closes meet in temporaryFiles: openHook notes a descriptor there and close
 * looks it up.
 */
#include "tests/platform/file_system_faults.h"

#include "tests/support/open_hook.h"
#include "tests/support/owner_permissions.h"

#include <algorithm>
#include <cerrno>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using testing_support::FileSystemFaults;

FileSystemFaults faults;
bool watching = false; // while a FileSystemFault lives
int refused = 0;
std::vector<std::string> names;
std::vector<int> temporaryFiles; // open, made while closeError is set

bool isFolder(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

extern "C" int fsync(int fd)
{
    const int error = isFolder(fd) ? faults.folderSyncError : faults.fileSyncError;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int close(int fd)
{
    const auto made = std::find(temporaryFiles.begin(), temporaryFiles.end(), fd);
    if (made == temporaryFiles.end())
        return static_cast<int>(::syscall(SYS_close, fd));
    // Forgotten first, since the kernel may give the same number to a later open, whose close must
    // succeed. errno is set after the system call, which could overwrite it.
    temporaryFiles.erase(made);
    ::syscall(SYS_close, fd);
    errno = faults.closeError;
    return -1;
}

extern "C" long fpathconf(int fd, int name)
{
    if (name == _PC_NAME_MAX && faults.nameMax != 0)
        return faults.nameMax;
    // RTLD_NEXT finds the C library's function behind this one; calling fpathconf by name would
    // recurse without end.
    static const auto system = reinterpret_cast<long (*)(int, int)>(::dlsym(RTLD_NEXT, "fpathconf"));
    return system(fd, name);
}

extern "C" int linkat(int folder, const char *path, int newFolder, const char *newPath, int flags)
{
    const int linked = static_cast<int>(::syscall(SYS_linkat, folder, path, newFolder, newPath, flags));
    if (linked == 0 && watching)
        names.emplace_back(newPath);
    return linked;
}

namespace testing_support {

int openHook(int folder, const char *path, int flags, mode_t mode)
{
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared: a plain open of a
    // folder shares a bit with it.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    if (unnamed && faults.namedOnly) {
        ++refused;
        errno = EOPNOTSUPP;
        return -1;
    }
    if (refusedToOwner(folder, path, flags)) {
        errno = EACCES;
        return -1;
    }
    const int fd = openUnchanged(folder, path, flags, mode);
    const bool named = (flags & O_CREAT) && (flags & O_EXCL);
    if (fd >= 0 && named && watching)
        names.emplace_back(path);
    if (fd >= 0 && (unnamed || named) && faults.closeError != 0)
        temporaryFiles.push_back(fd);
    return fd;
}

FileSystemFault::FileSystemFault(const FileSystemFaults &set)
{
    faults = set;
    watching = true;
    refused = 0;
    names.clear();
    temporaryFiles.clear();
}

FileSystemFault::~FileSystemFault()
{
    faults = {};
    watching = false;
    temporaryFiles.clear();
}

int FileSystemFault::refusedUnnamed() const
{
    return refused;
}

std::vector<std::string> FileSystemFault::namesGiven() const
{
    return names;
}

} // namespace testing_support
