#pragma once

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/memorystream.h"
#include "editor/rom/values.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Unit1 {

// The main window: the starter page, the rival battles page, the menu and the
// status bar, built from the form registered as "TfrmMain".
class TfrmMain : public platform::Form {
    Q_OBJECT
public:
    TfrmMain();

    platform::Picture *Image1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    platform::StatusBar *StatusBar1;
    platform::OpenDialog *OpenRomDialog1;
    QMenuBar *MainMenu1;
    QMenu *mnuFile, *mnuHelp;
    QAction *mnuOpen, *mnuSave, *mnuBreak, *mnuQuit, *mnuAbout;

    // "Starter Pokémon"
    platform::Picture *Image2, *Image3, *Image4;
    QGroupBox *GroupBox7, *GroupBox8;
    QComboBox *cmbStart1, *cmbStart2, *cmbStart3;
    QComboBox *cmbRStart1, *cmbRStart2, *cmbRStart3;
    platform::SpinEdit *txtrstartlevel1, *txtrstartlevel2, *txtrstartlevel3;
    QFrame *pnlYellow;
    QGroupBox *GroupBox9, *GroupBox10, *GroupBox11, *GroupBox12;
    QComboBox *cmbywild, *cmbfollow, *cmbystart, *cmbyrivalstart;
    platform::SpinEdit *txtoaklevel, *txtystartlevel, *txtyrstartlevel;

    // "Rival Battles"
    QGroupBox *GroupBox1, *GroupBox5, *GroupBox6;
    platform::RadioButton *btnstart1, *btnstart2, *btnstart3;
    platform::ListBox *lstLocation;
    QComboBox *cmbRival1, *cmbRival2, *cmbRival3, *cmbRival4, *cmbRival5, *cmbRival6;
    platform::SpinEdit *txtrlevel1, *txtrlevel2, *txtrlevel3, *txtrlevel4, *txtrlevel5, *txtrlevel6;

    void loadredblue();
    void loadyellow();
    void saveredblue();
    void saveyellow();
    void load2poke();
    void load4poke();
    void load5poke();
    void load6poke();
    void save2poke();
    void save4poke();
    void save5poke();
    void save6poke();

public slots:
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuQuitClick();
    void mnuAboutClick();
    void lstLocationClick();
    void btnstart1Change();
    void btnstart2Change();
    void btnstart3Change();
    void cmbStart1Change();
    void cmbStart2Change();
    void cmbStart3Change();

private:
    // The controls as the ROM logic sees them: species selectors and level fields by slot.
    class Controls : public rom::ValueView {
    public:
        explicit Controls(TfrmMain &window) : window_(window) {}
        int selection(rom::Slot slot) const override;
        void select(rom::Slot slot, int position) override;
        int level(rom::Slot slot) const override;
        void showLevel(rom::Slot slot, int level) override;

    private:
        TfrmMain &window_;
    };

    QComboBox *selectorOf(rom::Slot slot) const;
    platform::SpinEdit *levelFieldOf(rom::Slot slot) const;
    void loadParty(int size);
    void saveParty(int size);
    void showYellowPanel(bool shown);
    void showCaseButtons(bool shown);
    // Warns, drops the image and leaves the window as after an invalid
    // file; then ends the command with the silent abort.
    [[noreturn]] void rejectRom(const QString &warning);
    // After a load that failed: no image, nothing left to save.
    void forgetRom();
    // Before a save stores anything: warns and ends the command when a party
    // byte it would write ends a rival's party in the game.
    void refusePartyEnds(int location);
    QString describePartyByte(rom::Slot slot, int location) const;
    std::array<QComboBox *, 6> rivalLists() const;
    std::array<platform::SpinEdit *, 6> rivalLevels() const;

    Controls controls_{*this};
};

// The editor's state.
extern TfrmMain *frmMain;
extern std::unique_ptr<platform::MemoryStream> RomImage; // the ROM file held whole in memory, or none
extern std::string GameName;                             // "Pokémon Red", "Pokémon Blue", "Pokémon Yellow" or empty
extern std::int32_t BattleOffset;                         // first level byte of the party on screen
extern std::uint8_t SpeciesByte;                          // scratch values of the last read
extern int LevelByte;

void initialization();
void finalization();

} // namespace Unit1
