#pragma once

// A user's session with the editor: the real start-up, off-screen, with
// synthetic ROM files made for the test.

#include "editor/Unit1.h"
#include "about/Unit2.h"
#include "platform/application.h"
#include "editor/rom/pokedex.h"
#include "editor/startup.h"
#include "tests/support/modals.h"

#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>

namespace testing_support {

inline constexpr int RomSize = 0x100000;

// A zero-filled image of a game's size with the header byte and the given bytes.
inline QByteArray makeRom(char headerByte, const std::map<int, std::uint8_t> &bytes = {}, int size = RomSize)
{
    QByteArray rom(size, '\0');
    if (size > 0x13C)
        rom[0x13C] = headerByte;
    for (const auto &[offset, byte] : bytes)
        if (offset < size)
            rom[offset] = static_cast<char>(byte);
    return rom;
}

// Where two files differ, as offset to new byte.
inline std::map<int, std::uint8_t> differences(const QByteArray &before, const QByteArray &after)
{
    std::map<int, std::uint8_t> changed;
    for (int i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed[i] = i < after.size() ? static_cast<std::uint8_t>(after[i]) : 0;
    return changed;
}

// The level fields of the rival's members 1 to 6.
inline std::array<QSpinBox *, 6> memberLevels(const Unit1::TfrmMain *window)
{
    return {window->txtrlevel1, window->txtrlevel2, window->txtrlevel3,
            window->txtrlevel4, window->txtrlevel5, window->txtrlevel6};
}

// The user types a level into a number field and leaves it with Tab.
inline void typeLevel(QSpinBox *field, int level)
{
    auto *edit = field->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(level));
    QTest::keyClick(edit, Qt::Key_Tab);
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        startup::startUp();
        window = Unit1::frmMain;
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // The test's locals are gone: no answer, which may refer to them,
        // runs from here on.
        modals.forget();
        startup::shutDown();
        Unit1::frmMain = nullptr;
        Unit2::frmAbout = nullptr;
        Unit1::RomImage.reset();
        Unit1::BattleOffset = 0;
        Unit1::SpeciesByte = 0;
        Unit1::LevelByte = 0;
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // File > Open ROM..., answering the dialog with a path and then the
    // modal windows that follow with the given answers.
    void openRom(const QString &path, std::initializer_list<Modals::Answer> then = {})
    {
        modals.then(chooseFile(path));
        for (const auto &answer : then)
            modals.then(answer);
        window->mnuOpen->trigger();
        EXPECT_TRUE(modals.settle());
    }

    // File > Save ROM, confirming what it says.
    void saveRom()
    {
        modals.then(pressOk());
        window->mnuSave->trigger();
        EXPECT_TRUE(modals.settle());
    }

    // The user picks a species in a drop-down list from its popup.
    static void pick(QComboBox *list, int position)
    {
        list->setFocus();
        list->setCurrentIndex(list->currentIndex()); // keeps the selection while the popup opens
        list->showPopup();
        QAbstractItemView *view = list->view();
        const QModelIndex index = view->model()->index(position, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTest::qWait(1);
    }

    static void pickName(QComboBox *list, const char *name)
    {
        pick(list, list->findText(QString::fromLatin1(name)));
    }

    // The user clicks a battle location.
    void clickLocation(int row)
    {
        showPage(window->TabSheet2);
        auto *list = window->lstLocation;
        const QRect item = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    void showPage(QWidget *page) { window->PageControl1->setCurrentWidget(page); }

    void snapshot(const QString &name)
    {
        const QByteArray dir = qgetenv("QUORVEX_SNAPSHOTS");
        if (!dir.isEmpty())
            window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QTemporaryDir folder;
    Modals modals;
    Unit1::TfrmMain *window = nullptr;
};

} // namespace testing_support
