// Files a user may pick that are not what the editor expects, through
// File > Open ROM: each ends in a clear state with a clear message, and no
// file is changed. Then paths and files that are unusual but fine, which open
// and save as any other.
#include "tests/window/editor_fixture.h"
#include "tests/window/folder_state.h"
#include "tests/support/gamedata.h"
#include "tests/support/long_names.h"
#include "tests/support/messages.h"
#include "tests/support/owner_permissions.h"

#include <QDir>
#include <QFileDialog>

#include <functional>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

QString write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// 1 MiB of bytes from a fixed seed, with a byte at 0x13C that names no game.
QByteArray randomImage()
{
    std::mt19937 generator(20240613);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray image(RomSize, '\0');
    for (char &c : image)
        c = static_cast<char>(byte(generator));
    image[0x13C] = '\xA7';
    return image;
}

// --- Files that are refused, or accepted at the least size -------------------

enum class Outcome {
    Opened,   // recognised as the game
    Warned,   // the invalid ROM warning; no ROM loaded
    Reported, // the error report naming the path and the reason; no ROM loaded
};

std::string tooShortFor(const char *game, std::int32_t size, std::int32_t needed)
{
    return tooShort(game, size, needed).toStdString();
}

struct BadFile {
    const char *name;
    std::function<QString(const QString &folder)> make; // creates the file, returns its path
    Outcome outcome;
    std::string detail; // the game opened, what the warning adds, or the error report's message (%1 the path)
    bool ownerPermissions = false; // opened as by the file's owner, an ordinary user, also for root
};

void PrintTo(const BadFile &row, std::ostream *out) { *out << row.name; }

const BadFile BadFiles[] = {
    // The byte at 0x13C names the game, and the file must reach the last
    // place the editor reads or writes for that game; a shorter file would
    // show and save values that are not there. 0x13C bytes hold no header
    // byte at all, even when every one of them names a game.
    {"EveryByteYButNoByteAt0x13C",
     [](const QString &folder) { return write(folder + "/short.gb", QByteArray(0x13C, 'Y')); },
     Outcome::Warned, ""},
    {"YellowHeaderIn0x13DBytes",
     [](const QString &folder) { return write(folder + "/tiny.gb", makeRom('Y', {}, 0x13D)); },
     Outcome::Warned, tooShortFor("Pokémon Yellow", 0x13D, gamedata::YellowMinimumSize)},
    {"RedOneByteShort",
     [](const QString &folder) { return write(folder + "/red.gb", makeRom('R', {}, gamedata::RedMinimumSize - 1)); },
     Outcome::Warned, tooShortFor("Pokémon Red", gamedata::RedMinimumSize - 1, gamedata::RedMinimumSize)},
    {"BlueAsLongAsRedNeeds",
     [](const QString &folder) { return write(folder + "/blue.gb", makeRom('B', {}, gamedata::RedMinimumSize)); },
     Outcome::Warned, tooShortFor("Pokémon Blue", gamedata::RedMinimumSize, gamedata::BlueMinimumSize)},
    {"YellowOneByteShort",
     [](const QString &folder) { return write(folder + "/yellow.gb", makeRom('Y', {}, gamedata::YellowMinimumSize - 1)); },
     Outcome::Warned, tooShortFor("Pokémon Yellow", gamedata::YellowMinimumSize - 1, gamedata::YellowMinimumSize)},
    {"RedJustLongEnough",
     [](const QString &folder) { return write(folder + "/red.gb", makeRom('R', {}, gamedata::RedMinimumSize)); },
     Outcome::Opened, "Pokémon Red"},
    {"BlueJustLongEnough",
     [](const QString &folder) { return write(folder + "/blue.gb", makeRom('B', {}, gamedata::BlueMinimumSize)); },
     Outcome::Opened, "Pokémon Blue"},
    {"YellowJustLongEnough",
     [](const QString &folder) { return write(folder + "/yellow.gb", makeRom('Y', {}, gamedata::YellowMinimumSize)); },
     Outcome::Opened, "Pokémon Yellow"},
    {"RandomMegabyte",
     [](const QString &folder) { return write(folder + "/noise.gb", randomImage()); },
     Outcome::Warned, ""},
    {"NoReadPermission",
     [](const QString &folder) {
         const QString path = write(folder + "/locked.gb", makeRom('R'));
         ::chmod(QFile::encodeName(path).constData(), 0200); // writable, so the dialog lets it through
         return path;
     },
     Outcome::Reported, "Unable to open file \"%1\": Permission denied", true},
    {"SparseFileOverTwoGiB",
     [](const QString &folder) {
         const QString path = folder + "/huge.gb";
         const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         if (fd < 0 || ::ftruncate(fd, off_t{1} << 31) != 0) // 2 GiB: one byte more than the largest image
             ADD_FAILURE() << "cannot make " << path.toStdString();
         ::close(fd);
         return path;
     },
     Outcome::Reported, "Unable to load file \"%1\": it is larger than 2147483647 bytes"},
};

