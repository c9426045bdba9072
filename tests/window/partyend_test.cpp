// In the game's trainer data a rival's party ends at a 0x00 byte, and the game
// finds the rival's later parties by counting those bytes. A level of 0 or
// Missingno. (stored as 0x00) in a party member would end that party early
// and shift every later party of the rival. The user meets this as a refused
// save: a warning, nothing stored, nothing written, the edits still on screen.
#include "tests/window/editor_fixture.h"
#include "tests/window/folder_state.h"

#include "tests/support/gamedata.h"

#include <QMessageBox>

#include <functional>
#include <vector>

using namespace testing_support;
using namespace gamedata;

namespace {

// Every value of the game holds a byte other than 0x00.
QByteArray filledRom(char header)
{
    if (header == 'Y') {
        std::map<int, std::uint8_t> bytes = everyPartyFilled(YellowParties);
        bytes.insert({{OakCatchSpecies, Pidgey}, {OakCatchLevel, 5}, {Following, Pikachu + 1},
                      {HeroStarterReadFrom, Pikachu}, {HeroStarterSecondPlace, Pikachu}, {HeroStarterLevel, 5},
                      {RivalStarterLevel, 5}, {RivalStarterSpecies, Eevee}});
        return makeRom('Y', bytes);
    }
    std::map<int, std::uint8_t> bytes = everyPartyFilled(RedBlueParties);
    bytes.merge(starterBytes(RedChampionsRoom, Charmander, Squirtle, Bulbasaur));
    const std::uint8_t rivals[] = {Squirtle, Bulbasaur, Charmander};
    for (int i = 0; i < 3; ++i)
        bytes.insert({{FirstRivalLevels[i], 5}, {FirstRivalSpecies[i], rivals[i]}});
    return makeRom(header, bytes);
}

using Control = std::function<QWidget *(Unit1::TfrmMain *)>;

// One value the user sets to level 0 or Missingno., and later to a level or a
// species that the game reads as a party member.
struct ZeroEdit {
    int location;   // -1: a value on the Starter page
    int caseButton; // 0..2, clicked where the location shows its cases
    Control control;
    std::int32_t offset; // the party byte the value is saved to
    const char *line;    // how the warning names it
};

// The warning's closing advice: what to choose, for levels, species or both.
const char *const LevelAdvice = "Choose a level from 1 to 100 there, then save again.";
const char *const SpeciesAdvice = "Choose a species other than Missingno. there, then save again.";
const char *const BothAdvice =
    "Choose a level from 1 to 100 and a species other than Missingno. there, then save again.";

struct PartyEndRow {
    const char *name;
    char header;
    std::vector<ZeroEdit> edits; // Starter page values first: a location picked later rereads the party
    bool escape;                 // the warning closed with Esc, else with its OK button
    const char *advice;
};

void PrintTo(const PartyEndRow &row, std::ostream *out) { *out << row.name; }

Control level(int member)
{
    return [member](Unit1::TfrmMain *w) { return memberLevels(w)[static_cast<std::size_t>(member - 1)]; };
}

Control species(int member)
{
    return [member](Unit1::TfrmMain *w) {
        QComboBox *const lists[] = {w->cmbRival1, w->cmbRival2, w->cmbRival3,
                                    w->cmbRival4, w->cmbRival5, w->cmbRival6};
        return lists[member - 1];
    };
}

template <auto Member>
Control field()
{
    return [](Unit1::TfrmMain *w) -> QWidget * { return w->*Member; };
}

const PartyEndRow PartyEndRows[] = {
    {"RedPartyLevel", 'R',
     {{1, 0, level(1), 0x3A200, "Rival Battles page, Cerulean City, case 1 (Mew), member 1: level 0"}}, false,
     LevelAdvice},
    {"RedPartySpecies", 'R',
     {{1, 0, species(2), 0x3A203, "Rival Battles page, Cerulean City, case 1 (Mew), member 2: Missingno."}},
     true, SpeciesAdvice},
    {"RedFirstRivalBattleLevel", 'R',
     {{-1, 0, field<&Unit1::TfrmMain::txtrstartlevel1>(), 0x3A1E4,
       "Starter Pokémon page, First Rival Battle, case 1: level 0"}},
     false, LevelAdvice},
    {"RedFirstRivalBattleCase3Level", 'R',
     {{-1, 0, field<&Unit1::TfrmMain::txtrstartlevel3>(), 0x3A1EA,
       "Starter Pokémon page, First Rival Battle, case 3: level 0"}},
     true, LevelAdvice},
    {"RedFirstRivalBattleSpecies", 'R',
     {{-1, 0, field<&Unit1::TfrmMain::cmbRStart3>(), 0x3A1EB,
       "Starter Pokémon page, First Rival Battle, case 3: Missingno."}},
     true, SpeciesAdvice},
    {"RedBothPages", 'R',
     {{-1, 0, field<&Unit1::TfrmMain::cmbRStart2>(), 0x3A1E8,
       "Starter Pokémon page, First Rival Battle, case 2: Missingno."},
      {4, 1, level(5), 0x3A450 + 8, "Rival Battles page, Silph Co., case 2 (Squirtle), member 5: level 0"}},
     false, BothAdvice},
    {"YellowRivalStarterLevel", 'Y',
     {{-1, 0, field<&Unit1::TfrmMain::txtyrstartlevel>(), 0x3A289, "Starter Pokémon page, Rival's Starter: level 0"}},
     true, LevelAdvice},
    {"YellowRivalStarterSpecies", 'Y',
     {{-1, 0, field<&Unit1::TfrmMain::cmbyrivalstart>(), 0x3A28A,
       "Starter Pokémon page, Rival's Starter: Missingno."}},
     false, SpeciesAdvice},
    {"YellowPartyOfACase", 'Y',
     {{6, 2, level(6), 0x3A53C, "Rival Battles page, Indigo Plateau, case 3, member 6: level 0"}}, true,
     LevelAdvice},
    {"YellowPartyWithoutCases", 'Y',
     {{0, 0, species(2), 0x3A290, "Rival Battles page, Route 22 (1), member 2: Missingno."}}, false,
     SpeciesAdvice},
};

class PartyEndTest : public EditorTest, public ::testing::WithParamInterface<PartyEndRow> {
protected:
    // Shows the value's page, and its location and case.
    void goTo(const ZeroEdit &edit)
    {
        if (edit.location < 0) {
            showPage(window->TabSheet1);
            return;
        }
        clickLocation(edit.location);
        platform::RadioButton *const buttons[] = {window->btnstart1, window->btnstart2, window->btnstart3};
        if (buttons[edit.caseButton]->isVisible())
            QTest::mouseClick(buttons[edit.caseButton], Qt::LeftButton);
    }
};

// The user's edit that ends a party is refused at Save with a warning that
// names it, before anything reaches the image or the file; fixed, the same
// save writes exactly the edited bytes.
TEST_P(PartyEndTest, IsRefusedAtSaveUntilFixed)
{
    const PartyEndRow &row = GetParam();
    const QByteArray original = filledRom(row.header);
    const QString path = writeFile(QStringLiteral("rom.gb"), original);
    openRom(path);
    ASSERT_TRUE(window->mnuSave->isEnabled());

    // Another edit, outside any party, that a refused save must not store either.
    const bool yellow = row.header == 'Y';
    showPage(window->TabSheet1);
    pickName(yellow ? window->cmbystart : window->cmbStart1, "Mew");
    for (const ZeroEdit &edit : row.edits) {
        goTo(edit);
        QWidget *control = edit.control(window);
        if (auto *levelField = qobject_cast<QSpinBox *>(control))
            typeLevel(levelField, 0);
        else
            pick(qobject_cast<QComboBox *>(control), MissingnoAt);
    }
    const int location = window->lstLocation->itemIndex();
    const FolderState before = folderState(folder.path());
    modals.seen.clear();
    modals.looks.clear();

    bool closed = false;
    modals.then([&](QWidget *box) {
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        if (row.escape)
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        else
            pressOk()(box);
        closed = !box->isVisible();
        if (!closed)
            box->close();
    });
    window->mnuSave->trigger();
    ASSERT_TRUE(modals.settle());

    // The warning names each edit on a line of its own, in the order of the rows.
    QStringList lines;
    for (const ZeroEdit &edit : row.edits)
        lines << QString::fromUtf8(edit.line);
    EXPECT_EQ(modals.seen, QStringList{QStringLiteral("Warning|This cannot be saved: in the game a level of 0 or "
                                                      "Missingno. ends a rival's party, and every later party of "
                                                      "that rival would then be read from the wrong bytes.\n\n")
                                       + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                                       + QString::fromLatin1(row.advice)});
    EXPECT_EQ(modals.looks, QStringList{QStringLiteral("Warning|OK")});
    EXPECT_TRUE(closed);

    // Nothing stored, nothing written; the window shows the edits as they were.
    ASSERT_NE(Unit1::RomImage, nullptr);
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char *>(Unit1::RomImage->bytes().data()),
                           static_cast<qsizetype>(Unit1::RomImage->bytes().size()))
                == original);
    EXPECT_TRUE(readFile(path) == original);
    EXPECT_EQ(folderState(folder.path()), before);
    EXPECT_EQ((yellow ? window->cmbystart : window->cmbStart1)->currentText(), QStringLiteral("Mew"));
    EXPECT_EQ(window->lstLocation->itemIndex(), location);
    for (const ZeroEdit &edit : row.edits) {
        QWidget *control = edit.control(window);
        if (auto *levelField = qobject_cast<QSpinBox *>(control))
            EXPECT_EQ(levelField->value(), 0) << edit.line;
        else
            EXPECT_EQ(qobject_cast<QComboBox *>(control)->currentIndex(), MissingnoAt) << edit.line;
    }

    // Fixed in place (picking the location again would reread its party).
    std::map<int, std::uint8_t> expected;
    for (const std::int32_t at : yellow ? std::vector<std::int32_t>{HeroStarterReadFrom, HeroStarterSecondPlace}
                                        : Starter1Places)
        expected[at] = Mew;
    for (const ZeroEdit &edit : row.edits) {
        showPage(edit.location < 0 ? window->TabSheet1 : window->TabSheet2);
        QWidget *control = edit.control(window);
        if (auto *levelField = qobject_cast<QSpinBox *>(control)) {
            typeLevel(levelField, 7);
            expected[edit.offset] = 7;
        } else {
            pick(qobject_cast<QComboBox *>(control), PikachuAt);
            expected[edit.offset] = Pikachu;
        }
    }
    modals.seen.clear();
    saveRom();
    EXPECT_EQ(modals.seen, QStringList{yellow ? QStringLiteral("Information|Starter and Rival Data saved successfully!")
                                              : QStringLiteral("Information|Starter and Rival data saved successfully!")});
    EXPECT_EQ(differences(original, readFile(path)), expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, PartyEndTest, ::testing::ValuesIn(PartyEndRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A party byte that already holds 0x00 (a hacked or damaged ROM) is written
// back as it is beside an edit, and the values outside the parties take a
// level of 0 and Missingno. as before.
TEST_F(EditorTest, StoredZerosAndValuesOutsidePartiesStillSave)
{
    for (const char header : {'R', 'Y'}) {
        SCOPED_TRACE(testing::Message() << "game " << header);
        const bool yellow = header == 'Y';
        QByteArray original = filledRom(header);
        // Cerulean City (one party in Yellow, case 1 in Red): member 1's
        // level and member 2's species are 0x00; so is the first rival
        // battle's level (Red, case 2) or the rival's starter (Yellow).
        const std::int32_t party = (yellow ? YellowParties : RedBlueParties)[1][0];
        original[party] = 0;
        original[party + 3] = 0;
        original[yellow ? RivalStarterSpecies : FirstRivalLevels[1]] = 0;
        const QString path = writeFile(QStringLiteral("rom.gb"), original);
        openRom(path);

        std::map<int, std::uint8_t> expected;
        showPage(window->TabSheet1);
        if (yellow) {
            pick(window->cmbywild, MissingnoAt);
            typeLevel(window->txtoaklevel, 0);
            pick(window->cmbystart, MissingnoAt);
            typeLevel(window->txtystartlevel, 0);
            pick(window->cmbfollow, MissingnoAt);
            expected = {{OakCatchSpecies, Missingno}, {OakCatchLevel, 0}, {HeroStarterReadFrom, Missingno},
                        {HeroStarterSecondPlace, Missingno}, {HeroStarterLevel, 0}, {Following, Missingno + 1}};
        } else {
            pick(window->cmbStart2, MissingnoAt);
            for (const std::int32_t at : starter2Places(RedChampionsRoom))
                expected[at] = Missingno;
        }
        clickLocation(1);
        ASSERT_EQ(window->txtrlevel1->value(), 0);
        ASSERT_EQ(window->cmbRival2->currentIndex(), MissingnoAt);
        typeLevel(window->txtrlevel3, 50);
        expected[party + 4] = 50;

        modals.seen.clear();
        saveRom();
        EXPECT_EQ(modals.seen.size(), 1);
        EXPECT_TRUE(modals.seen.last().startsWith(QStringLiteral("Information|"))) << modals.seen.last().toStdString();
        EXPECT_EQ(differences(original, readFile(path)), expected);
    }
}

} // namespace
