// The open dialog as a user meets it on the screen: typing a name brings up
// the list of matching names, and however the dialog is then closed, nothing
// of it stays over the main window to swallow the next click.
#include "tests/window/editor_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

using namespace testing_support;

namespace {

// Input goes through the window system, as a keyboard's and a mouse's do, so
// that an open popup receives it first, as it does on a real screen.
void pressKey(QWidget *window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key);
}

void clickAt(QWidget *target, QPoint where, bool twice = false)
{
    QWidget *window = target->window();
    const QPoint point = target->mapTo(window, where);
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, point);
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

// The shown top-level windows other than the given one, by class and title.
std::string visibleWindowsBut(QWidget *main)
{
    QStringList shown;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != main && widget->isVisible())
            shown << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->windowTitle();
    return shown.join(QStringLiteral(", ")).toStdString();
}

// The file dialog's name field; when the window is not the file dialog, a
// failure, and the window closed.
QLineEdit *nameField(QWidget *window)
{
    auto *dialog = qobject_cast<QFileDialog *>(window);
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name) {
        ADD_FAILURE() << "not the file dialog with its name field";
        window->close();
    }
    return name;
}

struct Closing {
    const char *name;
    // One try at closing the dialog while the completion list of the name
    // typed may be showing; the first click or key may only close the list.
    std::function<void(QFileDialog *dialog, const QString &typedPath)> close;
    bool opens;
};

void PrintTo(const Closing &row, std::ostream *out) { *out << row.name; }

void clickButton(QFileDialog *dialog, const char *text)
{
    for (auto *button : dialog->findChildren<QPushButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == QLatin1String(text)) {
            clickAt(button, button->rect().center());
            return;
        }
    }
    ADD_FAILURE() << "no button " << text;
}

// Types into the name field, as a user who clicked into it, and confirms with
// Return or the Open button, trying again while the completion list takes the
// key or the click, until the dialog moves on.
void typeAndConfirm(QFileDialog *dialog, QLineEdit *name, const QString &typed, const std::function<bool()> &movedOn,
                    bool openButton = false)
{
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(name, typed);
    QTest::qWait(50);
    for (int tries = 0; !movedOn() && tries < 3; ++tries) {
        if (openButton)
            clickButton(dialog, "Open");
        else
            pressKey(dialog, Qt::Key_Return);
        QTest::qWait(50);
    }
}

const Closing Closings[] = {
    {"ReturnOnTypedName", [](QFileDialog *dialog, const QString &) { pressKey(dialog, Qt::Key_Return); }, true},
    {"DoubleClickOnFile",
     [](QFileDialog *dialog, const QString &typedPath) {
         auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("treeView"));
         auto *model = view->model();
         const QModelIndex index = [&] {
             for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                 const QModelIndex at = model->index(row, 0, view->rootIndex());
                 if (at.data().toString() == QFileInfo(typedPath).fileName())
                     return at;
             }
             return QModelIndex();
         }();
         ASSERT_TRUE(index.isValid());
         clickAt(view->viewport(), view->visualRect(index).center(), true);
     },
     true},
    {"OpenButton", [](QFileDialog *dialog, const QString &) { clickButton(dialog, "Open"); }, true},
    {"CancelButton", [](QFileDialog *dialog, const QString &) { clickButton(dialog, "Cancel"); }, false},
    {"Escape", [](QFileDialog *dialog, const QString &) { pressKey(dialog, Qt::Key_Escape); }, false},
};

class ClosingTest : public EditorTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(ClosingTest, LeavesNothingOnScreenAndTheNextClickReachesTheWindow)
{
    const Closing &row = GetParam();
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R')));
    ASSERT_EQ(Unit1::GameName, "Pokémon Red");
    const QString blue = writeFile(QStringLiteral("blue.gb"), makeRom('B'));

