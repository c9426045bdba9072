// Start-up, the main window as it is built from its form, and shutdown.
#include "tests/window/editor_fixture.h"

#include "resources/identity.h"
#include "platform/registry.h"
#include "tests/support/font_changes.h"

#include <QFontInfo>
#include <QMenu>
#include <QtEndian>

using namespace testing_support;

// Checks what the program looks like right after start-up and how it ends. The TEST_F cases read a
// window prepared by the shared fixture: the registered resources, then the application object,
// then the geometry and contents of the controls, the menu and its shortcuts. The font test
// instead calls startUp() and shutDown() itself, because its recorder has to exist before the
// first window is built. The exit tests go through runAndEnd(), which starts the program, lets a
// timer perform the closing action inside the event loop and passes the resulting code to
// std::exit in a child process.
TEST_F(EditorTest, RegistersBothFormsThenTheIcon)
{
    QStringList names;
    for (const auto &entry : platform::ResourceRegistry::instance().entries())
        names << entry.name + QLatin1Char(':') + entry.valueType;
    // Order counts as well as content: each entry is flattened to name:type and the whole list is
    // compared, so an extra, missing or reordered registration fails.
    EXPECT_EQ(names, (QStringList{"TfrmAbout:FORMDATA", "TfrmMain:FORMDATA", "MAINICON:ICO"}));

    const QByteArray icon = platform::ResourceRegistry::instance().find(QStringLiteral("MAINICON"))->value;
    // An icon file with one picture has a 6-byte header and a 16-byte directory entry, so the
    // image starts at 22, and 22 + 12840 = 12862. This is an ASSERT because the reads below index
    // into the bytes up to offset 21.
    ASSERT_EQ(icon.size(), 12862);
    // The length is passed explicitly because the data begins with a zero byte; as a plain C
    // string it would come out empty. The three little-endian words are reserved 0, type 1 (icon)
    // and a count of 1.
    EXPECT_EQ(icon.left(6), QByteArray("\x00\x00\x01\x00\x01\x00", 6));
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(icon[i]); };
    EXPECT_EQ(byteAt(6), 64);                                                      // width
    EXPECT_EQ(byteAt(7), 64);                                                      // height
    EXPECT_EQ(qFromLittleEndian<quint16>(icon.constData() + 12), 24);             // bits per pixel
    // The size follows from the format: a 40-byte bitmap header, 64 * 64 * 3 = 12288 bytes of
    // colour and a one-bit mask of 64 * 64 / 8 = 512 bytes give 12840.
    EXPECT_EQ(qFromLittleEndian<quint32>(icon.constData() + 14), 12840u);         // image size
    EXPECT_EQ(qFromLittleEndian<quint32>(icon.constData() + 18), 22u);            // image offset
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(EditorTest, StartsWithTheMainWindowShownAndTheAboutWindowHidden)
{
    auto &application = platform::Application::instance();
    EXPECT_EQ(application.title(), QStringLiteral("Quorvex!"));
    EXPECT_EQ(application.mainForm(), window);
    // Fatal on null, since the next line dereferences the pointer. The About window must already
    // exist at start-up, merely not shown.
    ASSERT_NE(Unit2::frmAbout, nullptr);
    EXPECT_FALSE(Unit2::frmAbout->isVisible());
    EXPECT_TRUE(Unit1::GameName.empty());
    EXPECT_EQ(Unit1::RomImage, nullptr);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvex! - First Generation Starter and Rival Editor"));
    EXPECT_EQ(window->pos(), QPoint(332, 122));
    EXPECT_EQ(window->width(), 478);
    // The window's own height includes the menu bar, so that is subtracted to get the 480 pixels
    // left for the controls. The status bar in the table below fits this: 457 + 23 = 480.
    EXPECT_EQ(window->height() - window->MainMenu1->height(), 480);
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->font().pixelSize(), 13);
    // QFontInfo reports the font really in use, not the one asked for. Carlito is accepted because
    // it has the same metrics as Calibri, so the layout holds on systems without Calibri.
    EXPECT_TRUE(QStringList({"Calibri", "Carlito"}).contains(QFontInfo(window->font()).family()))
        << QFontInfo(window->font()).family().toStdString();
}

