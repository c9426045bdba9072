#include "platform/memorystream.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::int32_t MaxSize = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void fail(const char *what, const std::string &path, const std::string &reason)
{
    throw StreamError(std::string(what) + " \"" + path + "\": " + reason);
}

// Closes a file descriptor however the scope is left.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor()
    {
        const int error = errno; // the failure that may have ended the scope
        if (fd >= 0)
            ::close(fd);
        errno = error;
    }

    int fd;
};

// The file that a save replaces: its name in its folder, which is held open,
// for reading where the user may read it, so that it can be synced.
struct Target {
    Descriptor folder;
    std::string name;
    bool syncable = false;
};

// A path as its folder and the name in it.
struct Place {
    std::string folder, name;
};

Place split(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file that a save to path writes. A symbolic link is followed to its
// target, also a dangling one, so that the link stays and its target is
// replaced. Each step starts from the folder of the one before, so no path
// is ever put together longer than the ones given.
Target findTarget(const std::string &path)
{
    Place place = split(path);
    Target target{Descriptor(::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), place.name};
    for (int links = 0;; ++links) {
        if (target.folder.fd < 0)
            fail("Unable to create file", path, std::strerror(errno));
        if (target.name.empty())
            fail("Unable to create file", path, std::strerror(EISDIR));
        char link[PATH_MAX];
        const ssize_t length = ::readlinkat(target.folder.fd, target.name.c_str(), link, sizeof link);
        if (length < 0 && (errno == EINVAL || errno == ENOENT)) {
            // Not a link, or nothing there yet. A folder the user may only
            // search and write, not read, saves too, but cannot be synced.
            Descriptor readable(::openat(target.folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (readable.fd >= 0) {
                target.folder = std::move(readable);
                target.syncable = true;
            }
            return target;
        }
        if (length < 0)
            fail("Unable to create file", path, std::strerror(errno));
        if (links == 40 || static_cast<std::size_t>(length) == sizeof link)
            fail("Unable to create file", path, std::strerror(links == 40 ? ELOOP : ENAMETOOLONG));
        // A relative target lies in the link's folder; openat ignores that
        // folder for an absolute one.
        place = split(std::string(link, static_cast<std::size_t>(length)));
        target = {Descriptor(::openat(target.folder.fd, place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
                  place.name};
    }
}

// The longest name that every file system holds: 255 bytes are at most 255
// characters, the limit of those that count in characters (FAT, exFAT, whose
// drivers report a limit of 1530 bytes) as of those that count in bytes.
constexpr std::size_t NameMax = 255;

// A name for the temporary file of a save of the file named name: that name,
// a dot and six random letters or digits ("rom.gb.Xa3k9Q"). Where this would
// not fit the folder's limit for a name, the end of the file's own name is
// left out (at a character's start), so that the temporary name is no longer
// than it: it fits wherever the name fits.
std::string temporaryName(const std::string &name, std::size_t limit)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i)
        suffix += Letters[std::uniform_int_distribution<std::size_t>(0, sizeof Letters - 2)(random)];
    if (name.size() + suffix.size() <= limit)
        return name + suffix;
    const std::size_t room = std::min(limit, name.size());
    std::size_t kept = room > suffix.size() ? room - suffix.size() : 0;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept; // a UTF-8 continuation byte: the character starts before it
    return name.substr(0, kept) + suffix;
}

// Makes a name for the temporary file with make (which returns -1 and sets
// errno on failure), trying new names while one is taken. Keeps the name
// made and returns what make returned.
template <class Make>
int giveName(const Target &target, std::string &temporary, Make make)
{
    const long reported = ::fpathconf(target.folder.fd, _PC_NAME_MAX);
    const std::size_t limit = reported > 0 ? std::min(static_cast<std::size_t>(reported), NameMax) : NameMax;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string name = temporaryName(target.name, limit);
        const int made = make(name.c_str());
        if (made >= 0) {
            temporary = name;
            return made;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The entry in /proc of the file open as fd, through which an unnamed file
// is given a name.
std::string procEntry(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Whether the unnamed file open as fd can be given a name: its entry in
// /proc, which a sandbox, a chroot or a small container may not have, names it.
bool canBeNamed(int fd)
{
    struct stat file {}, entry {};
    return ::fstat(fd, &file) == 0 && ::stat(procEntry(fd).c_str(), &entry) == 0 && file.st_dev == entry.st_dev
           && file.st_ino == entry.st_ino;
}

} // namespace

void MemoryStream::setPosition(std::int32_t position)
{
    position_ = position;
}

std::int32_t MemoryStream::read(void *target, std::int32_t count)
{
    if (count <= 0 || position_ < 0 || position_ >= size())
        return 0;
    const std::int32_t copied = std::min(count, size() - position_);
    std::memcpy(target, bytes_.data() + position_, static_cast<std::size_t>(copied));
    position_ += copied;
    return copied;
}

std::int32_t MemoryStream::write(const void *source, std::int32_t count)
{
    if (count <= 0 || position_ < 0)
        return 0;
    if (count > MaxSize - position_)
        throw StreamError("Stream write error: the block cannot grow past 2147483647 bytes");
    const std::int32_t end = position_ + count;
    if (end > size())
        bytes_.resize(static_cast<std::size_t>(end)); // new bytes are zero
    std::memcpy(bytes_.data() + position_, source, static_cast<std::size_t>(count));
    position_ = end;
    return count;
}

void MemoryStream::loadFromFile(const std::string &path)
{
    const QByteArray name = QFile::encodeName(QString::fromStdString(path));

    // Opened without blocking, so that a FIFO cannot stall us waiting for a
    // writer; the type check on the open descriptor then lets only a regular
    // file through, for which the flag changes nothing.
    const Descriptor fd{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.fd < 0)
        fail("Unable to open file", path, std::strerror(errno));

    struct stat info {};
    if (::fstat(fd.fd, &info) != 0)
        fail("Unable to open file", path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        fail("Unable to open file", path, "it is a directory");
    if (!S_ISREG(info.st_mode))
        fail("Unable to open file", path, "it is not a regular file");
    if (info.st_size > MaxSize)
        fail("Unable to load file", path, "it is larger than 2147483647 bytes");

    QFile file;
    if (!file.open(fd.fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        fail("Unable to open file", path, file.errorString().toStdString());
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(info.st_size));
    auto *data = reinterpret_cast<char *>(buffer.data());
    qint64 done = 0;
    while (done < info.st_size) {
        const qint64 got = file.read(data + done, info.st_size - done);
        if (got < 0)
            fail("Unable to read file", path, "read error: " + file.errorString().toStdString());
        if (got == 0)
            fail("Unable to read file", path, "read error: the file ended early");
        done += got;
    }
    bytes_.swap(buffer);
}

void MemoryStream::saveToFile(const std::string &path) const
{
    if (path.empty())
        fail("Unable to create file", path, "no file name given");

    // The bytes go to a temporary file beside the target, which replaces the
    // target only once every byte is written and synced; any failure before
    // that leaves the old file whole and removes the temporary file.
    const Target target = findTarget(path);
    struct stat old {};
    const bool exists = ::fstatat(target.folder.fd, target.name.c_str(), &old, 0) == 0;
    if (!exists && errno != ENOENT)
        fail("Unable to create file", path, std::strerror(errno));
    if (exists) {
        // Only what an open takes is replaced: a regular file that the user
        // may write. Anything else in its place (a FIFO, a device, a socket)
        // is never opened, and a file the system will not let the user write
        // (its permissions, a read-only mount) is opened for writing, without
        // emptying it, only to ask.
        if (S_ISDIR(old.st_mode))
            fail("Unable to create file", path, std::strerror(EISDIR));
        if (!S_ISREG(old.st_mode))
            fail("Unable to create file", path, "it is not a regular file");
        const Descriptor writable(
            ::openat(target.folder.fd, target.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (writable.fd < 0 || ::fstat(writable.fd, &old) != 0)
            fail("Unable to create file", path, std::strerror(errno));
        if (!S_ISREG(old.st_mode))
            fail("Unable to create file", path, "it is not a regular file");
    }

    // Unnamed where the file system has such files and /proc can name them,
    // so that nothing can be left beside the target until the very end; else
    // named from the start. A new file takes the usual permissions, less the
    // user's umask.
    const mode_t mode = exists ? 0600 : 0666;
    Descriptor file(::openat(target.folder.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file.fd >= 0 && !canBeNamed(file.fd)) {
        file = Descriptor(-1);
        errno = EOPNOTSUPP;
    }
    std::string temporary; // its name in the folder, once it has one
    if (file.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        file.fd = giveName(target, temporary, [&](const char *name) {
            return ::openat(target.folder.fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
    }
    if (file.fd < 0)
        fail("Unable to create file", path, std::strerror(errno));
    // Drops the temporary file, leaving the old one as it was, and throws.
    const auto discard = [&](const std::string &reason) {
        if (!temporary.empty())
            ::unlinkat(target.folder.fd, temporary.c_str(), 0);
        fail("Unable to write file", path, reason);
    };
    // The file keeps its permissions. A file system without them (a FAT
    // memory card) refuses the change, which then means nothing there.
    if (exists)
        (void)::fchmod(file.fd, old.st_mode & 07777);

    // A write may stop short without an error (a full disk, a file size
    // limit); writing the rest then reports why.
    const auto *data = reinterpret_cast<const char *>(bytes_.data());
    const std::size_t total = bytes_.size();
    std::size_t done = 0;
    while (done < total) {
        const ssize_t written = ::write(file.fd, data + done, total - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            discard(std::strerror(written < 0 ? errno : EIO));
        done += static_cast<std::size_t>(written);
    }
    // Only a file whose every byte is on the disk replaces the old one: some
    // file systems (network shares among them) report a lack of space or a
    // failed write only when the data is synced. One that cannot sync at all
    // says so with EINVAL; what was written is then as final as it gets there.
    if (::fsync(file.fd) != 0 && errno != EINVAL)
        discard(std::string("sync error: ") + std::strerror(errno));
    if (temporary.empty()) {
        const std::string self = procEntry(file.fd);
        if (giveName(target, temporary, [&](const char *name) {
                return ::linkat(AT_FDCWD, self.c_str(), target.folder.fd, name, AT_SYMLINK_FOLLOW);
            }) < 0)
            discard(std::strerror(errno));
    }
    // Network file systems may report a failed write only when the file is closed.
    if (::close(std::exchange(file.fd, -1)) != 0)
        discard(std::strerror(errno));
    if (::renameat(target.folder.fd, temporary.c_str(), target.folder.fd, target.name.c_str()) != 0)
        discard(std::strerror(errno));
    // Until the folder is synced, a power loss can bring the old file back.
    // As for the file, a file system that cannot sync a folder says so with
    // EINVAL.
    if (target.syncable && ::fsync(target.folder.fd) != 0 && errno != EINVAL)
        fail("Unable to write file", path, std::string("sync error: ") + std::strerror(errno));
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
