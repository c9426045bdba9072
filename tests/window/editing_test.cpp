// A user opens synthetic ROM images of the three games, edits them through
// the window and saves them; the file's bytes are checked afterwards.
#include "tests/window/editor_fixture.h"

#include "resources/identity.h"
#include "tests/support/gamedata.h"
#include "tests/support/messages.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <cstdio>
#include <functional>
#include <random>

#include <sys/stat.h>

using namespace testing_support;
using namespace gamedata;

namespace {

std::map<int, std::uint8_t> redBytes()
{
    std::map<int, std::uint8_t> bytes = starterBytes(RedChampionsRoom, Charmander, Squirtle, Bulbasaur);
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

// The captions of the three case buttons, in order.
QStringList caseCaptions(const Unit1::TfrmMain *window)
{
    return {window->btnstart1->text(), window->btnstart2->text(), window->btnstart3->text()};
}

} // namespace

TEST_F(EditorTest, RedRoundTripChangesExactlyTheEditedBytes)
{
    // The starters in another order than the case buttons' captions before
    // any ROM, so that each caption shows what was read.
    std::map<int, std::uint8_t> bytes = redBytes();
    for (const auto &[at, byte] : starterBytes(RedChampionsRoom, Squirtle, Bulbasaur, Charmander))
        bytes[at] = byte;
    const QByteArray original = makeRom('R', bytes);
    const QString path = writeFile(QStringLiteral("red.gb"), original);
    openRom(path);

    // What the window shows right after the open.
    EXPECT_EQ(Unit1::GameName, "Pokémon Red");
    EXPECT_TRUE(window->PageControl1->isEnabled());
    EXPECT_TRUE(window->mnuSave->isEnabled());
    EXPECT_EQ(window->StatusBar1->panelText(0), QString::fromUtf8(MakersNotice));
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Pokémon Red"));
    EXPECT_EQ(window->cmbStart1->currentText(), QStringLiteral("Squirtle"));
    EXPECT_EQ(window->cmbStart2->currentText(), QStringLiteral("Bulbasaur"));
    EXPECT_EQ(window->cmbStart3->currentText(), QStringLiteral("Charmander"));
    EXPECT_EQ(caseCaptions(window), (QStringList{"Squirtle", "Bulbasaur", "Charmander"}));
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
    EXPECT_EQ(caseCaptions(window), (QStringList{"Pikachu", "Bulbasaur", "Charmander"}));
}

TEST_F(EditorTest, BlueSavesTheChampionsRoomStartersOneByteLater)
{
    std::map<int, std::uint8_t> bytes = redBytes();
    for (const auto &[at, byte] : starterBytes(BlueChampionsRoom, Mew, Abra, Rattata))
        bytes[at] = byte;
    bytes[RedChampionsRoom.starter2] = 0xFE;
    bytes[RedChampionsRoom.starter3] = 0xFE;
    const QByteArray original = makeRom('B', bytes);
    const QString path = writeFile(QStringLiteral("blue.gb"), original);
    openRom(path);
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Pokémon Blue"));
    EXPECT_EQ(caseCaptions(window), (QStringList{"Mew", "Abra", "Rattata"}));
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
    EXPECT_EQ(caseCaptions(window), (QStringList{"Case 1", "Case 2", "Case 3"}));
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

    showPage(window->TabSheet1);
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

// Each game's save confirmation, on the box the save shows: an information
// box with its own wording and one OK button.
namespace {

struct Confirmation {
    const char *name;
    char header;
    const char *text;
};

void PrintTo(const Confirmation &row, std::ostream *out) { *out << row.name; }

class SaveConfirmationTest : public EditorTest, public ::testing::WithParamInterface<Confirmation> {};

} // namespace

TEST_P(SaveConfirmationTest, IsAnInformationBoxWithOnlyOk)
{
    const Confirmation &row = GetParam();
    openRom(writeFile(QStringLiteral("rom.gb"), makeRom(row.header)));
    ASSERT_TRUE(window->mnuSave->isEnabled());
    modals.seen.clear();
    modals.looks.clear();
    saveRom();
    EXPECT_EQ(modals.seen, QStringList{QStringLiteral("Information|") + QString::fromLatin1(row.text)});
    EXPECT_EQ(modals.looks, QStringList{QStringLiteral("Information|OK")});
}

INSTANTIATE_TEST_SUITE_P(Games, SaveConfirmationTest,
                         ::testing::Values(Confirmation{"Red", 'R', "Starter and Rival data saved successfully!"},
                                           Confirmation{"Blue", 'B', "Starter and Rival data saved successfully!"},
                                           Confirmation{"Yellow", 'Y', "Starter and Rival Data saved successfully!"}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- Values the editor cannot show ---------------------------------------------

namespace {

std::uint8_t randomByte(std::mt19937 &generator)
{
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(generator));
}

struct UneditedGame {
    const char *name;
    char header;
};

void PrintTo(const UneditedGame &game, std::ostream *out) { *out << game.name; }

class UneditedSaveTest : public EditorTest, public ::testing::WithParamInterface<UneditedGame> {};

} // namespace

// Every value the editor shows holds a random byte (a starter's places all
// the same one, as in a consistent ROM), so that many are species of no table
// entry and levels above 100. Saved without an edit at every location and
// case, the file changes only where a level above 100 was written back as 100.
TEST_P(UneditedSaveTest, ChangesOnlyLevelsAboveHundred)
{
    const UneditedGame &game = GetParam();
    const bool yellow = game.header == 'Y';
    std::mt19937 generator(0x5EED + game.header);
    std::map<int, std::uint8_t> bytes;
    std::vector<int> levels;
    const auto fill = [&](std::initializer_list<std::vector<std::int32_t>> groups) {
        for (const auto &places : groups) {
            const std::uint8_t byte = randomByte(generator);
            for (const std::int32_t at : places)
                bytes[at] = byte;
        }
    };
    const auto level = [&](std::int32_t at) {
        fill({{at}});
        levels.push_back(at);
    };
    if (yellow) {
        fill({{OakCatchSpecies}, {Following}, {HeroStarterReadFrom, HeroStarterSecondPlace}, {RivalStarterSpecies}});
        for (const std::int32_t at : {OakCatchLevel, HeroStarterLevel, RivalStarterLevel})
            level(at);
    } else {
        const ChampionsRoom room = game.header == 'B' ? BlueChampionsRoom : RedChampionsRoom;
        fill({Starter1Places, starter2Places(room), starter3Places(room)});
        for (int i = 0; i < 3; ++i) {
            fill({{FirstRivalSpecies[i]}});
            level(FirstRivalLevels[i]);
        }
    }
    const auto &parties = yellow ? YellowParties : RedBlueParties;
    for (int location = 0; location < LocationCount; ++location) {
        for (const std::int32_t party : parties[location]) {
            for (int member = 1; member <= PartySizes[location]; ++member) {
                fill({{party + 2 * member - 1}});
                level(party + 2 * member - 2);
            }
        }
    }
    const QByteArray original = makeRom(game.header, bytes);
    const QString path = writeFile(QStringLiteral("rom.gb"), original);
    openRom(path);
    ASSERT_TRUE(window->PageControl1->isEnabled());

    for (int location = 0; location < LocationCount; ++location) {
        for (platform::RadioButton *button : {window->btnstart1, window->btnstart2, window->btnstart3}) {
            clickLocation(location);
            if (button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            saveRom();
        }
    }

    std::map<int, std::uint8_t> expected;
    for (const int at : levels)
        if (bytes[at] > 100)
            expected[at] = 100;
    EXPECT_EQ(differences(original, readFile(path)), expected);
}

INSTANTIATE_TEST_SUITE_P(Games, UneditedSaveTest,
                         ::testing::Values(UneditedGame{"Red", 'R'}, UneditedGame{"Blue", 'B'},
                                           UneditedGame{"Yellow", 'Y'}),
                         [](const auto &info) { return std::string(info.param.name); });

// A hacked Red ROM after a Red and a Yellow one: the lists whose stored byte
// names no species show nothing of the earlier files, and the save puts those
// bytes back, at every place of the value, until the user picks a species.
TEST_F(EditorTest, EarlierFilesLeaveNothingInTheLists)
{
    openRom(writeFile(QStringLiteral("first.gb"), makeRom('R', redBytes())));
    ASSERT_EQ(window->cmbStart1->currentText(), QStringLiteral("Charmander"));
    const std::map<int, std::uint8_t> yellowBytes = {{0x3A28E, Spearow}, {0x3A28F, 8}, {0x3A290, Eevee}};
    openRom(writeFile(QStringLiteral("yellow.gb"), makeRom('Y', yellowBytes)));
    ASSERT_EQ(window->cmbRival2->currentText(), QStringLiteral("Eevee"));

    std::map<int, std::uint8_t> bytes = redBytes();
    for (const std::int32_t at : Starter1Places)
        bytes[at] = 0xC1;               // places the editor does not read
    bytes[Starter1ReadFrom] = 0xC0;     // names no species
    bytes[FirstRivalSpecies[1]] = 0x1F; // nor this
    bytes[0x3A1EF] = 0xFF;              // Route 22 (1), members 1 and 2
    bytes[0x3A1F1] = 0x20;
    const QByteArray original = makeRom('R', bytes);
    const QString path = writeFile(QStringLiteral("hacked.gb"), original);
    openRom(path);

    for (QComboBox *list : {window->cmbStart1, window->cmbRStart2, window->cmbRival1, window->cmbRival2}) {
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
        EXPECT_TRUE(list->currentText().isEmpty()) << list->objectName().toStdString();
    }
    EXPECT_TRUE(window->btnstart1->text().isEmpty());
    EXPECT_EQ(window->cmbStart2->currentText(), QStringLiteral("Squirtle"));

    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));
    EXPECT_EQ(differences(original, readFile(path)), (std::map<int, std::uint8_t>{}));
    EXPECT_EQ(window->cmbRival2->currentIndex(), -1);

    // Once the user picks a species there, it is written like any other.
    clickLocation(0);
    pickName(window->cmbRival2, "Pikachu");
    showPage(window->TabSheet1);
    pickName(window->cmbStart1, "Mew");
    saveRom();
    std::map<int, std::uint8_t> expected = {{0x3A1F1, Pikachu}};
    for (const std::int32_t at : Starter1Places)
        expected[at] = Mew;
    EXPECT_EQ(differences(original, readFile(path)), expected);
}

// Yellow's following Pokemon is stored one higher: a stored 0x00 names no
// species, shows nothing and is saved back as 0x00.
TEST_F(EditorTest, YellowValuesOfNoSpeciesAreKeptToo)
{
    const std::map<int, std::uint8_t> first = {{Following, Pikachu + 1}, {HeroStarterReadFrom, Pikachu},
                                               {HeroStarterSecondPlace, Pikachu}};
    openRom(writeFile(QStringLiteral("first.gb"), makeRom('Y', first)));
    ASSERT_EQ(window->cmbfollow->currentText(), QStringLiteral("Pikachu"));

    const std::map<int, std::uint8_t> bytes = {{Following, 0x00}, {HeroStarterReadFrom, 0xFF},
                                               {HeroStarterSecondPlace, Bulbasaur}, {OakCatchSpecies, Eevee}};
    const QByteArray original = makeRom('Y', bytes);
    const QString path = writeFile(QStringLiteral("hacked.gb"), original);
    openRom(path);
    EXPECT_EQ(window->cmbfollow->currentIndex(), -1);
    EXPECT_EQ(window->cmbystart->currentIndex(), -1);
    EXPECT_EQ(window->cmbywild->currentText(), QStringLiteral("Eevee"));

    saveRom();
    EXPECT_EQ(differences(original, readFile(path)), (std::map<int, std::uint8_t>{}));

    pickName(window->cmbfollow, "Mew");
    saveRom();
    EXPECT_EQ(differences(original, readFile(path)), (std::map<int, std::uint8_t>{{Following, Mew + 1}}));
}

// Save ROM writes the party on screen whole, with the size of its location:
// an edit of its last member reaches the file at every location, and nothing else does.
TEST_F(EditorTest, SaveWritesThePartyOnScreenAtEveryLocation)
{
    for (const char header : {'R', 'Y'}) {
        const auto &parties = header == 'Y' ? YellowParties : RedBlueParties;
        const QString path = writeFile(QStringLiteral("rom.gb"), makeRom(header));
        openRom(path);
        for (int location = 0; location < LocationCount; ++location) {
            SCOPED_TRACE(testing::Message() << header << " location " << location);
            clickLocation(location);
            if (window->btnstart3->isVisible())
                QTest::mouseClick(window->btnstart3, Qt::LeftButton);
            const int size = PartySizes[location];
            const std::int32_t party = parties[location][header == 'Y' && location < 3 ? 0 : 2];
            const QByteArray before = readFile(path);

            typeLevel(memberLevels(window)[size - 1], 70 + location);
            saveRom();

            EXPECT_EQ(differences(before, readFile(path)),
                      (std::map<int, std::uint8_t>{{party + 2 * size - 2, std::uint8_t(70 + location)}}));
        }
    }
}

// A member's level whose text the user empties (a click into it, Ctrl+A,
// Delete) and then leaves with Tab or confirms with Return keeps its last
// value, shown again, and a save writes that value.
namespace {

struct Leaving {
    const char *name;
    Qt::Key key;
};

void PrintTo(const Leaving &row, std::ostream *out) { *out << row.name; }

class EmptiedLevelTest : public EditorTest, public ::testing::WithParamInterface<Leaving> {};

} // namespace

TEST_P(EmptiedLevelTest, KeepsItsLastValueAndSavesIt)
{
    const QByteArray original = makeRom('R', redBytes());
    const QString path = writeFile(QStringLiteral("red.gb"), original);
    openRom(path);
    clickLocation(0);
    QSpinBox *field = window->txtrlevel2;
    typeLevel(field, 33);
    ASSERT_EQ(field->value(), 33);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *edit = field->findChild<QLineEdit *>();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, edit->mapTo(window, edit->rect().center()));
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_Delete);
    ASSERT_EQ(edit->text(), QString());
    QTest::keyClick(window->windowHandle(), GetParam().key);

