/*
 * Drives the platform widgets as a user would, by setting properties, sending keys and answering
 * modal windows, then reads back values, geometry and text. The modal tests queue their answers in
 * a Modals object before they call execute() or showWarning(), because those calls return only
 * once the window has been dealt with. Answers are used in the order queued and copy what they see
 * into locals, which the test compares afterwards. The open dialog tests share a fixture that
 * supplies a temporary folder of sample files and a configured dialog.
 */
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "tests/support/modals.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace testing_support;

TEST(SpinEdit, KeepsEveryValueWithinZeroToHundred)
{
    platform::SpinEdit field;
    EXPECT_EQ(field.minimum(), 0);
    EXPECT_EQ(field.maximum(), 100);
    EXPECT_EQ(field.value(), 0);

    struct Case { int assigned; int shown; };
    for (const Case c : {Case{200, 100}, Case{255, 100}, Case{100, 100}, Case{-5, 0}, Case{42, 42}}) {
        field.setValue(c.assigned);
        EXPECT_EQ(field.value(), c.shown) << c.assigned;
    }

    // What the user types is clamped too, not refused.
    field.show();
    // Selecting the old text first makes the typed digits replace it; otherwise the 7 would be
    // added to the 100 left by the first case. Return commits the entry before the value is read.
    for (const auto &[typed, value] : {std::pair{"150", 100}, std::pair{"7", 7}, std::pair{"999", 100}}) {
        field.findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(&field, QString::fromLatin1(typed));
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(field.value(), value) << typed;
    }
    // The first Up goes from 99 to 100 and the second must stay there, so stepping neither passes
    // the maximum nor wraps to 0.
    field.setValue(99);
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.value(), 100);
}

TEST(StatusBar, HasFixedWidthPanelsAndALastOneToTheEnd)
{
    platform::StatusBar bar;
    bar.setPanelWidths(QStringLiteral("260,130"));
    bar.setPanelTexts({QStringLiteral("left"), QStringLiteral("No ROM Loaded")});
    bar.setGeometry(0, 457, 478, 23);
    bar.show();
    ASSERT_EQ(bar.panelCount(), 2);
    EXPECT_EQ(bar.panel(0)->geometry(), QRect(0, 0, 260, 23));
    // The last panel ignores its listed width of 130 and takes what is left of the bar: 478 - 260
    // = 218. Panel positions are relative to the bar, so its own y of 457 does not appear.
    EXPECT_EQ(bar.panel(1)->geometry(), QRect(260, 0, 218, 23));
    EXPECT_EQ(bar.panelText(1), QStringLiteral("No ROM Loaded"));
    EXPECT_TRUE(bar.panel(0)->alignment() & Qt::AlignHCenter);
    bar.setPanelText(0, QStringLiteral("Battle Data Offset: $3A1EE"));
    EXPECT_EQ(bar.panelTexts(), (QStringList{"Battle Data Offset: $3A1EE", "No ROM Loaded"}));
}

TEST(RadioButton, SizesItselfToItsCaption)
{
    platform::RadioButton button;
    button.setCaption(QStringLiteral("Mr. Mime"));
    // The button is never shown and has no layout, so the width must already be right when
    // setCaption returns.
    const int shortWidth = button.width();
    button.setCaption(QStringLiteral("Charmander and friends"));
    EXPECT_GT(button.width(), shortWidth);
    EXPECT_EQ(button.text(), QStringLiteral("Charmander and friends"));
}

// GoogleTest builds a new fixture for each test, so changed permissions and a remembered file name
// do not carry over.
class OpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Two names match the filter set below and one does not. The files stay empty; opening
        // them for writing is enough to create them.
        for (const char *name : {"red.gb", "yellow.gbc", "notes.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        dialog.setTitle(QStringLiteral("Open Pokémon Red, Blue or Yellow ROM"));
        dialog.setFilter(QStringLiteral("Gameboy ROMs (*.gb,*.gbc)|*.gb;*.gbc"));
    }

    QTemporaryDir folder;
    platform::OpenDialog dialog;
};

TEST_F(OpenDialogTest, ShowsTheFilterAsWrittenAndListsOnlyRoms)
{
    QString title, filterText;
    QStringList listed;
    Modals modals;
    modals.then([&](QWidget *window) {
        auto *files = qobject_cast<QFileDialog *>(window);
        ASSERT_NE(files, nullptr);
        title = files->windowTitle();
        files->setDirectory(folder.path());
        // These object names belong to the widgets inside Qt's own file dialog; a native system
        // dialog would have no such children to find.
        auto *types = files->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        filterText = types ? types->currentText() : QString();
        auto *view = files->findChild<QTreeView *>(QStringLiteral("treeView"));
        // Qt's file system model fills in the background, so the row count is polled for up to
        // three seconds. Two rows means notes.txt was filtered out.
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()), 2, 3000);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        EXPECT_TRUE(view->isVisible()); // the detail view
        files->reject();
    });
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(modals.settle());
    EXPECT_EQ(title, QStringLiteral("Open Pokémon Red, Blue or Yellow ROM"));
    EXPECT_EQ(filterText, QStringLiteral("Gameboy ROMs (*.gb,*.gbc)"));
    // Sorting keeps the comparison independent of the row order in the view.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"red.gb", "yellow.gbc"}));
}

