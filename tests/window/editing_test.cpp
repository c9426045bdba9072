// A user opens synthetic ROM images of the three games, edits them through
// the window and saves them; the file's bytes are checked afterwards.
#include "editor_fixture.h"

#include "editor/maker.h"
#include "rom/starters.h"

#include <QDir>
#include <QLineEdit>

#include <sys/stat.h>

using namespace testing_support;

namespace {

// The places of each Red starter, as a consistent ROM holds them.
const std::vector<int> Starter1Places = {0x1CC84, 0x1D10E, 0x1D126, 0x39CF8, 0x50FB3, 0x510DD};
const std::vector<int> Starter2Places = {0x1CC88, 0x1CDC8, 0x1D11F, 0x1D104, 0x19591, 0x50FAF,
                                         0x510D9, 0x51CAF, 0x6060E, 0x61450, 0x75F9E};
const std::vector<int> Starter3Places = {0x1CDD0, 0x1D130, 0x1D115, 0x19599, 0x39CF2, 0x50FB1,
                                         0x510DB, 0x51CB7, 0x60616, 0x61458, 0x75FA6};

constexpr std::uint8_t Charmander = 0xB0, Squirtle = 0xB1, Bulbasaur = 0x99, Pikachu = 0x54, Eevee = 0x66,
                       Pidgey = 0x24, Abra = 0x94, Rattata = 0xA5, Spearow = 0x05;

std::map<int, std::uint8_t> redBytes()
{
    std::map<int, std::uint8_t> bytes;
    for (int at : Starter1Places) bytes[at] = Charmander;
    for (int at : Starter2Places) bytes[at] = Squirtle;
    for (int at : Starter3Places) bytes[at] = Bulbasaur;
    // First rival battle: level, species, and a third byte of the game's own.
    bytes.insert({{0x3A1E4, 5}, {0x3A1E5, Squirtle}, {0x3A1E6, 0xEE},
                  {0x3A1E7, 5}, {0x3A1E8, Bulbasaur}, {0x3A1E9, 0xEE},
                  {0x3A1EA, 5}, {0x3A1EB, Charmander}, {0x3A1EC, 0xEE}});
    // Route 22 (1), case 1, and the bytes around it.
    bytes.insert({{0x3A1ED, 0xDD}, {0x3A1EE, 9}, {0x3A1EF, Pidgey}, {0x3A1F0, 8}, {0x3A1F1, Squirtle}, {0x3A1F2, 0xDD}});
    // Silph Co., case 2: five members.
    const std::uint8_t silph[] = {37, Pidgey, 35, Abra, 38, Rattata, 35, Spearow, 40, Squirtle};
    for (int i = 0; i < 10; ++i)
        bytes[0x3A450 + i] = silph[i];
    return bytes;
}

// Where two files differ, as offset to new byte.
std::map<int, std::uint8_t> differences(const QByteArray &before, const QByteArray &after)
{
    std::map<int, std::uint8_t> changed;
    for (int i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed[i] = i < after.size() ? static_cast<std::uint8_t>(after[i]) : 0;
    return changed;
}

void typeLevel(QSpinBox *field, int level)
{
    auto *edit = field->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(level));
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

TEST_F(EditorTest, RedRoundTripChangesExactlyTheEditedBytes)
{
    const QByteArray original = makeRom('R', redBytes());
    const QString path = writeFile(QStringLiteral("red.gb"), original);
    openRom(path);

    // What the window shows right after the open.
    EXPECT_EQ(Unit1::GameName, "Pokémon Red");
    EXPECT_TRUE(window->PageControl1->isEnabled());
    EXPECT_TRUE(window->mnuSave->isEnabled());
    EXPECT_EQ(window->StatusBar1->panelText(0), QString::fromUtf8(MakersNotice));
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Pokémon Red"));
    EXPECT_EQ(window->cmbStart1->currentText(), QStringLiteral("Charmander"));
    EXPECT_EQ(window->cmbStart2->currentText(), QStringLiteral("Squirtle"));
    EXPECT_EQ(window->cmbStart3->currentText(), QStringLiteral("Bulbasaur"));
    EXPECT_EQ(window->btnstart2->text(), QStringLiteral("Squirtle"));
    EXPECT_EQ(window->cmbRStart1->currentText(), QStringLiteral("Squirtle"));
    EXPECT_EQ(window->txtrstartlevel3->value(), 5);
    EXPECT_EQ(window->lstLocation->itemIndex(), 0);
    EXPECT_TRUE(window->btnstart1->isChecked());
    EXPECT_EQ(Unit1::BattleOffset, 0x3A1EE);
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Pidgey"));
    EXPECT_EQ(window->txtrlevel2->value(), 8);
    EXPECT_FALSE(window->cmbRival3->isEnabled());
    EXPECT_FALSE(window->txtrlevel6->isEnabled());
    EXPECT_TRUE(window->pnlYellow->isHidden());
    snapshot(QStringLiteral("red-starters"));

    // The user's edits: starter 1, a level of the first rival battle, and a
    // member of "Silph Co." in case 2.
    pickName(window->cmbStart1, "Pikachu");
    EXPECT_EQ(window->btnstart1->text(), QStringLiteral("Pikachu"));
    typeLevel(window->txtrstartlevel2, 7);
    clickLocation(4);
    QTest::mouseClick(window->btnstart2, Qt::LeftButton);
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A450"));
    EXPECT_EQ(window->cmbRival2->currentText(), QStringLiteral("Abra"));
    EXPECT_EQ(window->txtrlevel5->value(), 40);
    EXPECT_FALSE(window->txtrlevel6->isEnabled());
    pickName(window->cmbRival3, "Eevee");
    typeLevel(window->txtrlevel3, 42);
    snapshot(QStringLiteral("red-rivals"));

    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));