    EXPECT_EQ(field->value(), 33);
    EXPECT_EQ(field->text(), QStringLiteral("33"));
    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));
    EXPECT_EQ(differences(original, readFile(path)),
              (std::map<int, std::uint8_t>{{RedBlueParties[0][0] + 2, 33}})); // member 2's level
}

INSTANTIATE_TEST_SUITE_P(Keys, EmptiedLevelTest,
                         ::testing::Values(Leaving{"Tab", Qt::Key_Tab}, Leaving{"Return", Qt::Key_Return}),
                         [](const auto &info) { return std::string(info.param.name); });

// The six member rows show the party of the given size at the offset in the
// image, and nothing else: members past the party have no species, level 0,
// and are disabled (the species lists of members 1 and 2 always stay enabled).
void expectPartyShown(Unit1::TfrmMain *window, const QByteArray &rom, std::int32_t offset, int size)
{
    QComboBox *const lists[] = {window->cmbRival1, window->cmbRival2, window->cmbRival3,
                                window->cmbRival4, window->cmbRival5, window->cmbRival6};
    const auto levels = memberLevels(window);
    for (int member = 1; member <= 6; ++member) {
        SCOPED_TRACE(testing::Message() << "member " << member << " of a party of " << size);
        QComboBox *list = lists[member - 1];
        QSpinBox *level = levels[member - 1];
        if (member <= size) {
            const auto species = static_cast<std::uint8_t>(rom[offset + 2 * member - 1]);
            const auto named = std::find_if(std::begin(SomeSpecies), std::end(SomeSpecies),
                                            [species](const NamedSpecies &s) { return s.byte == species; });
            ASSERT_NE(named, std::end(SomeSpecies));
            EXPECT_EQ(list->currentText(), QString::fromLatin1(named->name));
            EXPECT_EQ(level->value(), static_cast<std::uint8_t>(rom[offset + 2 * member - 2]));
            EXPECT_TRUE(list->isEnabled());
            EXPECT_TRUE(level->isEnabled());
        } else {
            EXPECT_EQ(list->currentIndex(), -1);
            EXPECT_TRUE(list->currentText().isEmpty());
            EXPECT_EQ(level->value(), 0);
            EXPECT_FALSE(level->isEnabled());
            EXPECT_EQ(list->isEnabled(), member <= 2);
        }
    }
}