TEST_F(EditorTest, EveryControlStartsInItsPlaceAndState)
{
    // Left, top, width, height as laid out within the parent's client area;
    // a group box's client area starts 2 pixels in and 16 down.
    struct Place { const char *name; int left, top, width, height; bool inGroupBox; };
    // Coordinates are relative to the direct parent, which is why the same numbers recur for
    // controls on different pages. Set the last field to true only for a control whose parent is a
    // group box.
    const Place places[] = {
        {"Image1", 0, 0, 478, 96, false},        {"PageControl1", 8, 112, 464, 336, false},
        {"StatusBar1", 0, 457, 478, 23, false},   {"Image2", 76, 120, 32, 30, false},
        {"Image3", 220, 120, 32, 30, false},      {"Image4", 356, 120, 32, 30, false},
        {"GroupBox7", 11, 24, 431, 96, false},    {"GroupBox8", 11, 160, 431, 128, false},
        {"pnlYellow", 4, 24, 440, 280, false},    {"cmbStart1", 18, 40, 112, 23, true},
        {"cmbStart2", 159, 40, 112, 23, true},    {"cmbStart3", 295, 40, 112, 23, true},
        {"cmbRStart1", 18, 40, 112, 23, true},    {"cmbRStart2", 159, 40, 112, 23, true},
        {"cmbRStart3", 295, 40, 112, 23, true},   {"txtrstartlevel1", 82, 71, 48, 23, true},
        {"txtrstartlevel2", 223, 71, 48, 23, true}, {"txtrstartlevel3", 359, 71, 48, 23, true},
        {"GroupBox10", 27, 16, 179, 104, false},  {"GroupBox9", 27, 136, 180, 104, false},
        {"GroupBox12", 236, 136, 176, 104, false}, {"GroupBox11", 232, 16, 184, 104, false},
        {"cmbywild", 30, 16, 112, 23, true},      {"txtoaklevel", 94, 48, 48, 23, true},
        {"cmbystart", 31, 13, 112, 23, true},     {"txtystartlevel", 94, 46, 48, 23, true},
        {"cmbyrivalstart", 30, 13, 112, 23, true}, {"txtyrstartlevel", 94, 46, 48, 23, true},
        {"cmbfollow", 30, 16, 112, 23, true},     {"Label1", 22, 53, 135, 16, true},
        {"GroupBox1", 7, 10, 437, 54, false},     {"GroupBox5", 7, 73, 133, 223, false},
        {"GroupBox6", 164, 72, 280, 224, false},  {"lstLocation", 11, 7, 109, 184, true},
        {"cmbRival1", 14, 13, 112, 23, true},     {"cmbRival2", 150, 13, 112, 23, true},
        {"cmbRival3", 14, 79, 112, 23, true},     {"cmbRival4", 150, 79, 112, 23, true},
        {"cmbRival5", 14, 143, 112, 23, true},    {"cmbRival6", 150, 143, 112, 23, true},
        {"txtrlevel1", 78, 43, 48, 23, true},     {"txtrlevel2", 214, 43, 48, 23, true},
        {"txtrlevel3", 78, 111, 48, 23, true},    {"txtrlevel4", 214, 111, 48, 23, true},
        {"txtrlevel5", 78, 175, 48, 23, true},    {"txtrlevel6", 214, 175, 48, 23, true},
    };
    for (const Place &place : places) {
        // The search by object name goes through all levels of children, so controls nested in
        // pages and group boxes are found too. A wrong name stops the test before the pointer is
        // used.
        auto *control = window->findChild<QWidget *>(QString::fromLatin1(place.name));
        ASSERT_NE(control, nullptr) << place.name;
        // For example, cmbStart1 is listed at 18, 40 and must report its Qt geometry at 20, 56,
        // while GroupBox7, not inside a group box, is compared unchanged at 11, 24.
        const QPoint offset = place.inGroupBox ? QPoint(2, 16) : QPoint();
        EXPECT_EQ(control->geometry(), QRect(QPoint(place.left, place.top) + offset, QSize(place.width, place.height)))
            << place.name;
    }

    EXPECT_FALSE(window->PageControl1->isEnabled());
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet1);
    EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral("Starter Pokémon"));
    EXPECT_EQ(window->PageControl1->tabText(1), QStringLiteral("Rival Battles"));
    EXPECT_FALSE(window->mnuSave->isEnabled());
    EXPECT_EQ(window->StatusBar1->panelText(0), QString::fromUtf8(MakersNotice));
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("No ROM Loaded"));
    EXPECT_EQ(window->StatusBar1->panel(1)->width(), 218);
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
    // false because of a hidden parent. The same call is used for the radio buttons below for that
    // reason.
    EXPECT_TRUE(window->pnlYellow->isHidden());
    EXPECT_EQ(window->GroupBox1->title(), QStringLiteral("Your Starter Pokémon"));

    const platform::RadioButton *buttons[] = {window->btnstart1, window->btnstart2, window->btnstart3};
    const char *captions[] = {"Charmander", "Squirtle", "Bulbasaur"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(buttons[i]->isChecked(), i == 0);
        EXPECT_FALSE(buttons[i]->isHidden());
    }

    // Tab stops as the form gives them: the Yellow ones, not yet the Red/Blue ones.
    for (QWidget *stop : {static_cast<QWidget *>(window->pnlYellow), static_cast<QWidget *>(window->GroupBox9),
                          static_cast<QWidget *>(window->GroupBox10), static_cast<QWidget *>(window->GroupBox12)})
        EXPECT_TRUE(stop->focusPolicy() & Qt::TabFocus) << stop->objectName().toStdString();
    // A focus policy is a set of bits, so the tests mask out the Tab bit; a control that takes
    // focus by click alone still counts as no tab stop.
    for (QWidget *stop : {static_cast<QWidget *>(window->GroupBox7), static_cast<QWidget *>(window->GroupBox8),
                          static_cast<QWidget *>(window->GroupBox11), static_cast<QWidget *>(window->btnstart2),
                          static_cast<QWidget *>(window->GroupBox1), static_cast<QWidget *>(window->GroupBox5),
                          static_cast<QWidget *>(window->GroupBox6)})
        EXPECT_FALSE(stop->focusPolicy() & Qt::TabFocus) << stop->objectName().toStdString();

    QStringList species;
    for (const char *name : rom::SpeciesNames)
        species << QString::fromLatin1(name);
    const auto lists = window->findChildren<QComboBox *>();
    // The sixteen are three cmbStart, three cmbRStart, six cmbRival, and cmbywild, cmbystart,
    // cmbyrivalstart and cmbfollow. A new combo box on the form must change this number and also
    // carry the full species list.
    EXPECT_EQ(lists.size(), 16);
    for (const QComboBox *list : lists) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, species) << list->objectName().toStdString();
        // The lists are filled but nothing is chosen. Qt selects the first item when items are
        // added to an empty combo box, so -1 needs the selection to be cleared after filling.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_TRUE(list->currentText().isEmpty());
        EXPECT_FALSE(list->isEditable());
        // isEnabled() would be false here because PageControl1 is disabled and its children
        // inherit that. isEnabledTo() asks whether the list would be usable once that page control
        // is enabled.
        EXPECT_TRUE(list->isEnabledTo(window->PageControl1));
    }
    for (const platform::SpinEdit *field : window->findChildren<platform::SpinEdit *>())
        EXPECT_EQ(field->value(), 0);

    QStringList locations;
    for (int i = 0; i < window->lstLocation->count(); ++i)
        locations << window->lstLocation->item(i)->text();
    EXPECT_EQ(locations, (QStringList{"Route 22 (1)", "Cerulean City", "SS Anne", "Pokémon Tower", "Silph Co.",
                                      "Route 22 (2)", "Indigo Plateau"}));
    EXPECT_EQ(window->lstLocation->itemIndex(), -1);
}

