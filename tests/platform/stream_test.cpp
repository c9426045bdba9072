#include "platform/memorystream.h"
#include "tests/platform/file_system_faults.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/long_names.h"
#include "tests/support/owner_permissions.h"
#include "tests/support/printing.h"
#include "tests/support/special_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::MemoryStream;
using platform::StreamError;
using testing_support::nameOf;
using Bytes = std::vector<std::uint8_t>;

MemoryStream streamOf(const Bytes &content)
{
    MemoryStream stream;
    stream.write(content.data(), static_cast<std::int32_t>(content.size()));
    return stream;
}

// ---- In memory ----

TEST(MemoryStream, StartsEmpty)
{
    const MemoryStream stream;
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.position(), 0);
}

TEST(MemoryStream, ReadCopiesWhatLiesBeforeTheEnd)
{
    struct Case {
        std::int32_t position, count, copied;
        Bytes target; // after the read; starts as 0xEE 0xEE 0xEE
    };
    const Case cases[] = {
        {0, 3, 3, {'A', 'B', 'C'}},
        {3, 3, 2, {'D', 'E', 0xEE}}, // the end cuts the copy short
        {4, 1, 1, {'E', 0xEE, 0xEE}},
        {5, 1, 0, {0xEE, 0xEE, 0xEE}}, // at the end
        {15, 3, 0, {0xEE, 0xEE, 0xEE}}, // past the end
        {-1, 3, 0, {0xEE, 0xEE, 0xEE}},
        {1, 0, 0, {0xEE, 0xEE, 0xEE}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.count);
        MemoryStream stream = streamOf({'A', 'B', 'C', 'D', 'E'});
        stream.setPosition(c.position);
        Bytes target(3, 0xEE);
        EXPECT_EQ(stream.read(target.data(), c.count), c.copied);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(stream.position(), c.position + c.copied);
        EXPECT_EQ(stream.size(), 5);
    }
}

TEST(MemoryStream, ReadFromAnEmptyStreamCopiesNothing)
{
    MemoryStream stream;
    std::uint8_t target = 0x77;
    EXPECT_EQ(stream.read(&target, 1), 0);
    EXPECT_EQ(target, 0x77);
    EXPECT_EQ(stream.position(), 0);
}

