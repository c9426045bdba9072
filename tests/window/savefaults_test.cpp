// File > Save ROM when the system refuses part of the work, the fault set up
// after the open: the error report shows instead of the confirmation, the
// file keeps its old bytes whole and no temporary file is left; once the
// fault is gone, the same save succeeds.
#include "tests/window/editor_fixture.h"
#include "tests/window/folder_state.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gamedata.h"

#include <QDir>

#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// A fault in place while the object lives.
class Fault {
public:
    virtual ~Fault() = default;
    // False when this process cannot be kept from the work (the test is skipped).
    virtual bool active() const = 0;
};

// No file can be created in the folder. Its permissions do that for an
// ordinary user; for root, who ignores them, the folder is made immutable.
class ReadOnlyFolder : public Fault {
public:
    explicit ReadOnlyFolder(const QString &folder) : folder_(QFile::encodeName(folder))
    {
        ::chmod(folder_.constData(), 0555);
        if (!canCreate()) {
            active_ = true;
            return;
        }
        const int fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        active_ = !canCreate();
    }

    ~ReadOnlyFolder() override
    {
        if (immutable_) {
            const int fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
        ::chmod(folder_.constData(), 0755);
    }

    bool active() const override { return active_; }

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
    bool immutable_ = false;
    bool active_ = false;
};

// The process's file size limit, as a fault of the save.
class FileSizeLimit : public Fault {
public:
    explicit FileSizeLimit(rlim_t bytes) : limit_(bytes) {}
    bool active() const override { return limit_.active(); }

private:
    testing_support::FileSizeLimit limit_;
};

struct SaveFault {
    const char *name;
    std::function<std::unique_ptr<Fault>(const QString &folder)> make;
    const char *report; // how the error report begins, before the quoted path
};

void PrintTo(const SaveFault &row, std::ostream *out) { *out << row.name; }

const SaveFault SaveFaults[] = {
    {"ReadOnlyFolder", [](const QString &folder) { return std::make_unique<ReadOnlyFolder>(folder); },
     "Unable to create file"},
    {"FileSizeLimitPartWay", [](const QString &) { return std::make_unique<FileSizeLimit>(RomSize / 4); },
     "Unable to write file"},
};

using gamedata::Charmander;
using gamedata::Eevee;
using gamedata::Starter1Places;

class SaveFaultTest : public EditorTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, ReportsTheErrorAndKeepsTheOldFileWhole)
{
    // A full-size image with no zero runs, so that a file cut short or mixed
    // from two saves shows in its bytes.
    QByteArray original = makeRom('R');
    for (int i = 0; i < original.size(); ++i)
        original[i] = static_cast<char>(i * 31 + 1);
    original[0x13C] = 'R';
    for (int at : Starter1Places)
        original[at] = static_cast<char>(Charmander);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("roms")));
    const QString roms = folder.filePath(QStringLiteral("roms"));
    const QString path = writeFile(QStringLiteral("roms/red.gb"), original);
    openRom(path);
    ASSERT_EQ(Unit1::GameName, "Pokémon Red");
    pickName(window->cmbStart1, "Eevee");
    modals.seen.clear();

    {
        const auto fault = GetParam().make(roms);
        if (!fault->active())
            GTEST_SKIP() << "this process cannot be kept from saving this way";
        modals.then(pressOk());
        window->mnuSave->trigger();
        EXPECT_TRUE(modals.settle());
    }
    ASSERT_EQ(modals.seen.size(), 1) << modals.seen.join(QLatin1Char('\n')).toStdString();
    const QString report = modals.seen.last();
    EXPECT_TRUE(report.startsWith(QStringLiteral("Quorvex!|") + QString::fromUtf8(GetParam().report) + QStringLiteral(" \"")
                                  + path + QStringLiteral("\": ")))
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