class BadFileTest : public EditorTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, EndsInAClearStateAndChangesNoFile)
{
    const BadFile &row = GetParam();
    // A ROM is open first, so that what the bad file leaves behind shows.
    openRom(writeFile(QStringLiteral("yellow.gb"), makeRom('Y')));
    ASSERT_EQ(Unit1::GameName, "Pokémon Yellow");

    const QString path = row.make(folder.path());
    const FolderState before = folderState(folder.path());
    modals.seen.clear();
    std::optional<OwnerPermissions> ownerPermissions;
    if (row.ownerPermissions)
        ownerPermissions.emplace();

    switch (row.outcome) {
    case Outcome::Opened:
        openRom(path);
        EXPECT_EQ(modals.seen.size(), 1) << modals.seen.join(QLatin1Char('\n')).toStdString(); // the dialog only
        EXPECT_EQ(Unit1::GameName, row.detail);
        EXPECT_EQ(window->StatusBar1->panelText(1), QString::fromStdString(row.detail));
        EXPECT_TRUE(window->PageControl1->isEnabled());
        EXPECT_TRUE(window->mnuSave->isEnabled());
        break;
    case Outcome::Warned:
        openRom(path, {pressOk()});
        EXPECT_EQ(modals.seen.last(), invalidRomWarning(QString::fromStdString(row.detail)));
        EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Invalid ROM"));
        break;
    case Outcome::Reported:
        openRom(path, {pressOk()});
        EXPECT_EQ(modals.seen.last(), errorReport(QString::fromStdString(row.detail).arg(path)));
        EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("No ROM Loaded"));
        break;
    }
    ownerPermissions.reset();
    if (row.outcome != Outcome::Opened) {
        EXPECT_EQ(Unit1::RomImage, nullptr);
        EXPECT_TRUE(Unit1::GameName.empty());
        EXPECT_FALSE(window->PageControl1->isEnabled());
        EXPECT_FALSE(window->mnuSave->isEnabled());
    }
    EXPECT_FALSE(modals.seen.join(QLatin1Char(' ')).contains(QStringLiteral("successfully")));
    EXPECT_EQ(folderState(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(BadFiles),
                         [](const auto &info) { return std::string(info.param.name); });

// A folder typed into the dialog is opened as a folder, as in any file dialog:
// the dialog stays open on its content, and nothing is loaded or reported.
TEST_F(EditorTest, AFolderChosenInTheDialogIsShownInsteadOfOpened)
{
    const QString yellow = writeFile(QStringLiteral("yellow.gb"), makeRom('Y'));
    openRom(yellow);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("roms.gb")));
    const QString roms = folder.filePath(QStringLiteral("roms.gb"));
    writeFile(QStringLiteral("roms.gb/red.gb"), makeRom('R'));
    const FolderState before = folderState(folder.path());
    modals.seen.clear();

    bool stayedOpen = false;
    QString shown;
    modals.then([&](QWidget *dialog) {
        chooseFile(roms)(dialog);
        stayedOpen = dialog->isVisible();
        if (auto *files = qobject_cast<QFileDialog *>(dialog))
            shown = files->directory().absolutePath();
        cancelDialog()(dialog);
    });
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());

    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shown, roms);
    EXPECT_EQ(modals.seen.size(), 1) << modals.seen.join(QLatin1Char('\n')).toStdString(); // no warning, no report
    EXPECT_FALSE(window->PageControl1->isEnabled()); // as after any cancelled open
    EXPECT_EQ(Unit1::GameName, "Pokémon Yellow");
    EXPECT_EQ(folderState(folder.path()), before);
}