TEST_F(EditorTest, HasItsMenuWithShortcutsPicturesAndAnEmptyOrdinaryItem)
{
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->mnuHelp->title(), QStringLiteral("&Help"));
    // Compares the actions by pointer and in order, so this also fixes where mnuBreak sits:
    // between saving and quitting.
    EXPECT_EQ(window->mnuFile->actions(),
              (QList<QAction *>{window->mnuOpen, window->mnuSave, window->mnuBreak, window->mnuQuit}));
    EXPECT_EQ(window->mnuHelp->actions(), QList<QAction *>{window->mnuAbout});
    struct Item { QAction *action; const char *text; QKeySequence shortcut; bool picture; };
    for (const Item &item : {Item{window->mnuOpen, "Open ROM...", QKeySequence(QStringLiteral("Ctrl+O")), true},
                             Item{window->mnuSave, "Save ROM", QKeySequence(QStringLiteral("Ctrl+S")), true},
                             Item{window->mnuBreak, "", QKeySequence(), false},
                             Item{window->mnuQuit, "Quit", QKeySequence(QStringLiteral("Alt+F4")), true},
                             Item{window->mnuAbout, "About Quorvex!", QKeySequence(), true}}) {
        EXPECT_EQ(item.action->text(), QString::fromLatin1(item.text));
        EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.text;
        EXPECT_EQ(!item.action->icon().isNull(), item.picture) << item.text;
        // Holds for mnuBreak too: it is an ordinary action with empty text, not a Qt separator, so
        // turning it into one would fail here.
        EXPECT_FALSE(item.action->isSeparator());
    }
    // QIcon may hand back a smaller pixmap than requested, so getting exactly 16 by 16 shows that
    // the picture is not smaller than that.
    EXPECT_EQ(window->mnuOpen->icon().pixmap(16, 16).size(), QSize(16, 16));
}