TEST(MemoryStream, WriteGrowsWithZerosToItsEnd)
{
    struct Case {
        std::int32_t position;
        Bytes source;
        std::int32_t written;
        Bytes content; // of a stream that held "ABCDE"
    };
    const Case cases[] = {
        {1, {'x', 'y'}, 2, {'A', 'x', 'y', 'D', 'E'}},
        {4, {'x', 'y'}, 2, {'A', 'B', 'C', 'D', 'x', 'y'}},
        {5, {'x'}, 1, {'A', 'B', 'C', 'D', 'E', 'x'}}, // at the end: one byte longer
        {15, {'x'}, 1, {'A', 'B', 'C', 'D', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x'}}, // 10 past: 11 longer
        {2, {}, 0, {'A', 'B', 'C', 'D', 'E'}},
        {-1, {'x'}, 0, {'A', 'B', 'C', 'D', 'E'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.source.size());
        MemoryStream stream = streamOf({'A', 'B', 'C', 'D', 'E'});
        stream.setPosition(c.position);
        EXPECT_EQ(stream.write(c.source.data(), static_cast<std::int32_t>(c.source.size())), c.written);
        EXPECT_EQ(stream.bytes(), c.content);
        EXPECT_EQ(stream.size(), static_cast<std::int32_t>(c.content.size()));
        EXPECT_EQ(stream.position(), c.position + c.written);
    }
}

TEST(MemoryStream, NegativeCountWritesNothing)
{
    MemoryStream stream = streamOf({'A'});
    const std::uint8_t byte = 'x';
    EXPECT_EQ(stream.write(&byte, -1), 0);
    EXPECT_EQ(stream.bytes(), Bytes{'A'});
}

TEST(MemoryStream, WriteThatWouldPassTheLargestSizeThrows)
{
    MemoryStream stream = streamOf({'A'});
    stream.setPosition(std::numeric_limits<std::int32_t>::max());
    const std::uint8_t byte = 'x';
    EXPECT_THROW(stream.write(&byte, 1), StreamError);
    EXPECT_EQ(stream.bytes(), Bytes{'A'});
}

// ---- Files ----

class StreamFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const char *name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

    static void writeFile(const std::string &path, const Bytes &content)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(reinterpret_cast<const char *>(content.data()), qint64(content.size())),
                  qint64(content.size()));
    }

    static Bytes readFile(const std::string &path)
    {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        return Bytes(data.begin(), data.end());
    }

    // Loading must fail with a message naming the path and the reason, and
    // leave the stream as it was.
    static void expectLoadRefused(const std::string &path, const std::string &reason)
    {
        MemoryStream stream = streamOf({'o', 'l', 'd'});
        try {
            stream.loadFromFile(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const StreamError &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find('"' + path + '"'), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
        EXPECT_EQ(stream.bytes(), (Bytes{'o', 'l', 'd'}));
    }

    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
};

TEST_F(StreamFile, LoadReplacesTheWholeContent)
{
    const std::string file = path("short.gb");
    writeFile(file, {1, 2, 3});
    MemoryStream stream = streamOf({9, 9, 9, 9, 9, 9});
    stream.setPosition(4);
    stream.loadFromFile(file);
    EXPECT_EQ(stream.bytes(), (Bytes{1, 2, 3})); // nothing of the longer content remains
    EXPECT_EQ(stream.size(), 3);
    EXPECT_EQ(stream.position(), 4); // left as it was
}

TEST_F(StreamFile, LoadAcceptsAnEmptyFileAndNonAsciiNames)
{
    const std::string file = path("Pokémon ñ.gb");
    writeFile(file, {});
    MemoryStream stream = streamOf({9});
    stream.loadFromFile(file);
    EXPECT_EQ(stream.size(), 0);
}

TEST_F(StreamFile, LoadRefusesMissingFilesAndDirectories)
{
    expectLoadRefused(path("missing.gb"), "No such file or directory");
    expectLoadRefused(dir.path().toStdString(), "directory");
}

TEST_F(StreamFile, LoadRefusesAFifoWithoutWaitingForAWriter)
{
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto refused = std::async(std::launch::async, [&] { expectLoadRefused(fifo, "not a regular file"); });
    if (refused.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        // Release the load that waits for a writer, so that the test can end.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(fd);
        ADD_FAILURE() << "loading a FIFO waited for a writer";
    }
    refused.get();
}

TEST_F(StreamFile, LoadRefusesAFileLargerThanTheLargestSizeUnread)
{
    // A sparse 3 GiB file takes no disk space; reading it would take 3 GiB of memory.
    const std::string file = path("huge.gb");
    QFile huge(QString::fromStdString(file));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(3) << 30));
    huge.close();
    expectLoadRefused(file, "larger than 2147483647 bytes");
}

TEST_F(StreamFile, SaveWritesExactlyTheImageOverALongerFile)
{
    const std::string file = path("rom.gb");
    writeFile(file, Bytes(100, 0xAA));
    const MemoryStream stream = streamOf({1, 2, 3});
    stream.saveToFile(file);
    EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(entries(), QStringList{"rom.gb"}); // no temporary file left behind
}

TEST_F(StreamFile, SaveRoundTripsThroughLoad)
{
    const std::string file = path("new.gb");
    Bytes content(0x1000);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 7);
    streamOf(content).saveToFile(file);
    MemoryStream loaded;
    loaded.loadFromFile(file);
    EXPECT_EQ(loaded.bytes(), content);
}

TEST_F(StreamFile, SaveKeepsThePermissionsOfTheFile)
{
    const std::string file = path("rom.gb");
    writeFile(file, {0});
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    streamOf({1, 2}).saveToFile(file);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(file), (Bytes{1, 2}));
}

