#pragma once

// Files that are not regular files, made under a path for tests that put one
// where a ROM was. Each returns false where this process may not make it.

#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

inline bool makeFifo(const std::string &path)
{
    return ::mkfifo(path.c_str(), 0644) == 0;
}

// A socket bound to the path; the socket itself is closed again.
inline bool makeSocket(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// A device node with the null device's numbers; only root may make one.
inline bool makeDevice(const std::string &path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

} // namespace testing_support