TEST_F(OpenDialogTest, ReturnsAnyNameAndEmptiesItWhenCancelled)
{
    // This file is never created, yet the dialog must accept its name.
    const QString missing = folder.filePath(QStringLiteral("not there.gb"));
    QString offered; // set by answers below; outlives the Modals declared after it
    Modals modals;
    modals.then(chooseFile(missing));
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.fileName(), missing);

    // The next showing offers the chosen name again; after a cancel it offers none.
    const auto offeredName = [&](QWidget *window) {
        offered = window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        cancelDialog()(window);
    };
    modals.then(offeredName);
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(dialog.fileName().isEmpty());
    EXPECT_EQ(offered, QStringLiteral("not there.gb"));

    modals.then(offeredName);
    EXPECT_FALSE(dialog.execute());
    EXPECT_TRUE(offered.isEmpty()) << offered.toStdString();
}

TEST_F(OpenDialogTest, RefusesReadOnlyFilesAndWriteProtectedFoldersAndStaysOpen)
{
    const QString readOnly = folder.filePath(QStringLiteral("red.gb"));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QDir(folder.path()).mkdir(QStringLiteral("locked"));
    const QString lockedFolder = folder.filePath(QStringLiteral("locked"));
    // The file has to be created before the folder loses its write permission, since no entry can
    // be added afterwards.
    QFile(lockedFolder + QStringLiteral("/blue.gb")).open(QIODevice::WriteOnly);
    QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Removing blue.gb needs write permission on its folder, so the guard restores it before the
    // fixture's temporary folder is deleted, even if an ASSERT leaves the test early.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(lockedFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    const QString writable = folder.filePath(QStringLiteral("yellow.gbc"));

    // A file is named by its name, a folder by its whole path.
    const QString fileRefusal = QStringLiteral("red.gb\nThis file is read-only. Choose another file.");
    const QString folderRefusal =
        lockedFolder + QStringLiteral("\nThis folder is write-protected. Choose a file in another folder.");
    EXPECT_EQ(platform::OpenDialog::refusal(readOnly), fileRefusal);
    EXPECT_EQ(platform::OpenDialog::refusal(lockedFolder + QStringLiteral("/blue.gb")), folderRefusal);
    EXPECT_EQ(platform::OpenDialog::refusal(writable), QString());

    Modals modals;
    // One execute() call uses all seven answers: file choices at indexes 0, 2, 4 and 6, with
    // refusals at 1, 3 and 5 between them.
    modals.then(chooseFile(readOnly))
        .then(pressOk())
        .then(chooseFile(lockedFolder + QStringLiteral("/blue.gb")))
        .then(pressOk())
        .then(chooseFile(lockedFolder + QStringLiteral("/new.gb")))
        .then(pressOk())
        .then(chooseFile(writable));
    EXPECT_TRUE(dialog.execute());
    EXPECT_TRUE(modals.settle());
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(modals.seen.size(), 7);
    // Each refusal is captioned as the dialog.
    const QString caption = QStringLiteral("Open Pokémon Red, Blue or Yellow ROM|");
    EXPECT_EQ(modals.seen[1], caption + fileRefusal);
    EXPECT_EQ(modals.seen[3], caption + folderRefusal);
    // new.gb does not exist, but it is refused like blue.gb because the folder decides.
    EXPECT_EQ(modals.seen[5], caption + folderRefusal);
    // Each refusal is a warning with one OK button.
    for (const int refusal : {1, 3, 5})
        EXPECT_EQ(modals.looks[refusal], QStringLiteral("Warning|OK")) << refusal;
    EXPECT_EQ(dialog.fileName(), writable);
}

TEST(Warning, IsCaptionedWarningWithItsIconAndOneOkButtonThatEscAlsoCloses)
{
    QStringList buttons;
    bool closedByEsc = false;
    Modals modals; // declared after what its answers set, so it ends first
    modals.then([&](QWidget *box) {
        // The ampersand that marks a keyboard shortcut is removed, so "&OK" also compares as "OK".
        for (auto *button : box->findChildren<QAbstractButton *>())
            buttons << button->text().remove(QLatin1Char('&'));
        pressOk()(box);
    });
    modals.then([&](QWidget *box) {
        typeKey(Qt::Key_Escape)(box);
        closedByEsc = !box->isVisible();
        // If Esc did not close the box, it is cancelled here so that showWarning can return and
        // the test fails on closedByEsc instead of hanging.
        if (!closedByEsc)
            cancelDialog()(box);
    });
    platform::showWarning(QStringLiteral("Careful"));
    platform::showWarning(QStringLiteral("Again"));
    EXPECT_TRUE(modals.settle());
    EXPECT_EQ(modals.seen, (QStringList{"Warning|Careful", "Warning|Again"}));
    // Here the part before the bar is the kind of box, while in seen it is the window caption;
    // both happen to read "Warning" in this test.
    EXPECT_EQ(modals.looks, (QStringList{"Warning|OK", "Warning|OK"}));
    EXPECT_EQ(buttons, QStringList{"OK"});
    EXPECT_TRUE(closedByEsc);
}