    std::map<int, std::uint8_t> expected;
    for (int at : Starter1Places) expected[at] = Pikachu;
    expected[0x3A1E7] = 7;
    expected[0x3A450 + 4] = 42;
    expected[0x3A450 + 5] = Eevee;
    EXPECT_EQ(differences(original, readFile(path)), expected);

    // The window shows what the file now holds, at the remembered location.
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A450"));
    EXPECT_EQ(window->lstLocation->itemIndex(), 4);
    EXPECT_EQ(window->cmbRival3->currentText(), QStringLiteral("Eevee"));
    EXPECT_EQ(window->btnstart1->text(), QStringLiteral("Pikachu"));
}

TEST_F(EditorTest, BlueSavesTheChampionsRoomStartersOneByteLater)
{
    std::map<int, std::uint8_t> bytes = redBytes();
    bytes.erase(0x75F9E);
    bytes.erase(0x75FA6);
    bytes.insert({{0x75F9E, 0xFE}, {0x75F9F, Squirtle}, {0x75FA6, 0xFE}, {0x75FA7, Bulbasaur}});
    const QByteArray original = makeRom('B', bytes);
    const QString path = writeFile(QStringLiteral("blue.gb"), original);
    openRom(path);
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Pokémon Blue"));
    pickName(window->cmbStart2, "Eevee");
    pickName(window->cmbStart3, "Pikachu");
    saveRom();

    const QByteArray saved = readFile(path);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x75F9E]), 0xFE);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x75FA6]), 0xFE);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x75F9F]), Eevee);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x75FA7]), Pikachu);
}

TEST_F(EditorTest, YellowRoundTripWithTheFollowerAndItsCases)
{
    const std::map<int, std::uint8_t> bytes = {
        {0x18F19, Pidgey}, {0x18F1E, 5}, {0xFCDC9, Pikachu + 1}, {0x1CB41, Pikachu}, {0x1CB66, Pikachu},
        {0x1CB61, 5}, {0x3A289, 5}, {0x3A28A, Eevee}, {0x3A28B, 0xEE},
        {0x3A28D, 9}, {0x3A28E, Spearow}, {0x3A290, 8}, {0x3A291, Eevee},
        {0x3A508, 25}, {0x3A509, Abra}};
    const QByteArray original = makeRom('Y', bytes);
    const QString path = writeFile(QStringLiteral("yellow.gbc"), original);
    openRom(path);

    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Pokémon Yellow"));
    EXPECT_FALSE(window->pnlYellow->isHidden());
    EXPECT_EQ(window->cmbfollow->currentText(), QStringLiteral("Pikachu"));
    EXPECT_EQ(window->cmbystart->currentText(), QStringLiteral("Pikachu"));
    EXPECT_EQ(window->cmbyrivalstart->currentText(), QStringLiteral("Eevee"));
    EXPECT_EQ(window->cmbywild->currentText(), QStringLiteral("Pidgey"));
    EXPECT_EQ(window->txtoaklevel->value(), 5);
    EXPECT_TRUE(window->GroupBox1->title().isEmpty());
    EXPECT_EQ(window->btnstart3->text(), QStringLiteral("Case 3"));
    EXPECT_TRUE(window->btnstart1->isHidden());
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Spearow"));
    snapshot(QStringLiteral("yellow-starters"));

    // The case buttons show only for the last four locations, and keep their case.
    clickLocation(5);
    EXPECT_FALSE(window->btnstart1->isHidden());
    QTest::mouseClick(window->btnstart3, Qt::LeftButton);
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A508"));
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Abra"));
    snapshot(QStringLiteral("yellow-rivals"));
    clickLocation(2);
    EXPECT_TRUE(window->btnstart3->isHidden());
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A49A"));
    clickLocation(5);
    EXPECT_TRUE(window->btnstart3->isChecked());
    EXPECT_EQ(Unit1::BattleOffset, 0x3A508);
    clickLocation(0);

    PageSwitch(window->TabSheet1);
    pickName(window->cmbfollow, "Eevee");
    pickName(window->cmbystart, "Abra");
    typeLevel(window->txtyrstartlevel, 12);
    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival Data saved successfully!"));

    const std::map<int, std::uint8_t> expected = {
        {0xFCDC9, Eevee + 1}, {0x1CB41, Abra}, {0x1CB66, Abra}, {0x3A289, 12}};
    EXPECT_EQ(differences(original, readFile(path)), expected);
    EXPECT_EQ(window->cmbfollow->currentText(), QStringLiteral("Eevee"));
    EXPECT_TRUE(window->btnstart1->isHidden());
}

