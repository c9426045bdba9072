#include "platform/memorystream.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>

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
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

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
    // target only on commit; any failure before that leaves the old file whole.
    // QSaveFile gives the new file the old one's permissions and follows
    // symbolic links (also dangling ones), so a link's target is replaced and
    // the link stays.
    //
    // Unbuffered, every write reaches the file system at once and reports its
    // own failure: a write buffer would keep the last bytes until the commit,
    // which neither reports a failure to write them nor one to sync them.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail("Unable to create file", path, file.errorString().toStdString());
    // Drops the temporary file, leaving the old one as it was, and throws.
    const auto discard = [&](const std::string &reason) {
        file.cancelWriting();
        fail("Unable to write file", path, reason);
    };
    // A write may stop short without an error (a full disk, a file size
    // limit); writing the rest then reports why.
    const auto *data = reinterpret_cast<const char *>(bytes_.data());
    const auto total = static_cast<qint64>(bytes_.size());
    qint64 done = 0;
    while (done < total) {
        const qint64 written = file.write(data + done, total - done);
        if (written <= 0)
            discard(file.errorString().toStdString());
        done += written;
    }
    // Unbuffered, there is nothing left to flush; checked all the same, as
    // any buffer would hold the image's last bytes until here.
    if (!file.flush())
        discard(file.errorString().toStdString());
    // Only a file whose every byte is on the disk replaces the old one: some
    // file systems (network shares among them) report a lack of space or a
    // failed write only when the data is synced. One that cannot sync at all
    // says so with EINVAL; what was written is then as final as it gets there.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        discard(std::string("sync error: ") + std::strerror(errno));
    if (!file.commit())
        fail("Unable to write file", path, file.errorString().toStdString());
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