TEST_F(EditorTest, SaveIsGreyAndItsShortcutDoesNothingBeforeARomIsOpen)
{
    window->activateWindow();
    // Qt delivers window shortcuts only to the active window. Without this wait, the Ctrl+S check
    // could pass merely because the key had no effect at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Modals watcher;
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    // Runs the event loop for a moment so that a dialog opened with a delay would still be noticed
    // by the checks that follow.
    QTest::qWait(100);
    EXPECT_TRUE(watcher.seen.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Ctrl+O does work: it shows the open dialog (cancelled here).
    modals.then(cancelDialog());
    // The cancel reply is set up before the key press because a modal dialog can run its own event
    // loop inside keyClick(), before the next statement is reached.
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(modals.settle());
    EXPECT_EQ(modals.seen, QStringList{"Open Pokémon Red, Blue or Yellow ROM|"});
    EXPECT_FALSE(window->mnuSave->isEnabled());
}

TEST(StartupFonts, EveryControlOfBothWindowsGetsTheWindowsFontOnce)
{
    // Must be created before startUp(), or font changes made while the windows are being built
    // would go uncounted.
    FontChanges changes;
    startup::startUp();
    QFont link = Unit2::frmAbout->font();
    link.setUnderline(true);
    for (QWidget *window : {static_cast<QWidget *>(Unit1::frmMain), static_cast<QWidget *>(Unit2::frmAbout)}) {
        EXPECT_EQ(window->font().pixelSize(), 13);
        for (const QWidget *control : FontChanges::controlsOf(window)) {
            // The link takes its own font after it was made with the window's.
            const bool isLink = control == Unit2::frmAbout->txtURL;
            // An upper limit: one change for an ordinary control, two for the link. The next line
            // checks that the final font is right, so a control that was never given a font cannot
            // slip through with a wrong one.
            EXPECT_LE(changes.of(control), isLink ? 2 : 1) << FontChanges::nameOf(control);
            EXPECT_EQ(control->font(), isLink ? link : window->font()) << FontChanges::nameOf(control);
        }
    }
    startup::shutDown();
    // Clears the globals so that code running later in this process finds null instead of pointers
    // from the finished run.
    Unit1::frmMain = nullptr;
    Unit2::frmAbout = nullptr;
}

namespace {

// Runs the whole program in a child process, ending it the given way.
int runAndEnd(const std::function<void(Unit1::TfrmMain *)> &end)
{
    startup::startUp();
    // Both timers are set before run() because that call blocks; they fire once the event loop
    // turns. Activation comes 100 ms ahead of the closing action so that the Alt+F4 shortcut
    // reaches an active window.
    QTimer::singleShot(50, Unit1::frmMain, [] { Unit1::frmMain->activateWindow(); });
    QTimer::singleShot(150, Unit1::frmMain, [end] { end(Unit1::frmMain); });
    const int code = platform::Application::instance().run();
    startup::shutDown();
    return code;
}

} // namespace

// GoogleTest runs suites whose names end in DeathTest before the others, so keep that suffix.
// EXPECT_EXIT evaluates its statement in a child process, which lets std::exit end that child
// without ending the test run.
TEST(ShutdownDeathTest, QuitAltF4AndTheCloseBoxEndTheProgramWithExitCodeZero)
{
    EXPECT_EXIT(std::exit(runAndEnd([](Unit1::TfrmMain *w) { w->mnuQuit->trigger(); })),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(runAndEnd([](Unit1::TfrmMain *w) { QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier); })),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(runAndEnd([](Unit1::TfrmMain *w) { w->close(); })), ::testing::ExitedWithCode(0), "");
    // Closing the About window does not end the program.
    EXPECT_EXIT(std::exit(runAndEnd([](Unit1::TfrmMain *) {
                    // Both timers are started before the menu action, so they run even if showing
                    // the About window blocks. Counted from the trigger, it is closed at 100 ms
                    // and the main window is checked at 300 ms.
                    QTimer::singleShot(100, [] { Unit2::frmAbout->close(); });
                    // Exit code 7 means the event loop was still running and the main window still
                    // visible; 8 means it had gone. Had closing the About window ended the
                    // program, run() would have returned and its own code would have been reported
                    // instead.
                    QTimer::singleShot(300, [] { std::exit(Unit1::frmMain->isVisible() ? 7 : 8); });
                    Unit1::frmMain->mnuAbout->trigger();
                })),
                ::testing::ExitedWithCode(7), "");
}
