/*
 * Edits the starters and rival parties of a Pokémon Red, Blue or Yellow ROM held in memory.
 * Opening a file fills RomImage and GameName, and the name decides which starter controls are
 * shown and which load and save functions run. A click in the location list looks up a battle,
 * sets BattleOffset and loads the party found there. The ROM code reads and fills the widgets by
 * slot through controls_. Edits stay in the widgets until a save checks them, stores them in the
 * image and writes the file.
 */
#include "editor/Unit1.h"

#include "about/Unit2.h"
#include "resources/identity.h"
#include "platform/application.h"
#include "platform/registry.h"
#include "editor/rom/battles.h"
#include "editor/rom/game.h"
#include "editor/rom/pokedex.h"
#include "editor/rom/starters.h"

#include <QFile>

namespace Unit1 {

TfrmMain *frmMain = nullptr;
// Null before the first open and again after a failed or rejected one; forgetRom and rejectRom
// clear GameName along with it.
std::unique_ptr<platform::MemoryStream> RomImage;
std::string GameName;
// Set by lstLocationClick and used again by a later save, so it has to stay in step with the
// location selected in the list.
std::int32_t BattleOffset = 0;
std::uint8_t SpeciesByte = 0;
int LevelByte = 0;

namespace {

const QString InvalidRomWarning = QStringLiteral("Invalid ROM. Please select a Pokémon Red, Blue or Yellow ROM.");

// Turns a null RomImage into an error, so that the load and save functions can use the reference
// without a check of their own.
platform::MemoryStream &image()
{
    if (!RomImage)
        throw platform::Error("No ROM is loaded");
    return *RomImage;
}

rom::Scratch scratch()
{
    return {SpeciesByte, LevelByte};
}

} // namespace

// The meta-object is passed in because a virtual metaObject() call made by the base constructor
// would still answer for the base class. The pointers have no value before their binding lines, so
// StatusBar1 must not be used above its own.
TfrmMain::TfrmMain()
    : platform::Form(staticMetaObject)
{
    QUORVEX_BIND(Image1);
    QUORVEX_BIND(PageControl1);
    QUORVEX_BIND(TabSheet1);
    QUORVEX_BIND(TabSheet2);
    QUORVEX_BIND(StatusBar1);
    QUORVEX_BIND(OpenRomDialog1);
    QUORVEX_BIND(MainMenu1);
    QUORVEX_BIND(mnuFile);
    QUORVEX_BIND(mnuHelp);
    QUORVEX_BIND(mnuOpen);
    QUORVEX_BIND(mnuSave);
    QUORVEX_BIND(mnuBreak);
    QUORVEX_BIND(mnuQuit);
    QUORVEX_BIND(mnuAbout);
    QUORVEX_BIND(Image2);
    QUORVEX_BIND(Image3);
    QUORVEX_BIND(Image4);
    QUORVEX_BIND(GroupBox7);
    QUORVEX_BIND(GroupBox8);
    QUORVEX_BIND(cmbStart1);
    QUORVEX_BIND(cmbStart2);
    QUORVEX_BIND(cmbStart3);
    QUORVEX_BIND(cmbRStart1);
    QUORVEX_BIND(cmbRStart2);
    QUORVEX_BIND(cmbRStart3);
    QUORVEX_BIND(txtrstartlevel1);
    QUORVEX_BIND(txtrstartlevel2);
    QUORVEX_BIND(txtrstartlevel3);
    QUORVEX_BIND(pnlYellow);
    QUORVEX_BIND(GroupBox9);
    QUORVEX_BIND(GroupBox10);
    QUORVEX_BIND(GroupBox11);
    QUORVEX_BIND(GroupBox12);
    QUORVEX_BIND(cmbywild);
    QUORVEX_BIND(cmbfollow);
    QUORVEX_BIND(cmbystart);
    QUORVEX_BIND(cmbyrivalstart);
    QUORVEX_BIND(txtoaklevel);
    QUORVEX_BIND(txtystartlevel);
    QUORVEX_BIND(txtyrstartlevel);
    QUORVEX_BIND(GroupBox1);
    QUORVEX_BIND(GroupBox5);
    QUORVEX_BIND(GroupBox6);
    QUORVEX_BIND(btnstart1);
    QUORVEX_BIND(btnstart2);
    QUORVEX_BIND(btnstart3);
    QUORVEX_BIND(lstLocation);
    QUORVEX_BIND(cmbRival1);
    QUORVEX_BIND(cmbRival2);
    QUORVEX_BIND(cmbRival3);
    QUORVEX_BIND(cmbRival4);
    QUORVEX_BIND(cmbRival5);
    QUORVEX_BIND(cmbRival6);
    QUORVEX_BIND(txtrlevel1);
    QUORVEX_BIND(txtrlevel2);
    QUORVEX_BIND(txtrlevel3);
    QUORVEX_BIND(txtrlevel4);
    QUORVEX_BIND(txtrlevel5);
    QUORVEX_BIND(txtrlevel6);

    // Every species selector holds the whole species list, nothing chosen.
    QStringList names;
    for (const char *name : rom::SpeciesNames)
        names << QString::fromLatin1(name);
    // This takes every combo box below the window, at any depth, so a list added to the form for
    // something else would be filled with species too. A row has the same index as its name in
    // rom::SpeciesNames, and -1 means that nothing is chosen.
    for (QComboBox *list : findChildren<QComboBox *>()) {
        list->addItems(names);
        list->setCurrentIndex(-1);
        list->setMaxVisibleItems(20);
    }
    StatusBar1->setPanelText(0, QString::fromUtf8(MakersNotice));
}

// --- Controls by slot ---------------------------------------------------------

QComboBox *TfrmMain::selectorOf(rom::Slot slot) const
{
    using rom::Slot;
    // Only species slots have a list. A level slot ends in the default and throws, so a mixed-up
    // slot shows as an error and does not change the wrong widget. A new species slot needs a case
    // here before the ROM code can reach it through controls_.
    switch (slot) {
    case Slot::Starter1: return cmbStart1;
    case Slot::Starter2: return cmbStart2;
    case Slot::Starter3: return cmbStart3;
    case Slot::RivalStart1: return cmbRStart1;
    case Slot::RivalStart2: return cmbRStart2;
    case Slot::RivalStart3: return cmbRStart3;
    case Slot::OakCatch: return cmbywild;
    case Slot::Following: return cmbfollow;
    case Slot::HeroStarter: return cmbystart;
    case Slot::RivalStarter: return cmbyrivalstart;
    case Slot::Member1: return cmbRival1;
    case Slot::Member2: return cmbRival2;
    case Slot::Member3: return cmbRival3;
    case Slot::Member4: return cmbRival4;
    case Slot::Member5: return cmbRival5;
    case Slot::Member6: return cmbRival6;
    default: throw platform::Error("No species list for this value");
    }
}

platform::SpinEdit *TfrmMain::levelFieldOf(rom::Slot slot) const
{
    using rom::Slot;
    // The counterpart of selectorOf: RivalStart2Level gives txtrstartlevel2, while RivalStart2
    // itself throws here. Following has a species list but no level field.
    switch (slot) {
    case Slot::RivalStart1Level: return txtrstartlevel1;
    case Slot::RivalStart2Level: return txtrstartlevel2;
    case Slot::RivalStart3Level: return txtrstartlevel3;
    case Slot::OakCatchLevel: return txtoaklevel;
    case Slot::HeroStarterLevel: return txtystartlevel;
    case Slot::RivalStarterLevel: return txtyrstartlevel;
    case Slot::Member1Level: return txtrlevel1;
    case Slot::Member2Level: return txtrlevel2;
    case Slot::Member3Level: return txtrlevel3;
    case Slot::Member4Level: return txtrlevel4;
    case Slot::Member5Level: return txtrlevel5;
    case Slot::Member6Level: return txtrlevel6;
    default: throw platform::Error("No level field for this value");
    }
}

// The result is a row index, not a species byte from the ROM: 0 is the first name in the list and
// -1 is no choice.
int TfrmMain::Controls::selection(rom::Slot slot) const
{
    return window_.selectorOf(slot)->currentIndex();
}

// A position of -1 empties the selection, and currentText() is then an empty string, which
// loadredblue passes on as a caption.
void TfrmMain::Controls::select(rom::Slot slot, int position)
{
    window_.selectorOf(slot)->setCurrentIndex(position);
}

int TfrmMain::Controls::level(rom::Slot slot) const
{
    return window_.levelFieldOf(slot)->value();
}

void TfrmMain::Controls::showLevel(rom::Slot slot, int level)
{
    window_.levelFieldOf(slot)->setValue(level);
}

// Member 1 is at index 0, as in rivalLevels, so one index reaches both the species and the level
// of a member. loadParty depends on the two orders being the same.
std::array<QComboBox *, 6> TfrmMain::rivalLists() const
{
    return {cmbRival1, cmbRival2, cmbRival3, cmbRival4, cmbRival5, cmbRival6};
}

std::array<platform::SpinEdit *, 6> TfrmMain::rivalLevels() const
{
    return {txtrlevel1, txtrlevel2, txtrlevel3, txtrlevel4, txtrlevel5, txtrlevel6};
}

// --- Starter data ---------------------------------------------------------------

void TfrmMain::loadredblue()
{
    // The lists are filled first because the captions are read from them. The three case buttons
    // then carry the names of the starters just loaded.
    rom::loadRedBlue(image(), scratch(), controls_);
    btnstart1->setCaption(cmbStart1->currentText());
    btnstart2->setCaption(cmbStart2->currentText());
    btnstart3->setCaption(cmbStart3->currentText());
}

void TfrmMain::loadyellow()
{
    GroupBox7->setFocusPolicy(Qt::NoFocus);
    GroupBox8->setFocusPolicy(Qt::NoFocus);
    showYellowPanel(true);
    pnlYellow->setFocusPolicy(Qt::TabFocus);
    // Neutral captions replace the species names that a Red or Blue ROM leaves on the buttons.
    // describePartyByte compares against exactly this text, so a change of wording has to be made
    // in both places.
    btnstart1->setCaption(QStringLiteral("Case 1"));
    btnstart2->setCaption(QStringLiteral("Case 2"));
    btnstart3->setCaption(QStringLiteral("Case 3"));
    rom::loadYellow(image(), scratch(), controls_);
    GroupBox1->setTitle(QString());
    // The buttons stay hidden until lstLocationClick finds a location with cases. That is why
    // mnuSaveClick clicks the list after this function and not before it.
    showCaseButtons(false);
}

void TfrmMain::showYellowPanel(bool shown)
{
    // What the panel covers is hidden with it shown, so that neither the
    // keyboard nor anything else reaches the Red/Blue controls beneath.
    pnlYellow->setVisible(shown);
    for (QWidget *covered : std::initializer_list<QWidget *>{GroupBox7, GroupBox8, Image2, Image3, Image4})
        covered->setVisible(!shown);
}

void TfrmMain::saveredblue()
{
    rom::saveRedBlue(image(), controls_, GameName);
}

void TfrmMain::saveyellow()
{
    rom::saveYellow(image(), controls_);
}

// --- Rival party records ---------------------------------------------------------

void TfrmMain::loadParty(int size)
{
    const auto lists = rivalLists();
    const auto levels = rivalLevels();
    // All six levels go to 0 first, so that a smaller party does not keep numbers from the battle
    // shown before. With a size of 4, fields 1 to 4 are then enabled and 5 and 6 stay disabled at
    // 0.
    for (platform::SpinEdit *level : levels)
        level->setValue(0);
    for (int member = 1; member <= 6; ++member)
        levels[member - 1]->setEnabled(member <= size);
    // The loop starts at 3 because the smallest party loaded has two members, so the first two
    // lists need no switching. With a size of 4, lists 3 and 4 are enabled, while 5 and 6 are
    // cleared and disabled.
    for (int member = 3; member <= 6; ++member) {
        QComboBox *list = lists[member - 1];
        if (member <= size) {
            list->setEnabled(true);
        } else {
            list->setCurrentIndex(-1);
            list->setEnabled(false);
        }
    }
    // The read comes after the reset above; in the other order the loaded levels would be wiped to
    // 0.
    rom::loadParty(image(), BattleOffset, size, scratch(), controls_);
}

void TfrmMain::saveParty(int size)
{
    // The size must be that of the party at BattleOffset, since nothing here compares the two. It
    // changes the image in memory only; mnuSaveClick writes the file.
    rom::saveParty(image(), BattleOffset, size, controls_);
}

void TfrmMain::load2poke() { loadParty(2); }
void TfrmMain::load4poke() { loadParty(4); }
void TfrmMain::load5poke() { loadParty(5); }
void TfrmMain::load6poke() { loadParty(6); }
void TfrmMain::save2poke() { saveParty(2); }
void TfrmMain::save4poke() { saveParty(4); }
void TfrmMain::save5poke() { saveParty(5); }
void TfrmMain::save6poke() { saveParty(6); }

// --- Battle selection ---------------------------------------------------------------

void TfrmMain::lstLocationClick()
{
    const bool yellow = rom::isYellow(GameName);
    const rom::BattleChoice choice = rom::chooseBattle(
        yellow, lstLocation->itemIndex(), {btnstart1->isChecked(), btnstart2->isChecked(), btnstart3->isChecked()});
    // Yellow shows the case buttons only where the location has cases; Red
    // and Blue leave them as they are.
    if (yellow)
        showCaseButtons(false);
    // With no location selected, BattleOffset and the party fields keep what they had.
    if (!choice.locationSelected)
        return;
    if (yellow && choice.hasCases)
        showCaseButtons(true);
    // The offset has to change before one of the loaders below runs, because loadParty takes only
    // the size as an argument and reads from BattleOffset.
    if (choice.offset)
        BattleOffset = *choice.offset;
    StatusBar1->setPanelText(0, QString::fromStdString(rom::battleOffsetText(BattleOffset)));
    // Any other size loads nothing and leaves the party fields as they are.
    switch (choice.partySize) {
    case 2: load2poke(); break;
    case 4: load4poke(); break;
    case 5: load5poke(); break;
    case 6: load6poke(); break;
    }
}

void TfrmMain::showCaseButtons(bool shown)
{
    btnstart1->setVisible(shown);
    btnstart2->setVisible(shown);
    btnstart3->setVisible(shown);
}

// Another case can mean another party at the same location, so the location click is repeated and
// the battle is looked up again with the new state of the buttons.
void TfrmMain::btnstart1Change() { lstLocation->click(); }
void TfrmMain::btnstart2Change() { lstLocation->click(); }
void TfrmMain::btnstart3Change() { lstLocation->click(); }

// --- Starter lists -----------------------------------------------------------------

namespace {

// Keeps the caption in step with the starter as soon as it is changed in the list, without waiting
// for a save. The width is set to 110 whatever the length of the name; the height is kept.
void nameCase(QComboBox *starter, platform::RadioButton *caseButton)
{
    caseButton->setCaption(starter->currentText());
    caseButton->resize(110, caseButton->height());
}

} // namespace

void TfrmMain::cmbStart1Change() { nameCase(cmbStart1, btnstart1); }
void TfrmMain::cmbStart2Change() { nameCase(cmbStart2, btnstart2); }
void TfrmMain::cmbStart3Change() { nameCase(cmbStart3, btnstart3); }

// --- Menu commands -------------------------------------------------------------------

void TfrmMain::mnuOpenClick()
{
    PageControl1->setEnabled(false);
    if (!OpenRomDialog1->execute())
        return;
    if (!RomImage)
        RomImage = std::make_unique<platform::MemoryStream>();
    // The old name goes before the load starts, so that a failed read cannot leave the previous
    // game's name beside other bytes.
    GameName.clear();
    try {
        RomImage->loadFromFile(OpenRomDialog1->fileName().toStdString());
    } catch (...) {
        // Nothing of a file that could not be read stays behind to be saved.
        forgetRom();
        throw;
    }
    GameName = rom::recogniseGame(*RomImage);
    // rejectRom does not return, so the code below can count on a recognised game. The size check
    // after it needs the name, and a file of exactly the needed size passes.
    if (GameName.empty())
        rejectRom(InvalidRomWarning);
    // A file of the game that ends before the editor's last place would show
    // values that are not in it, and a save would extend it.
    if (const std::int32_t needed = rom::smallestImageSize(GameName); RomImage->size() < needed)
        rejectRom(InvalidRomWarning
                  + QStringLiteral("\n\nThis file names %1 in its header, but it is too short to be one: "
                                   "%2 bytes, where at least %3 are needed.")
                        .arg(QString::fromStdString(GameName))
                        .arg(RomImage->size())
                        .arg(needed));

    PageControl1->setEnabled(true);
    // From here the window is set up for Red and Blue whichever game was opened, which also undoes
    // the layout of an earlier Yellow ROM. For Yellow, loadyellow changes it over at the end.
    GroupBox7->setFocusPolicy(Qt::TabFocus);
    GroupBox8->setFocusPolicy(Qt::TabFocus);
    showYellowPanel(false);
    pnlYellow->setFocusPolicy(Qt::NoFocus);
    showCaseButtons(true);
    GroupBox1->setTitle(QStringLiteral("Your Starter Pokémon"));
    StatusBar1->setPanelText(1, QString::fromStdString(GameName));
    mnuSave->setEnabled(true);
    // Every newly opened ROM starts at case 1 and the first location. The click then looks up the
    // battle in the new image, so the offset and party of the previous ROM do not carry over.
    btnstart1->setChecked(true);
    lstLocation->setItemIndex(0);
    lstLocation->click();
    // The click above has put the battle offset text into this panel, so the notice is put back
    // after it.
    StatusBar1->setPanelText(0, QString::fromUtf8(MakersNotice));
    if (rom::isYellow(GameName))
        loadyellow();
    else
        loadredblue();
}

// Shows no message and does not abort, unlike rejectRom, because mnuOpenClick rethrows the
// original error right after this call.
void TfrmMain::forgetRom()
{
    RomImage.reset();
    GameName.clear();
    mnuSave->setEnabled(false);
    StatusBar1->setPanelText(0, QString::fromUtf8(MakersNotice));
    StatusBar1->setPanelText(1, QStringLiteral("No ROM Loaded"));
}

void TfrmMain::rejectRom(const QString &warning)
{
    platform::showWarning(warning);
    StatusBar1->setPanelText(1, QStringLiteral("Invalid ROM"));
    RomImage.reset();
    GameName.clear();
    mnuSave->setEnabled(false);
    PageControl1->setCurrentWidget(TabSheet1);
    showYellowPanel(false);
    // The Red/Blue starter fields are emptied so that no value of an earlier ROM seems to belong
    // to the refused file.
    for (QComboBox *list : {cmbStart1, cmbStart2, cmbStart3, cmbRStart1, cmbRStart2, cmbRStart3})
        list->setCurrentIndex(-1);
    for (platform::SpinEdit *level : {txtrstartlevel1, txtrstartlevel2, txtrstartlevel3})
        level->setValue(0);
    PageControl1->setEnabled(false);
    StatusBar1->setPanelText(0, QString::fromUtf8(MakersNotice));
    // This has to stay last: it ends the command, so a line after it would not run, and the
    // function is declared as never returning.
    platform::silentAbort();
}

void TfrmMain::refusePartyEnds(int location)
{
    // The starter parties are checked whatever location is selected, because every save writes
    // them. The bytes of the selected battle are added only when partySizeAt gives a size other
    // than 0.
    std::vector<rom::PartyByte> bytes = rom::starterPartyBytes(GameName);
    if (const int size = rom::partySizeAt(location)) {
        const std::vector<rom::PartyByte> party = rom::partyBytes(BattleOffset, size);
        bytes.insert(bytes.end(), party.begin(), party.end());
    }
    // The controls are passed along with the image because the new values are still only in the
    // widgets at this point. An empty result lets the save go on.
    const std::vector<rom::PartyByte> ends = rom::partyEnds(image(), controls_, bytes);
    if (ends.empty())
        return;

    QStringList lines;
    bool levels = false, species = false;
    for (const rom::PartyByte &end : ends) {
        const bool level = rom::isLevelSlot(end.slot);
        (level ? levels : species) = true;
        lines << describePartyByte(end.slot, location) + (level ? QStringLiteral(": level 0") : QStringLiteral(": Missingno."));
    }
    // The advice names only the kinds of value that were found: a single level 0 with no
    // Missingno. asks for a level from 1 to 100 and does not mention species.
    const QString choice = levels && species ? QStringLiteral("a level from 1 to 100 and a species other than Missingno.")
                           : levels          ? QStringLiteral("a level from 1 to 100")
                                             : QStringLiteral("a species other than Missingno.");
    platform::showWarning(QStringLiteral("This cannot be saved: in the game a level of 0 or Missingno. ends a rival's "
                                         "party, and every later party of that rival would then be read from the "
                                         "wrong bytes.\n\n")
                          + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nChoose ") + choice
                          + QStringLiteral(" there, then save again."));
    platform::silentAbort();
}

// Where a party value is on screen: the page, the battle and the member, as
// the window names them.
QString TfrmMain::describePartyByte(rom::Slot slot, int location) const
{
    using rom::Slot;
    const QString starterPage = PageControl1->tabText(PageControl1->indexOf(TabSheet1)) + QStringLiteral(" page, ");
    const auto firstRivalBattle = [&](int battleCase) {
        return starterPage + GroupBox8->title() + QStringLiteral(", case %1").arg(battleCase);
    };
    // A level slot and its species slot share one description. Slots not listed here go on to the
    // member arithmetic below, which needs the member slots to be consecutive, and the member
    // level slots too: Member3Level lies two after Member1Level, which gives 2 + 1 = 3.
    switch (slot) {
    case Slot::RivalStart1Level: case Slot::RivalStart1: return firstRivalBattle(1);
    case Slot::RivalStart2Level: case Slot::RivalStart2: return firstRivalBattle(2);
    case Slot::RivalStart3Level: case Slot::RivalStart3: return firstRivalBattle(3);
    case Slot::RivalStarterLevel: case Slot::RivalStarter: return starterPage + GroupBox12->title();
    default: break;
    }
    // A member of the party on the Rival Battles page, at the location and
    // case that chose it: the last checked case button, as the lookup takes it.
    const int member = static_cast<int>(slot) - static_cast<int>(rom::isLevelSlot(slot) ? Slot::Member1Level : Slot::Member1) + 1;
    // at() throws for an index out of range, such as a location of -1. refusePartyEnds adds member
    // slots only for a location that has a party, so a name is expected here.
    QString where = PageControl1->tabText(PageControl1->indexOf(TabSheet2)) + QStringLiteral(" page, ")
                    + QString::fromUtf8(rom::LocationNames.at(static_cast<std::size_t>(location)));
    const std::array<platform::RadioButton *, 3> buttons = {btnstart1, btnstart2, btnstart3};
    const std::array<bool, 3> checked = {btnstart1->isChecked(), btnstart2->isChecked(), btnstart3->isChecked()};
    int decided = -1;
    for (int button = 0; button < 3; ++button)
        if (checked[static_cast<std::size_t>(button)])
            decided = button;
    // The case is named only where it matters to the lookup; elsewhere a checked button has no
    // influence on the party and would mislead the reader.
    if (decided >= 0 && rom::chooseBattle(rom::isYellow(GameName), location, checked).hasCases) {
        const QString caption = buttons[static_cast<std::size_t>(decided)]->text();
        where += QStringLiteral(", case %1").arg(decided + 1);
        // With the second button decided, a species name as caption gives ", case 2 (name)".
        // Yellow's own caption "Case 2" would only repeat the number, so it is left out, as is an
        // empty one.
        if (!caption.isEmpty() && caption != QStringLiteral("Case %1").arg(decided + 1))
            where += QStringLiteral(" (%1)").arg(caption);
    }
    return where + QStringLiteral(", member %1").arg(member);
}

void TfrmMain::mnuSaveClick()
{
    // Kept in a variable because it serves three steps: the check, the choice of party size, and
    // the selection put back at the end.
    const int location = lstLocation->itemIndex();
    // A party that would end early in the game is refused before anything is stored.
    refusePartyEnds(location);
    // The party goes into the image first and the starters follow below; the file is written once,
    // after both. A location without a party stores only the starters.
    switch (rom::partySizeAt(location)) {
    case 2: save2poke(); break;
    case 4: save4poke(); break;
    case 5: save5poke(); break;
    case 6: save6poke(); break;
    }
    // The confirmation follows the write, so a failed save never reports success.
    const std::string path = OpenRomDialog1->fileName().toStdString();
    auto &application = platform::Application::instance();
    if (rom::isYellow(GameName)) {
        saveyellow();
        image().saveToFile(path);
        application.messageBox(QStringLiteral("Starter and Rival Data saved successfully!"), QStringLiteral("Information"), 64);
        // The reload shows the values as the image now holds them, and it also hides the case
        // buttons again.
        loadyellow();
    } else {
        saveredblue();
        image().saveToFile(path);
        application.messageBox(QStringLiteral("Starter and Rival data saved successfully!"), QStringLiteral("Information"), 64);
        loadredblue();
    }
    // The repeated click reloads the party and, for Yellow, brings back the case buttons that
    // loadyellow has just hidden, if this location has cases.
    lstLocation->setItemIndex(location);
    lstLocation->click();
}

void TfrmMain::mnuQuitClick()
{
    close();
}

void TfrmMain::mnuAboutClick()
{
    Unit2::frmAbout->showModal();
}

// --- Module set-up -----------------------------------------------------------------

void initialization()
{
    GameName.clear();
    // This has to run before a TfrmMain is created, because the window is built from the form data
    // registered here under that name.
    QFile form(QStringLiteral(":/forms/editor/Unit1.ui"));
    form.open(QIODevice::ReadOnly);
    platform::ResourceRegistry::instance().add(QStringLiteral("TfrmMain"), QStringLiteral("FORMDATA"), {form.readAll()});
}

void finalization()
{
    GameName.clear();
}

} // namespace Unit1
