// File > Save ROM when the system refuses part of the work, or something else
// stands under the ROM's name, the fault set up after the open: the error
// report shows instead of the confirmation, what stands under the name stays
// as it is, the file keeps its old bytes whole and no temporary file is left;
// once the fault is gone, the same save succeeds.
#include "tests/window/editor_fixture.h"
#include "tests/window/folder_state.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gamedata.h"
#include "tests/support/owner_permissions.h"
#include "tests/support/special_files.h"

#include <QDir>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// A fault of the file system or the process. It is made before the ROM is
// written, put in place for one save of an image of the given size (arm) and
// taken away again (disarm), after which the same save must succeed.
class Fault {
public:
    virtual ~Fault() = default;
    // False when this process cannot be kept from the work this way; the
    // reason says why (the test is then skipped).
    virtual bool arm(std::uint64_t imageSize) = 0;
    virtual void disarm() = 0;
    virtual std::string reason() const { return "this process cannot be kept from saving this way"; }
};

// No file can be created in the folder: its permissions refuse it, with
// "Permission denied", to root as to the ordinary user who owns it.
class ReadOnlyFolder : public Fault {
public:
    explicit ReadOnlyFolder(const QString &folder) : folder_(QFile::encodeName(folder)) {}
    ~ReadOnlyFolder() override { disarm(); }

    bool arm(std::uint64_t) override
    {
        ::chmod(folder_.constData(), 0555);
        ownerPermissions_.emplace();
        return !canCreate();
    }

    void disarm() override
    {
        ownerPermissions_.reset();
        ::chmod(folder_.constData(), 0755);
    }

private:
    bool canCreate() const
    {
        const QByteArray probe = folder_ + "/probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

    QByteArray folder_;
    std::optional<OwnerPermissions> ownerPermissions_;
};

// The ROM made read-only after it was opened: the save refuses it with
// "Permission denied", to root as to the ordinary user who owns it.
class ReadOnlyFile : public Fault {
public:
    explicit ReadOnlyFile(const QString &folder) : rom_(QFile::encodeName(folder + QStringLiteral("/red.gb"))) {}
    ~ReadOnlyFile() override { disarm(); }

    bool arm(std::uint64_t) override
    {
        ownerPermissions_.emplace();
        return ::chmod(rom_.constData(), 0444) == 0;
    }

    void disarm() override
    {
        ownerPermissions_.reset();
        ::chmod(rom_.constData(), 0644);
    }

private:
    QByteArray rom_;
    std::optional<OwnerPermissions> ownerPermissions_;
};

// Something that is not a regular file in the ROM's place: the ROM moved out
// of its folder, and a FIFO, a socket or a device made under its name.
class NotARegularFile : public Fault {
public:
    using Make = bool (*)(const std::string &path);

    NotARegularFile(const QString &folder, Make make, const char *why)
        : rom_(QFile::encodeName(folder + QStringLiteral("/red.gb")).toStdString()),
          aside_(QFile::encodeName(folder + QStringLiteral("/../aside.gb")).toStdString()), make_(make), why_(why)
    {
    }
    ~NotARegularFile() override { disarm(); }

    bool arm(std::uint64_t) override
    {
        moved_ = ::rename(rom_.c_str(), aside_.c_str()) == 0;
        return moved_ && make_(rom_);
    }

    void disarm() override
    {
        if (moved_) {
            ::unlink(rom_.c_str());
            moved_ = ::rename(aside_.c_str(), rom_.c_str()) != 0;
        }
    }

    std::string reason() const override { return why_; }

private:
    std::string rom_, aside_;
    Make make_;
    const char *why_;
    bool moved_ = false;
};

// The process's file size limit (ulimit -f): a file may grow to the given
// number of bytes below the image, and no further.
class FileSizeLimit : public Fault {
public:
    explicit FileSizeLimit(std::uint64_t belowImage) : belowImage_(belowImage) {}

    bool arm(std::uint64_t imageSize) override
    {
        limit_.emplace(imageSize - belowImage_);
        return limit_->active();
    }
    void disarm() override { limit_.reset(); }

private:
    std::uint64_t belowImage_;
    std::optional<testing_support::FileSizeLimit> limit_;
};

// A file system that runs full the given number of bytes before the new image
// is whole: a small tmpfs mounted over the folder, resized for the save. Only
// root can mount one. A file system counts its space in whole pages, so the
// image's size must exceed a whole number of pages by the distance (or by its
// remainder after whole pages).
class FullDisk : public Fault {
public:
    static constexpr std::uint64_t Page = 4096;

    FullDisk(const QString &folder, std::uint64_t belowImage)
        : folder_(QFile::encodeName(folder)), belowImage_(belowImage)
    {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=8m,mode=0755") == 0;
    }

    ~FullDisk() override
    {
        if (mounted_ && ::umount(folder_.constData()) != 0)
            ::umount2(folder_.constData(), MNT_DETACH);
    }

    bool arm(std::uint64_t imageSize) override
    {
        if (!mounted_)
            return false;
        // Once mounted, a full disk that cannot be made is a fault of the test.
        EXPECT_EQ((imageSize - belowImage_) % Page, 0u) << "the image does not end the distance after a page";
        struct statvfs space {};
        EXPECT_EQ(::statvfs(folder_.constData(), &space), 0) << std::strerror(errno);
        const std::uint64_t used = (space.f_blocks - space.f_bfree) * space.f_frsize;
        EXPECT_TRUE(resize(used + imageSize - belowImage_)) << std::strerror(errno);
        return true;
    }
    void disarm() override
    {
        if (mounted_) {
            EXPECT_TRUE(resize(8 << 20)) << std::strerror(errno);
        }
    }