TEST_F(StreamFile, SaveThroughASymbolicLinkReplacesItsTarget)
{
    struct Case {
        const char *link;
        const char *target;
        bool targetExists;
    };
    const Case cases[] = {
        {"link.gb", "target.gb", true},
        {"chain.gb", "link.gb", false}, // a link to a link: the last target is replaced
        {"dangling.gb", "created.gb", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = path(c.link), target = path(c.target);
        if (c.targetExists)
            writeFile(target, Bytes(10, 0xAA));
        ASSERT_EQ(::symlink(c.target, link.c_str()), 0); // relative, as links often are
        streamOf({4, 5}).saveToFile(link);
        EXPECT_EQ(readFile(target), (Bytes{4, 5}));
        const QFileInfo info(QString::fromStdString(link));
        EXPECT_TRUE(info.isSymLink());
        EXPECT_EQ(info.symLinkTarget(), QString::fromStdString(target));
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("link.gb"))).isSymLink());
}

TEST_F(StreamFile, SaveToAnUncreatablePathNamesItAndWhy)
{
    const std::string regular = path("file");
    writeFile(regular, {0});
    struct Case {
        std::string target;
        std::string reason;
    };
    const Case cases[] = {
        {"", "no file name given"},
        {regular + "/rom.gb", "Not a directory"},
        {path("no-such-dir/rom.gb"), "No such file or directory"},
        {dir.path().toStdString(), "Is a directory"},
        {dir.path().toStdString() + "/", "Is a directory"},
        {path(nameOf(256, "r").c_str()), "File name too long"}, // one byte more than a name may hold
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        try {
            streamOf({1}).saveToFile(c.target);
            ADD_FAILURE() << "saved";
        } catch (const StreamError &error) {
            EXPECT_EQ(std::string(error.what()), "Unable to create file \"" + c.target + "\": " + c.reason);
        }
    }
    EXPECT_EQ(readFile(regular), Bytes{0});
    EXPECT_EQ(entries(), QStringList{"file"});
}

// A folder its user may write and search but not read, as a drop box: the
// save works there as anywhere, although the folder cannot then be synced.
TEST_F(StreamFile, SaveWorksInAFolderThatCannotBeRead)
{
    const std::string file = path("rom.gb");
    writeFile(file, Bytes(10, 0xAA));
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(folder.constData(), 0300), 0);
    const auto readable = qScopeGuard([&] { ::chmod(folder.constData(), 0700); });
    {
        const testing_support::OwnerPermissions ownerPermissions; // also for root
        ASSERT_LT(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0);
        EXPECT_NO_THROW(streamOf({1, 2, 3}).saveToFile(file));
    }
    EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
    ::chmod(folder.constData(), 0700);
    EXPECT_EQ(entries(), QStringList{"rom.gb"});
}

using testing_support::FileSizeLimit;
using testing_support::FileSystemFault;
using testing_support::FileSystemFaults;

// A save that fails must fail whole wherever its temporary file lies:
// unnamed where the file system has such files, else named beside the target.
// The old file keeps its bytes and nothing is left beside it.
class FailedSave : public StreamFile {
protected:
    void expectFailure(const MemoryStream &stream, const std::string &file, const std::string &reason)
    {
        try {
            stream.saveToFile(file);
            ADD_FAILURE() << "saved";
        } catch (const StreamError &error) {
            EXPECT_NE(std::string(error.what()).find("Unable to write file \"" + file + "\": " + reason),
                      std::string::npos)
                << error.what();
        }
    }

    void expectRefusedUnnamed(const FileSystemFault &fault, bool namedOnly)
    {
        if (namedOnly) {
            EXPECT_GT(fault.refusedUnnamed(), 0) << "the temporary file was made without a name";
        }
    }
};

// A limit part way or just short of the image: the last bytes are the ones a
// write buffer would keep until the commit.
TEST_F(FailedSave, AFileSizeLimitLeavesTheOldFileWhole)
{
    const std::string file = path("rom.gb");
    const Bytes old(1000, 0xAA);
    writeFile(file, old);
    constexpr rlim_t Size = 256 * 1024;
    const MemoryStream stream = streamOf(Bytes(Size, 0x55));
    platform::ignoreFileSizeSignal(); // as the program does at start-up
    for (const bool namedOnly : {false, true}) {
        for (const rlim_t shortBy : {Size * 3 / 4, rlim_t{16384}, rlim_t{4096}, rlim_t{100}, rlim_t{1}}) {
            SCOPED_TRACE(testing::Message() << shortBy << " bytes short, named temporary file: " << namedOnly);
            {
                const FileSystemFault fault({.namedOnly = namedOnly});
                const FileSizeLimit limit(Size - shortBy);
                ASSERT_TRUE(limit.active());
                expectFailure(stream, file, "");
                expectRefusedUnnamed(fault, namedOnly);
            }
            EXPECT_EQ(readFile(file), old);
            EXPECT_EQ(entries(), QStringList{"rom.gb"});
        }
    }
}

