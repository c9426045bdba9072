// The program keeps no settings: a whole session reads and writes nothing in
// the user's configuration folder, which here is the test process's own (see
// support/guimain.cpp), and leaves the shared Qt settings of the user's
// other programs as they are.
#include "tests/window/editor_fixture.h"
#include "tests/window/folder_state.h"

#include <QDir>
#include <QFileDialog>

using namespace testing_support;

namespace {

class SettingsTest : public EditorTest {
protected:
    void SetUp() override
    {
        config = qEnvironmentVariable("XDG_CONFIG_HOME");
        ASSERT_FALSE(config.isEmpty());
        ASSERT_TRUE(QFileInfo(config).isDir());
        // Nothing that ran before in this process wrote anything either.
        ASSERT_EQ(entryNames(config), QStringList());
        EditorTest::SetUp();
    }

    // The user quits: the windows are destroyed as at the program's end.
    void quit()
    {
        startup::shutDown();
        Unit1::frmMain = nullptr;
        Unit2::frmAbout = nullptr;
        quitted = true;
    }

    void TearDown() override
    {
        if (!quitted) {
            EditorTest::TearDown();
        } else {
            modals.forget();
            Unit1::RomImage.reset();
        }
        QFile::remove(QDir(config).filePath(QStringLiteral("QtProject.conf")));
    }

    QString config;
    bool quitted = false;
};

TEST_F(SettingsTest, OpenSaveAndQuitWriteNothing)
{
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R')));
    ASSERT_EQ(Unit1::GameName, "Pokémon Red");
    saveRom();
    EXPECT_EQ(modals.seen.last(), QStringLiteral("Information|Starter and Rival data saved successfully!"));
    modals.then(cancelDialog()); // a cancelled open, too
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());
    quit();

    EXPECT_EQ(folderState(config), FolderState());
}

TEST_F(SettingsTest, QtSettingsOfOtherProgramsAreNeitherReadNorChanged)
{
    // Another Qt program's file dialog remembered a folder and put it in
    // its side bar.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("remembered")));
    const QString remembered = folder.filePath(QStringLiteral("remembered"));
    const QString url = QUrl::fromLocalFile(remembered).toString();
    QFile file(QDir(config).filePath(QStringLiteral("QtProject.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FileDialog]\nlastVisited=" + url.toUtf8() + "\nshortcuts=file:, " + url.toUtf8() + "\nsidebarWidth=90\n");
    file.close();
    const FolderState before = folderState(config);

    // The dialog would show the remembered folder in its side bar had it
    // read the file.
    QList<QUrl> sideBar;
    modals.then([&](QWidget *window) {
        if (auto *dialog = qobject_cast<QFileDialog *>(window))
            sideBar = dialog->sidebarUrls();
        cancelDialog()(window);
    });
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R')));
    quit();

    EXPECT_FALSE(sideBar.isEmpty());
    EXPECT_FALSE(sideBar.contains(QUrl::fromLocalFile(remembered)));
    EXPECT_EQ(folderState(config), before);
}

} // namespace
