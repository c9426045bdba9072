#include "tests/support/owner_permissions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> kept{false};

// Whether the owner permission bits of a file or folder deny the access.
bool denied(const char *path, mode_t needed)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && (info.st_mode & needed) != needed;
}

// The folder a path names a file in.
std::string folderOf(const char *path)
{
    const std::string name(path);
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

// Whether the owner of the file at path, were this process that owner and an
// ordinary user, would be refused what the flags ask for: an existing file
// needs the owner's bits for the access asked for; a new file, named or
// unnamed (O_TMPFILE names its folder), needs the owner's write and search
// bits on its folder. An open that checks no permission (O_PATH), or of a
// path that cannot be looked at, is left to the system.
bool deniedToOwner(const char *path, int flags)
{
    if (!kept.load() || (flags & O_PATH))
        return false;
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return denied(path, S_IWUSR | S_IXUSR);
    struct stat info {};
    if (::stat(path, &info) != 0)
        return (flags & O_CREAT) && errno == ENOENT && denied(folderOf(path).c_str(), S_IWUSR | S_IXUSR);
    if ((flags & O_CREAT) && (flags & O_EXCL))
        return false; // fails as existing, whoever asks
    mode_t needed = 0;
    switch (flags & O_ACCMODE) {
    case O_RDONLY: needed = S_IRUSR; break;
    case O_WRONLY: needed = S_IWUSR; break;
    default: needed = S_IRUSR | S_IWUSR; break;
    }
    return (info.st_mode & needed) != needed;
}

// The path that a path relative to an open folder names.
std::string pathFrom(int folder, const char *path)
{
    if (folder == AT_FDCWD || path[0] == '/')
        return path;
    char name[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = ::readlink(link.c_str(), name, sizeof name - 1);
    return length < 0 ? std::string(path) : std::string(name, static_cast<std::size_t>(length)) + '/' + path;
}

} // namespace

namespace testing_support {

bool refusedToOwner(int folder, const char *path, int flags)
{
    return kept.load() && deniedToOwner(pathFrom(folder, path).c_str(), flags);
}

OwnerPermissions::OwnerPermissions()
{
    kept = true;
}

OwnerPermissions::~OwnerPermissions()
{
    kept = false;
}

} // namespace testing_support