    std::string reason() const override
    {
        return "a full disk is made with a tmpfs, which this process may not mount (it takes root)";
    }

private:
    bool resize(std::uint64_t bytes) const
    {
        const std::string options = "size=" + std::to_string(bytes);
        return ::mount("tmpfs", folder_.constData(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
    }

    QByteArray folder_;
    std::uint64_t belowImage_;
    bool mounted_ = false;
};

struct SaveFault {
    const char *name;
    std::function<std::unique_ptr<Fault>(const QString &folder)> make;
    const char *report; // how the error report begins, before the quoted path
    int romSize = RomSize;
    const char *reason = ""; // what it says after the path, where the row knows it
};

void PrintTo(const SaveFault &row, std::ostream *out) { *out << row.name; }

SaveFault sizeLimit(const char *name, std::uint64_t belowImage)
{
    return {name, [belowImage](const QString &) { return std::make_unique<FileSizeLimit>(belowImage); },
            "Unable to write file"};
}

// The ROM is as much longer than 1 MiB as the distance exceeds whole pages.
SaveFault fullDisk(const char *name, std::uint64_t belowImage)
{
    return {name, [belowImage](const QString &folder) { return std::make_unique<FullDisk>(folder, belowImage); },
            "Unable to write file", RomSize + static_cast<int>(belowImage % FullDisk::Page)};
}

SaveFault occupied(const char *name, NotARegularFile::Make make, const char *why = "")
{
    return {name, [make, why](const QString &folder) { return std::make_unique<NotARegularFile>(folder, make, why); },
            "Unable to create file", RomSize, "it is not a regular file"};
}

// A save that fails near its end is the one a write buffer hides: the last
// bytes only reach the file when it is committed.
const SaveFault SaveFaults[] = {
    {"ReadOnlyFolder", [](const QString &folder) { return std::make_unique<ReadOnlyFolder>(folder); },
     "Unable to create file", RomSize, "Permission denied"},
    {"ReadOnlyFile", [](const QString &folder) { return std::make_unique<ReadOnlyFile>(folder); },
     "Unable to create file", RomSize, "Permission denied"},
    occupied("FifoInItsPlace", makeFifo),
    occupied("SocketInItsPlace", makeSocket),
    occupied("DeviceInItsPlace", makeDevice, "only root may make a device node"),
    sizeLimit("FileSizeLimitPartWay", RomSize / 4 * 3),
    sizeLimit("FileSizeLimit16KiBShort", 16384),
    sizeLimit("FileSizeLimit4KiBShort", 4096),
    sizeLimit("FileSizeLimit100BytesShort", 100),
    sizeLimit("FileSizeLimitOneByteShort", 1),
    fullDisk("FullDisk16KiBShort", 16384),
    fullDisk("FullDisk4KiBShort", 4096),
    fullDisk("FullDisk100BytesShort", 100),
    fullDisk("FullDiskOneByteShort", 1),
};

using gamedata::Charmander;
using gamedata::Eevee;
using gamedata::Starter1Places;

class SaveFaultTest : public EditorTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, ReportsTheErrorAndKeepsTheOldFileWhole)
{
    // A full-size image with no zero runs, so that a file cut short or mixed
    // from two saves shows in its bytes.
    QByteArray original = makeRom('R', {}, GetParam().romSize);
    for (int i = 0; i < original.size(); ++i)
        original[i] = static_cast<char>(i * 31 + 1);
    original[0x13C] = 'R';
    for (int at : Starter1Places)
        original[at] = static_cast<char>(Charmander);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("roms")));
    const QString roms = folder.filePath(QStringLiteral("roms"));
    const auto fault = GetParam().make(roms);
    const QString path = writeFile(QStringLiteral("roms/red.gb"), original);
    openRom(path);
    ASSERT_EQ(Unit1::GameName, "Pokémon Red");
    pickName(window->cmbStart1, "Eevee");
    modals.seen.clear();

    if (!fault->arm(static_cast<std::uint64_t>(original.size()))) {
        const int error = errno;
        fault->disarm();
        ASSERT_NE(::geteuid(), 0u) << "root cannot set the fault up: " << std::strerror(error);
        GTEST_SKIP() << fault->reason();
    }
    const std::string armed = describeEntry(path);
    modals.then(pressOk());
    window->mnuSave->trigger();
    EXPECT_TRUE(modals.settle());
    EXPECT_EQ(describeEntry(path), armed); // what stands under the name is left as it is
    fault->disarm();
    ASSERT_EQ(modals.seen.size(), 1) << modals.seen.join(QLatin1Char('\n')).toStdString();
    const QString report = modals.seen.last();
    EXPECT_TRUE(report.startsWith(QStringLiteral("Quorvex!|") + QString::fromUtf8(GetParam().report) + QStringLiteral(" \"")
                                  + path + QStringLiteral("\": ") + QString::fromUtf8(GetParam().reason)))
        << report.toStdString();
    EXPECT_TRUE(readFile(path) == original);
    EXPECT_EQ(entryNames(roms), QStringList{"red.gb"});
    // The window keeps the edit, to be saved again.
    EXPECT_EQ(window->cmbStart1->currentText(), QStringLiteral("Eevee"));

    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));
    // The file is the image as the editor holds it, the edit included.
    const QByteArray saved = readFile(path);
    ASSERT_NE(Unit1::RomImage, nullptr);
    const std::vector<std::uint8_t> &image = Unit1::RomImage->bytes();
    EXPECT_TRUE(saved == QByteArray(reinterpret_cast<const char *>(image.data()), static_cast<qsizetype>(image.size())));
    for (int at : Starter1Places)
        EXPECT_EQ(static_cast<std::uint8_t>(saved[at]), Eevee);
    EXPECT_EQ(entryNames(roms), QStringList{"red.gb"});
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(SaveFaults),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
