// Moving around the window with the keyboard and the mouse: where Tab goes
// in each view of the starter page, and what a click on a battle location does.
#include "tests/window/editor_fixture.h"

#include "resources/identity.h"
#include "tests/support/gamedata.h"

#include <QTabBar>

using namespace testing_support;

namespace {

class NavigationTest : public EditorTest {
protected:
    // The names of the controls that Tab (or Shift+Tab) reaches from the tab
    // bar, in order, until it comes back to the tab bar.
    QStringList tabCycle(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTabBar *bar = window->PageControl1->findChild<QTabBar *>();
        bar->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == bar)
                break;
            reached << focus->objectName();
        }
        return reached;
    }
};

const QStringList RedBlueCycle = {"GroupBox7",  "cmbStart1",  "cmbStart2",       "cmbStart3",       "GroupBox8",
                                  "cmbRStart1", "cmbRStart2", "cmbRStart3",      "txtrstartlevel1", "txtrstartlevel2",
                                  "txtrstartlevel3"};
const QStringList YellowCycle = {"pnlYellow",  "GroupBox10", "cmbywild",       "txtoaklevel",     "GroupBox9",
                                 "cmbystart",  "txtystartlevel", "GroupBox12", "cmbyrivalstart", "txtyrstartlevel",
                                 "cmbfollow"};

QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

// In the Yellow view the panel covers the Red/Blue controls: Tab enters the
// panel first and never reaches what lies under it, either way round.
TEST_F(NavigationTest, TabReachesOnlyTheControlsOfTheViewShown)
{
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R')));
    EXPECT_EQ(tabCycle(), RedBlueCycle);

    openRom(writeFile(QStringLiteral("yellow.gb"), makeRom('Y')));
    EXPECT_EQ(tabCycle(), YellowCycle);
    EXPECT_EQ(tabCycle(Qt::ShiftModifier), reversed(YellowCycle));

    // Back to Red the Red/Blue order is whole again; a rejected file shows
    // the Red/Blue boxes again too, on its disabled page.
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R')));
    EXPECT_EQ(tabCycle(), RedBlueCycle);
    openRom(writeFile(QStringLiteral("yellow.gb"), makeRom('Y')));
    openRom(writeFile(QStringLiteral("bad.gb"), makeRom('X')), {pressOk()});
    EXPECT_TRUE(window->GroupBox7->isVisible());
    EXPECT_TRUE(window->cmbStart1->isVisible());
    EXPECT_FALSE(window->pnlYellow->isVisible());
    openRom(writeFile(QStringLiteral("blue.gb"), makeRom('B')));
    EXPECT_EQ(tabCycle(), RedBlueCycle);
}

// A click on the location already picked, with or without Ctrl, runs the
// battle selection again: the offset text, and the party reread from the image.
TEST_F(NavigationTest, AClickOnThePickedLocationSelectsItsBattleAgain)
{
    const std::map<int, std::uint8_t> party = {{0x3A1EE, 9}, {0x3A1EF, gamedata::Pidgey}};
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R', party)));
    ASSERT_EQ(window->lstLocation->itemIndex(), 0);
    ASSERT_EQ(window->StatusBar1->panelText(0), QString::fromUtf8(MakersNotice));
    window->txtrlevel1->setValue(42);

    clickLocation(0);
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A1EE"));
    EXPECT_EQ(window->txtrlevel1->value(), 9);
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Pidgey"));

    // So does a Ctrl+click, and the location stays picked.
    auto *list = window->lstLocation;
    window->txtrlevel1->setValue(42);
    window->StatusBar1->setPanelText(0, QStringLiteral("untouched"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(list->itemIndex(), 0);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem *>{list->item(0)});
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("Battle Data Offset: $3A1EE"));
    EXPECT_EQ(window->txtrlevel1->value(), 9);
    EXPECT_EQ(window->cmbRival1->currentText(), QStringLiteral("Pidgey"));

    // A click below the entries picks nothing and runs nothing.
    window->StatusBar1->setPanelText(0, QStringLiteral("untouched"));
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(window->StatusBar1->panelText(0), QStringLiteral("untouched"));
    EXPECT_EQ(list->itemIndex(), 0);
}