// Some file systems report a lack of space or a failed write only at the end:
// when the file is synced, or when it is closed (network shares among them).
// Until the new file takes the old one's place, the old file stays whole.
// The folder is synced after that, so that the new name is on the disk too;
// when that fails, the file already holds the new image, but the save is
// reported as failed all the same. A file system that cannot sync a file or a
// folder at all (EINVAL) saves.
TEST_F(FailedSave, AFailureAtTheEndIsReported)
{
    struct Case {
        const char *name;
        FileSystemFaults faults;
        std::string reason; // empty: saved
        bool replaced;      // the file holds the new image
    };
    const Case cases[] = {
        {"file sync fails", {.fileSyncError = EIO}, "sync error: Input/output error", false},
        {"file sync finds the disk full", {.fileSyncError = ENOSPC}, "sync error: No space left on device", false},
        {"file cannot be synced", {.fileSyncError = EINVAL}, "", true},
        {"close fails", {.closeError = EIO}, "Input/output error", false},
        {"close finds the disk full", {.closeError = ENOSPC}, "No space left on device", false},
        {"folder sync fails", {.folderSyncError = EIO}, "sync error: Input/output error", true},
        {"folder cannot be synced", {.folderSyncError = EINVAL}, "", true},
        {"neither can be synced", {.fileSyncError = EINVAL, .folderSyncError = EINVAL}, "", true},
    };
    const std::string file = path("rom.gb");
    const Bytes old(1000, 0xAA);
    const Bytes image(64 * 1024, 0x55);
    const MemoryStream stream = streamOf(image);
    for (const Case &c : cases) {
        for (const bool namedOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << ", named temporary file: " << namedOnly);
            writeFile(file, old);
            FileSystemFaults faults = c.faults;
            faults.namedOnly = namedOnly;
            {
                const FileSystemFault fault(faults);
                try {
                    stream.saveToFile(file);
                    EXPECT_EQ(c.reason, "") << "saved";
                } catch (const StreamError &error) {
                    EXPECT_EQ(std::string(error.what()), "Unable to write file \"" + file + "\": " + c.reason);
                }
                expectRefusedUnnamed(fault, namedOnly);
            }
            EXPECT_EQ(readFile(file), c.replaced ? image : old);
            EXPECT_EQ(entries(), QStringList{"rom.gb"});
        }
    }
}

// Whether a name is text in UTF-8, as a FAT or exFAT card requires.
bool isUtf8(const std::string &name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUtf8().toStdString() == name;
}