TEST_F(EditorTest, LevelsAboveHundredShowAsHundredAndUnknownSpeciesLeaveTheListAlone)
{
    std::map<int, std::uint8_t> bytes = redBytes();
    bytes[0x3A1E4] = 0xC8;      // a level of 200
    bytes[0x3A1EE] = 0xFF;      // member 1's level
    bytes[0x1D10E] = 0xC0;      // no species has this byte
    bytes[0x3A1EF] = 0x1F;      // nor this one
    const QByteArray original = makeRom('R', bytes);
    const QString path = writeFile(QStringLiteral("odd.gb"), original);
    openRom(path);
    EXPECT_EQ(window->txtrstartlevel1->value(), 100);
    EXPECT_EQ(window->txtrlevel1->value(), 100);
    EXPECT_EQ(window->cmbStart1->currentIndex(), -1);
    EXPECT_EQ(window->cmbRival1->currentIndex(), -1);

    saveRom();
    const QByteArray saved = readFile(path);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x3A1E4]), 100);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x3A1EE]), 100);
    // A list without a selection is saved as the byte of "Missingno.".
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x1CC84]), 0x00);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0x3A1EF]), 0x00);
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Missingno."));
}

TEST_F(EditorTest, SwitchingCaseRunsTheSelectionAndLoadsThatCasesParty)
{
    std::map<int, std::uint8_t> bytes = redBytes();
    bytes.insert({{0x3A1FA, 11}, {0x3A1FB, Abra}});
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R', bytes)));
    clickLocation(0);
    QTest::mouseClick(window->btnstart3, Qt::LeftButton);
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A1FA"));
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Abra"));
    QTest::mouseClick(window->btnstart1, Qt::LeftButton);
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A1EE"));
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Pidgey"));

    // Clicking the case already chosen runs nothing.
    window->StatusBar1->setPanelText(0, QStringLiteral("untouched"));
    QTest::mouseClick(window->btnstart1, Qt::LeftButton);
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("untouched"));

    // Choosing a starter names its case without running the selection.
    PageSwitch(window->TabSheet1);
    pickName(window->cmbStart2, "Mr. Mime");
    EXPECT_EQ(window->btnstart2->text(), QStringLiteral("Mr. Mime"));
    EXPECT_EQ(window->btnstart2->width(), 110);
    EXPECT_TRUE(window->btnstart1->isChecked());
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("untouched"));
    EXPECT_EQ(window->lstLocation->itemIndex(), 0);
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Pidgey"));
}

TEST_F(EditorTest, OpeningRedAfterYellowReturnsToTheRedBlueView)
{
    openRom(writeFile(QStringLiteral("yellow.gb"), makeRom('Y')));
    clickLocation(6);
    QTest::mouseClick(window->btnstart2, Qt::LeftButton);
    platform::MemoryStream *image = Unit1::RomImage.get();

    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R', redBytes())));
    EXPECT_EQ(Unit1::RomImage.get(), image);
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Pokémon Red"));
    EXPECT_TRUE(window->pnlYellow->isHidden());
    EXPECT_EQ(window->GroupBox1->title(), QStringLiteral("Your Starter Pokémon"));
    EXPECT_FALSE(window->btnstart1->isHidden());
    EXPECT_TRUE(window->btnstart1->isChecked());
    EXPECT_EQ(window->lstLocation->itemIndex(), 0);
    EXPECT_EQ(Unit1::BattleOffset, 0x3A1EE);
    EXPECT_EQ(window->btnstart1->text(), QStringLiteral("Charmander"));
}

// --- Files the editor cannot use -------------------------------------------

class RejectedFileTest : public EditorTest {
protected:
    // A Yellow ROM is loaded first, so that the reset is visible.
    void SetUp() override
    {
        EditorTest::SetUp();
        yellow = writeFile(QStringLiteral("yellow.gb"), makeRom('Y'));
        openRom(yellow);
        ASSERT_EQ(Unit1::GameName, "Pokémon Yellow");
        clickLocation(3);
        window->txtrlevel1->setValue(33);
    }