// --- Unusual paths that work -----------------------------------------------------

using gamedata::Charmander;
using gamedata::Eevee;
using gamedata::Starter1Places;

QByteArray redRom()
{
    std::map<int, std::uint8_t> bytes;
    for (int at : Starter1Places)
        bytes[at] = Charmander;
    return makeRom('R', bytes);
}

struct OddPath {
    const char *name;
    std::string open;   // the path typed into the dialog, within the test's folder
    std::string holder; // the file that holds the ROM
    bool link = false;  // open is a symbolic link to holder
};

void PrintTo(const OddPath &row, std::ostream *out) { *out << row.name; }

// A name may hold 255 bytes; from 249 bytes on, the name with a suffix of
// seven bytes does not fit any more.
const OddPath OddPaths[] = {
    {"BlanksAndAccents", "Pokémon Röm.gb", "Pokémon Röm.gb"},
    {"LeadingDash", "-red.gb", "-red.gb"},
    {"FolderWithBlanksAndAccents", "Spiele für  später/-rot (1).gb", "Spiele für  später/-rot (1).gb"},
    {"SymbolicLink", "link.gb", "roms/target.gb", true},
    {"NameOf249Bytes", nameOf(249, "Rot "), nameOf(249, "Rot ")},
    {"NameOf255BytesWithAccents", nameOf(255, "Pokémon "), nameOf(255, "Pokémon ")},
    {"SymbolicLinkToANameOf255Bytes", "link.gb", "roms/" + nameOf(255, "r"), true},
};

class OddPathTest : public EditorTest, public ::testing::WithParamInterface<OddPath> {};

TEST_P(OddPathTest, OpensAndSavesLikeAnyOther)
{
    const OddPath &row = GetParam();
    const QString holder = folder.filePath(QString::fromStdString(row.holder));
    const QString open = folder.filePath(QString::fromStdString(row.open));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(holder).absolutePath()));
    const QByteArray original = redRom();
    write(holder, original);
    ASSERT_EQ(::chmod(QFile::encodeName(holder).constData(), 0640), 0);
    if (row.link) {
        ASSERT_EQ(::symlink(row.holder.c_str(), QFile::encodeName(open).constData()), 0); // relative, as links often are
    }
    const QStringList names = entryNames(folder.path());

    openRom(open);
    ASSERT_EQ(Unit1::GameName, "Pokémon Red");
    EXPECT_EQ(window->cmbStart1->currentText(), QStringLiteral("Charmander"));
    pickName(window->cmbStart1, "Eevee");
    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));

    QByteArray expected = original;
    for (int at : Starter1Places)
        expected[at] = static_cast<char>(Eevee);
    EXPECT_EQ(readFile(holder), expected);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(holder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u); // the file's permissions are kept
    if (row.link) {
        const QFileInfo link(open);
        EXPECT_TRUE(link.isSymLink());
        EXPECT_EQ(link.symLinkTarget(), holder);
    }
    // Nothing beside the file: no temporary file, no copy under another name.
    EXPECT_EQ(entryNames(folder.path()), names);
    EXPECT_EQ(entryNames(QFileInfo(holder).absolutePath()), QStringList{QFileInfo(holder).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Paths, OddPathTest, ::testing::ValuesIn(OddPaths),
                         [](const auto &info) { return std::string(info.param.name); });

// The whole image is held in memory, and a save writes a new file: a file
// deleted after the open is written anew, whole, with the edits.
TEST_F(EditorTest, AFileDeletedAfterTheOpenIsWrittenAnewOnSave)
{
    const QByteArray original = redRom();
    const QString path = writeFile(QStringLiteral("red.gb"), original);
    openRom(path);
    pickName(window->cmbStart1, "Eevee");
    ASSERT_TRUE(QFile::remove(path));

    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));
    QByteArray expected = original;
    for (int at : Starter1Places)
        expected[at] = static_cast<char>(Eevee);
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(entryNames(folder.path()), QStringList{"red.gb"});
}

} // namespace