    bool listShown = false;
    modals.then([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QLineEdit *name = nameField(window);
        if (!name)
            return;
        name->selectAll();
        QTest::keyClicks(name, blue);
        QTest::qWait(50);
        listShown = name->completer() && name->completer()->popup()->isVisible();
        // Like a user, try again while the dialog is still there: the first
        // key or click may only close the list.
        for (int tries = 0; dialog->isVisible() && tries < 3; ++tries) {
            row.close(dialog, blue);
            QTest::qWait(50);
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog did not close";
            dialog->reject();
        }
    });
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());
    ASSERT_TRUE(listShown) << "typing a name did not bring up the completion list";

    if (row.opens) {
        EXPECT_EQ(Unit1::GameName, "Pokémon Blue");
        EXPECT_EQ(window->OpenRomDialog1->fileName(), blue);
    } else {
        EXPECT_EQ(Unit1::GameName, "Pokémon Red");
        EXPECT_TRUE(window->OpenRomDialog1->fileName().isEmpty());
    }
    QTest::qWait(50);
    EXPECT_EQ(visibleWindowsBut(window), "");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The next click, on the File menu of the menu bar, opens that menu.
    clickAt(window->MainMenu1, window->MainMenu1->actionGeometry(window->mnuFile->menuAction()).center());
    QTest::qWait(50);
    EXPECT_TRUE(window->mnuFile->isVisible());
    window->mnuFile->hide();
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTest, ::testing::ValuesIn(Closings),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A folder typed or chosen in the dialog is entered, as in any file dialog,
// also one inside a write-protected folder (every home folder is one) and a
// write-protected folder itself: only a file is refused. The name field is
// then empty, and a name typed next is a file in the folder entered: the ROM
// there opens, or, in a write-protected folder, is refused for its folder.
namespace {

struct Entering {
    const char *name;
    bool parentWriteProtected;
    bool folderWriteProtected; // the folder typed
    bool openButton;           // else Return in the name field
};

void PrintTo(const Entering &row, std::ostream *out) { *out << row.name; }

const Entering Enterings[] = {
    {"ReturnInWritableFolder", false, false, false},
    {"OpenButtonInWritableFolder", false, false, true},
    {"ReturnInWriteProtectedFolder", true, false, false},
    {"OpenButtonInWriteProtectedFolder", true, false, true},
    {"ReturnIntoWriteProtectedFolder", false, true, false},
    {"OpenButtonIntoWriteProtectedFolder", false, true, true},
};

class EnteringTest : public EditorTest, public ::testing::WithParamInterface<Entering> {};

TEST_P(EnteringTest, AFolderIsEnteredAndTheNameTypedNextIsAFileInIt)
{
    const Entering &row = GetParam();
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("parent/roms")));
    const QString parent = folder.filePath(QStringLiteral("parent"));
    const QString roms = folder.filePath(QStringLiteral("parent/roms"));
    const QString red = writeFile(QStringLiteral("parent/roms/red.gb"), makeRom('R'));
    const auto unlock = qScopeGuard([&] {
        for (const QString &protectedFolder : {roms, parent})
            QFile::setPermissions(protectedFolder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (row.folderWriteProtected) {
        ASSERT_TRUE(QFile::setPermissions(roms, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    if (row.parentWriteProtected) {
        ASSERT_TRUE(QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    const auto confirm = [&row](QFileDialog *dialog, QLineEdit *name, const QString &typed,
                                const std::function<bool()> &movedOn) {
        typeAndConfirm(dialog, name, typed, movedOn, row.openButton);
    };

    QString shownAfterFolder;
    QString nameAfterFolder;
    QStringList refusals;
    // A refusal over the dialog, or an error report after it, would be a
    // message box: note it and close it.
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            refusals << box->text();
            box->accept();
        }
    });
    boxWatch.start(20);
    modals.then([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QLineEdit *name = nameField(window);
        if (!name)
            return;
        name->selectAll();
        confirm(dialog, name, roms, [&] { return dialog->directory().absolutePath() == roms; });
        shownAfterFolder = dialog->directory().absolutePath();
        nameAfterFolder = name->text();
        if (!dialog->isVisible())
            return;
        // The name field is empty for the name of a file in the folder.
        confirm(dialog, name, QStringLiteral("red.gb"), [&] { return !dialog->isVisible() || !refusals.isEmpty(); });
        if (dialog->isVisible()) {
            if (!row.folderWriteProtected)
                ADD_FAILURE() << "the dialog did not open the ROM";
            dialog->reject();
        }
    });
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());

    EXPECT_EQ(shownAfterFolder, roms);
    EXPECT_EQ(nameAfterFolder, QString());
    if (row.folderWriteProtected) {
        EXPECT_EQ(refusals, QStringList{roms + QStringLiteral("\nThis folder is write-protected. Choose a file in another folder.")});
        EXPECT_TRUE(window->OpenRomDialog1->fileName().isEmpty());
        EXPECT_TRUE(Unit1::GameName.empty());
        EXPECT_FALSE(window->PageControl1->isEnabled());
    } else {
        EXPECT_EQ(refusals, QStringList());
        EXPECT_EQ(window->OpenRomDialog1->fileName(), red);
        EXPECT_EQ(Unit1::GameName, "Pokémon Red");
        EXPECT_TRUE(window->PageControl1->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EnteringTest, ::testing::ValuesIn(Enterings),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// File > Open ROM lists the ROMs of both kinds, .gb and .gbc, in the folder
// the user goes to, and nothing else there.
TEST_F(EditorTest, TheOpenDialogListsOnlyTheRomsOfTheFolderEntered)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("roms")));
    const QString roms = folder.filePath(QStringLiteral("roms"));
    writeFile(QStringLiteral("roms/red.gb"), makeRom('R'));
    writeFile(QStringLiteral("roms/yellow.gbc"), makeRom('Y'));
    writeFile(QStringLiteral("roms/notes.txt"), "not a ROM");

    QString filterShown;
    QString entered;
    QStringList listed;
    modals.then([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QLineEdit *name = nameField(window);
        if (!name)
            return;
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        filterShown = types ? types->currentText() : QString();
        auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("treeView"));
        auto *model = qobject_cast<QFileSystemModel *>(view->model());
        if (!model) {
            ADD_FAILURE() << "the dialog's view shows no file system model";
            dialog->reject();
            return;
        }
        bool loaded = false;
        // The dialog lives on in the main window after this answer; the
        // handler goes with this object, before the flag it sets.
        QObject listening;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &listening, [&](const QString &path) {
            loaded = loaded || QDir(path) == QDir(roms);
        });
        name->selectAll();
        typeAndConfirm(dialog, name, roms, [&] { return dialog->directory().absolutePath() == roms; });
        entered = dialog->directory().absolutePath();
        const auto names = [&] {
            QStringList shown;
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                shown << model->index(row, 0, view->rootIndex()).data().toString();
            shown.sort();
            return shown;
        };
        // red.gb is listed whatever the filter; once the folder is read, so
        // is every other name the filter lets through.
        if (!QTest::qWaitFor([&] { return loaded && names().contains(QStringLiteral("red.gb")); }, 5000))
            ADD_FAILURE() << "the folder's files were not listed";
        QTest::qWait(100);
        listed = names();
        dialog->reject();
    });
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());

    EXPECT_EQ(entered, roms);
    EXPECT_EQ(filterShown, QStringLiteral("Gameboy ROMs (*.gb,*.gbc)"));
    EXPECT_EQ(listed, (QStringList{"red.gb", "yellow.gbc"}));
    EXPECT_FALSE(window->PageControl1->isEnabled());
}