    void expectNoRom()
    {
        EXPECT_EQ(Unit1::RomImage, nullptr);
        EXPECT_TRUE(Unit1::GameName.empty());
        EXPECT_FALSE(window->PageControl1->isEnabled());
        EXPECT_FALSE(window->mnuSave->isEnabled());
    }

    QString yellow;
};

TEST_F(RejectedFileTest, UnrecognisedAndShortFilesAreRefusedWithAWarning)
{
    const QByteArray shortRom = makeRom('R', {}, 0x13C);
    for (const QByteArray &content : {makeRom('X'), makeRom('r'), shortRom, QByteArray()}) {
        const QString path = writeFile(QStringLiteral("bad.gb"), content);
        openRom(yellow);
        window->PageControl1->setCurrentWidget(window->TabSheet2);
        openRom(path, {pressOk()});
        EXPECT_EQ(modals.seen.last(), QStringLiteral("Warning|Invalid ROM. Please select a Pokémon Red, Blue or Yellow ROM."));
        expectNoRom();
        EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Invalid ROM"));
        EXPECT_EQ(window->StatusBar1->panelText(0), QString::fromUtf8(MakersNotice));
        EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet1);
        EXPECT_TRUE(window->pnlYellow->isHidden());
        for (QComboBox *list : {window->cmbStart1, window->cmbStart2, window->cmbStart3, window->cmbRStart1,
                                window->cmbRStart2, window->cmbRStart3})
            EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(window->txtrstartlevel1->value(), 0);
        EXPECT_EQ(readFile(path), content); // nothing is written
    }
}

TEST_F(RejectedFileTest, AFileThatCannotBeReadIsReportedAndLeavesNoRom)
{
    const QString fifo = folder.filePath(QStringLiteral("pipe.gb"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString missing = folder.filePath(QStringLiteral("missing.gb"));
    for (const QString &path : {missing, fifo}) {
        openRom(yellow);
        clickLocation(1); // the status bar shows an offset, which the failure replaces
        openRom(path, {pressOk()});
        EXPECT_TRUE(modals.seen.last().startsWith(QStringLiteral("Quorvex!|")));
        EXPECT_TRUE(modals.seen.last().contains(path)) << modals.seen.last().toStdString();
        expectNoRom();
        EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("No ROM Loaded"));
        EXPECT_EQ(window->StatusBar1->panelText(0), QString::fromUtf8(MakersNotice));
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

TEST_F(RejectedFileTest, CancellingTheDialogDisablesThePagesOnly)
{
    modals.then(cancelDialog());
    window->mnuOpen->trigger();
    EXPECT_TRUE(modals.settle());
    EXPECT_FALSE(window->PageControl1->isEnabled());
    EXPECT_TRUE(window->mnuSave->isEnabled());
    EXPECT_EQ(Unit1::GameName, "Pokémon Yellow");
    EXPECT_TRUE(window->OpenRomDialog1->fileName().isEmpty());

    // Saving now has no file to write: an error, no confirmation, no file touched.
    const QByteArray before = readFile(yellow);
    modals.then(pressOk());
    window->mnuSave->trigger();
    EXPECT_TRUE(modals.settle());
    EXPECT_TRUE(modals.seen.last().startsWith(QStringLiteral("Quorvex!|")));
    EXPECT_EQ(readFile(yellow), before);
}

TEST_F(RejectedFileTest, ASaveThatCannotWriteShowsAnErrorAndLeavesTheFileWhole)
{
    // The ROM's folder is replaced by a plain file after the open.
    QDir(folder.path()).mkdir(QStringLiteral("roms"));
    const QString path = writeFile(QStringLiteral("roms/red.gb"), makeRom('R', redBytes()));
    openRom(path);
    const QByteArray before = readFile(path);
    pickName(window->cmbStart1, "Eevee");
    ASSERT_TRUE(QDir(folder.path()).rename(QStringLiteral("roms"), QStringLiteral("moved")));
    writeFile(QStringLiteral("roms"), "not a folder");
    window->StatusBar1->setPanelText(0, QStringLiteral("before the save"));

    modals.then(pressOk());
    window->mnuSave->trigger();
    EXPECT_TRUE(modals.settle());
    EXPECT_TRUE(modals.seen.last().startsWith(QStringLiteral("Quorvex!|"))) << modals.seen.last().toStdString();
    EXPECT_FALSE(modals.seen.join(QLatin1Char(' ')).contains(QStringLiteral("successfully")));
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("moved/red.gb"))), before);
    // The window is not reread: the edit and the status text stay.
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("before the save"));
    EXPECT_EQ(window->cmbStart1->currentText(), QStringLiteral("Eevee"));
}