bool startsACharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The temporary file beside a file whose name takes up to the whole of the
// 255 bytes a name may hold, named from the start or only at the end, on a
// file system that reports its own limit and on a FAT or exFAT card, whose
// driver reports 1530 bytes: the save writes the file whole, keeps its
// permissions and leaves nothing else. Each temporary name is the file's name,
// then a dot and six letters or digits; where the whole would not fit in 255
// bytes, the end of the file's name is left out, cut where a character
// starts, so that the temporary name is no longer than the file's own: text
// that any of these file systems holds.
TEST_F(FailedSave, ALongNameSavesLikeAnyOther)
{
    std::vector<std::string> names = {
        nameOf(248, "r"), // the longest whose temporary name can have the name in full
        nameOf(249, "r"), // the shortest whose temporary name cannot
        nameOf(255, "r"),
    };
    // Characters of two, three and four bytes, shifted so that the cut falls
    // on every byte of one.
    for (const std::string character : {"é", "€", "🎮"}) {
        for (std::size_t shift = 0; shift < character.size(); ++shift)
            names.push_back(std::string(shift, 'P') + nameOf(255 - shift, character));
    }
    const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const Bytes image(4096, 0x55);
    for (const std::string &name : names) {
        for (const long nameMax : {0L, 1530L}) {
            for (const bool namedOnly : {false, true}) {
                SCOPED_TRACE(testing::Message() << name.size() << " bytes: " << name << ", limit reported: "
                                                << nameMax << ", named temporary file: " << namedOnly);
                const std::string file = path(name.c_str());
                writeFile(file, Bytes(10, 0xAA));
                ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
                std::vector<std::string> given;
                {
                    const FileSystemFault fault({.namedOnly = namedOnly, .nameMax = nameMax});
                    EXPECT_NO_THROW(streamOf(image).saveToFile(file));
                    expectRefusedUnnamed(fault, namedOnly);
                    given = fault.namesGiven();
                }
                EXPECT_EQ(given.size(), 1u);
                for (const std::string &temporary : given) {
                    EXPECT_TRUE(isUtf8(temporary)) << temporary;
                    ASSERT_LE(temporary.size(), 255u);
                    ASSERT_GT(temporary.size(), 7u);
                    const std::string kept = temporary.substr(0, temporary.size() - 7);
                    EXPECT_TRUE(suffix.match(QString::fromStdString(temporary.substr(kept.size()))).hasMatch())
                        << temporary;
                    EXPECT_EQ(name.substr(0, kept.size()), kept);
                    if (kept.size() < name.size()) {
                        // No longer than the name itself, and short of it by
                        // less than a character.
                        EXPECT_TRUE(startsACharacter(name[kept.size()])) << "cut inside a character";
                        EXPECT_LE(temporary.size(), name.size());
                        EXPECT_GT(temporary.size() + 4, name.size()) << "more than one character left out";
                    }
                }
                EXPECT_EQ(readFile(file), image);
                struct stat info {};
                ASSERT_EQ(::stat(file.c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, 0640u);
                EXPECT_EQ(entries(), QStringList{QString::fromStdString(name)});
                ASSERT_EQ(::unlink(file.c_str()), 0);
            }
        }
    }
}

// What stands where the file was opened, made in the folder under the name.
struct Occupant {
    const char *name;
    std::function<bool(const std::string &path)> make; // false where this process cannot make it
    const char *reason;
    bool ownerPermissions = false; // the owner permission bits decide, also for root
};

void PrintTo(const Occupant &row, std::ostream *out) { *out << row.name; }

const Occupant Occupants[] = {
    {"Fifo", testing_support::makeFifo, "it is not a regular file"},
    {"Socket", testing_support::makeSocket, "it is not a regular file"},
    {"Device", testing_support::makeDevice, "it is not a regular file"},
    {"ReadOnlyFile",
     [](const std::string &at) {
         const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
         const bool written = fd >= 0 && ::write(fd, "old", 3) == 3;
         if (fd >= 0)
             ::close(fd);
         return written;
     },
     "Permission denied", true},
};

class OccupiedPath : public StreamFile, public testing::WithParamInterface<Occupant> {};

// A save replaces only what an open would take: a path that now holds no
// regular file, or a file its user may not write, is refused with the reason,
// and what is there stays as it is, with nothing beside it.
TEST_P(OccupiedPath, IsLeftAsItIs)
{
    const Occupant &row = GetParam();
    const std::string file = path("rom.gb");
    if (!row.make(file)) {
        ASSERT_NE(::geteuid(), 0u) << "root cannot make it: " << std::strerror(errno);
        GTEST_SKIP() << "only root can make it";
    }
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    {
        std::optional<testing_support::OwnerPermissions> ownerPermissions;
        if (row.ownerPermissions)
            ownerPermissions.emplace();
        try {
            streamOf({1, 2, 3}).saveToFile(file);
            ADD_FAILURE() << "saved";
        } catch (const StreamError &error) {
            EXPECT_EQ(std::string(error.what()), "Unable to create file \"" + file + "\": " + row.reason);
        }
    }
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(entries(), QStringList{"rom.gb"});
}

INSTANTIATE_TEST_SUITE_P(Occupants, OccupiedPath, testing::ValuesIn(Occupants),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