// However a party is read again (an open, a location picked, a case picked,
// a save), after a full party of six the rows show that party and nothing
// of the one before.
TEST_F(EditorTest, EveryRereadShowsThePartyAndNothingOfTheOneBefore)
{
    for (const char header : {'R', 'Y'}) {
        SCOPED_TRACE(testing::Message() << "game " << header);
        const auto &parties = header == 'Y' ? YellowParties : RedBlueParties;
        const QByteArray rom = makeRom(header, everyPartyFilled(parties));
        const QString path = writeFile(QStringLiteral("rom.gb"), rom);
        const auto expectParty = [&](int location, int button) {
            expectPartyShown(window, readFile(path), parties[location][button], PartySizes[location]);
        };

        openRom(path);
        clickLocation(6);
        expectParty(6, 0);
        openRom(path);
        expectParty(0, 0);

        for (int location = 0; location < LocationCount; ++location) {
            SCOPED_TRACE(testing::Message() << "location " << location);
            clickLocation(6);
            clickLocation(location);
            expectParty(location, 0);
        }

        clickLocation(5);
        QTest::mouseClick(window->btnstart3, Qt::LeftButton);
        expectParty(5, 2);
        clickLocation(0);
        expectParty(0, 2);

        clickLocation(6);
        clickLocation(1);
        saveRom();
        EXPECT_TRUE(readFile(path) == rom);
        expectParty(1, 2);

        // At a location with cases the save ends on that location again, its
        // case buttons shown and the chosen case's party read from the file.
        clickLocation(3);
        QTest::mouseClick(window->btnstart2, Qt::LeftButton);
        saveRom();
        EXPECT_TRUE(readFile(path) == rom);
        EXPECT_EQ(window->lstLocation->itemIndex(), 3);
        for (platform::RadioButton *button : {window->btnstart1, window->btnstart2, window->btnstart3})
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_TRUE(window->btnstart2->isChecked());
        expectParty(3, 1);
    }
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
    showPage(window->TabSheet1);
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

// However a file is refused, after a Red ROM every starter and the whole
// first rival battle are cleared: no species in the six lists, level 0 in the
// three fields. The warning is answered with Esc.
namespace {

struct Rejection {
    const char *name;
    QByteArray (*content)();
    QString added; // what the warning adds
};

void PrintTo(const Rejection &row, std::ostream *out) { *out << row.name; }

const Rejection Rejections[] = {
    {"UnrecognisedHeader", [] { return makeRom('X'); }, {}},
    {"NoHeaderByte", [] { return makeRom('R', {}, 0x13C); }, {}},
    {"EmptyFile", [] { return QByteArray(); }, {}},
    {"RedTooShort", [] { return makeRom('R', {}, RedMinimumSize - 1); },
     tooShort("Pokémon Red", RedMinimumSize - 1, RedMinimumSize)},
    {"YellowTooShort", [] { return makeRom('Y', {}, YellowMinimumSize - 1); },
     tooShort("Pokémon Yellow", YellowMinimumSize - 1, YellowMinimumSize)},
};

class RejectionAfterRedTest : public EditorTest, public ::testing::WithParamInterface<Rejection> {};

} // namespace

TEST_P(RejectionAfterRedTest, ClearsTheStartersAndTheFirstRivalBattle)
{
    const Rejection &row = GetParam();
    std::map<int, std::uint8_t> bytes = redBytes();
    for (int i = 0; i < 3; ++i)
        bytes[FirstRivalLevels[i]] = static_cast<std::uint8_t>(5 + i);
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R', bytes)));
    const std::array<QComboBox *, 6> lists = {window->cmbStart1,  window->cmbStart2,  window->cmbStart3,
                                              window->cmbRStart1, window->cmbRStart2, window->cmbRStart3};
    const std::array<QSpinBox *, 3> levels = {window->txtrstartlevel1, window->txtrstartlevel2, window->txtrstartlevel3};
    for (QComboBox *list : lists)
        ASSERT_NE(list->currentIndex(), -1) << list->objectName().toStdString();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(levels[i]->value(), 5 + i);

    openRom(writeFile(QStringLiteral("bad.gb"), row.content()), {typeKey(Qt::Key_Escape)});
    EXPECT_EQ(modals.seen.last(), invalidRomWarning(row.added));
    EXPECT_EQ(modals.looks.last(), QStringLiteral("Warning|OK"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("Invalid ROM"));
    for (QComboBox *list : lists) {
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
        EXPECT_TRUE(list->currentText().isEmpty()) << list->objectName().toStdString();
    }
    for (QSpinBox *level : levels)
        EXPECT_EQ(level->value(), 0) << level->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, RejectionAfterRedTest, ::testing::ValuesIn(Rejections),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RejectedFileTest, AFileThatCannotBeReadIsReportedAndLeavesNoRom)
{
    const QString fifo = folder.filePath(QStringLiteral("pipe.gb"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString missing = folder.filePath(QStringLiteral("missing.gb"));
    for (const auto &[path, reason] : {std::pair{missing, "No such file or directory"},
                                       std::pair{fifo, "it is not a regular file"}}) {
        openRom(yellow);
        clickLocation(1); // the status bar shows an offset, which the failure replaces
        openRom(path, {pressOk()});
        EXPECT_EQ(modals.seen.last(), errorReport(QStringLiteral("Unable to open file \"") + path
                                                  + QStringLiteral("\": ") + QString::fromLatin1(reason)));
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
    EXPECT_EQ(modals.seen.last(), errorReport(QStringLiteral("Unable to create file \"\": no file name given")));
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

// --- The error report after a failed save ---------------------------------------

// The whole program runs in a child process, where a save fails because the
// ROM's folder was replaced by a plain file after the open. In the error
// report, Return and keypad Enter choose OK, the default, and go back to the
// window with the edit still on screen, to be saved once the folder is back;
// Cancel and Esc end the program with exit code 0.
namespace {

struct ReportAnswer {
    const char *name;
    Modals::Answer answer; // through the window system
    bool goesOn;
};

void PrintTo(const ReportAnswer &row, std::ostream *out) { *out << row.name; }

Modals::Answer clickButton(QMessageBox::StandardButton which)
{
    return [which](QWidget *window) {
        auto *report = qobject_cast<QMessageBox *>(window);
        QAbstractButton *button = report ? report->button(which) : nullptr;
        if (!button) {
            std::fprintf(stderr, "the error report has no such button\n");
            return;
        }
        QTest::mouseClick(report->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(report, button->rect().center()));
    };
}

const ReportAnswer ReportAnswers[] = {
    {"Return", typeKey(Qt::Key_Return), true},
    {"KeypadEnter", typeKey(Qt::Key_Enter, Qt::KeypadModifier), true},
    {"OkButton", clickButton(QMessageBox::Ok), true},
    {"CancelButton", clickButton(QMessageBox::Cancel), false},
    {"Escape", typeKey(Qt::Key_Escape), false},
};

// Exit codes of the child besides the program's own.
constexpr int BackToTheEdit = 7;    // the window came back with the edit on screen
constexpr int BackWithoutEdit = 9;  // the program went on, but not with the edit on screen
constexpr int NotTheReport = 3;     // no error report as the program shows it came up

// Opens a Red ROM, edits a level of the first rival battle, makes the save
// fail and answers the error report as the row says. When the program goes on
// afterwards, what the window shows is checked and the window closed.
int failASaveAndAnswer(const ReportAnswer &row)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("roms"));
    const QString path = folder.filePath(QStringLiteral("roms/red.gb"));
    QFile rom(path);
    if (!rom.open(QIODevice::WriteOnly) || rom.write(makeRom('R', redBytes())) != RomSize)
        return NotTheReport;
    rom.close();

    startup::startUp();
    Unit1::TfrmMain *window = Unit1::frmMain;
    Modals modals;
    int outcome = 0;
    modals.then(chooseFile(path));
    modals.then([&](QWidget *shown) {
        auto *report = qobject_cast<QMessageBox *>(shown);
        if (!report || !modals.seen.last().startsWith(QStringLiteral("Quorvex!|"))
            || modals.looks.last() != QStringLiteral("Critical|OK,Cancel")) {
            std::fprintf(stderr, "not the error report: %s (%s)\n", qPrintable(modals.seen.last()),
                         qPrintable(modals.looks.last()));
            std::exit(NotTheReport);
        }
        row.answer(report);
    });
    QTimer::singleShot(100, window, [&] {
        window->activateWindow();
        window->mnuOpen->trigger();
        typeLevel(window->txtrstartlevel2, 7);
        QDir(folder.path()).rename(QStringLiteral("roms"), QStringLiteral("moved"));
        QFile plain(path.section(QLatin1Char('/'), 0, -2));
        plain.open(QIODevice::WriteOnly);
        plain.close();
        window->mnuSave->trigger();
        // Checked from the event loop, which the program's end has left.
        QTimer::singleShot(200, window, [&] {
            const bool back = window->isVisible() && !QApplication::activeModalWidget() && window->mnuSave->isEnabled()
                              && window->txtrstartlevel2->value() == 7 && modals.seen.size() == 2;
            if (!back)
                std::fprintf(stderr, "back in the window: %s\n", qPrintable(modals.seen.join(QLatin1Char('\n'))));
            outcome = back ? BackToTheEdit : BackWithoutEdit;
            window->close();
        });
    });
    const int code = platform::Application::instance().run();
    startup::shutDown();
    return outcome != 0 ? outcome : code;
}

class ErrorReportDeathTest : public ::testing::TestWithParam<ReportAnswer> {};

} // namespace

TEST_P(ErrorReportDeathTest, ReturnAndEnterGoBackToTheEditCancelAndEscEndTheProgram)
{
    EXPECT_EXIT(std::exit(failASaveAndAnswer(GetParam())),
                ::testing::ExitedWithCode(GetParam().goesOn ? BackToTheEdit : 0), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorReportDeathTest, ::testing::ValuesIn(ReportAnswers),
                         [](const auto &info) { return std::string(info.param.name); });
