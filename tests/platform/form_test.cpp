// The form base class: a window built from the description registered under
// its class name, with its members and events bound by name.
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/dispatch.h"
#include "platform/form.h"
#include "platform/registry.h"
#include "tests/support/font_changes.h"
#include "tests/support/modals.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// The tests take their expected values from here: a client area of 300 by 200, a font 13 pixels
// high, the position 40,50, and the order of the entries in cmbPick and lstPlaces, counted from 0.
// Each On... property names a slot of TSampleForm, so renaming one means renaming the other.
// cmbInPage and mnuBlank have no member in the class; tests look them up by object name.
const char *const SampleForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TSampleForm</class>
 <widget class="QWidget" name="frmSample">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Sample window</string></property>
  <property name="font"><font><family>Calibri</family></font></property>
  <property name="fontHeight" stdset="0"><number>13</number></property>
  <property name="position" stdset="0"><point><x>40</x><y>50</y></point></property>
  <property name="borderStyle" stdset="0"><string>single</string></property>
  <property name="OnCreate" stdset="0"><string>FormCreate</string></property>
  <widget class="QComboBox" name="cmbPick">
   <property name="geometry"><rect><x>10</x><y>10</y><width>112</width><height>23</height></rect></property>
   <property name="OnChange" stdset="0"><string>cmbPickChange</string></property>
   <item><property name="text"><string>one</string></property></item>
   <item><property name="text"><string>two</string></property></item>
   <item><property name="text"><string>three</string></property></item>
  </widget>
  <widget class="ListBox" name="lstPlaces">
   <property name="geometry"><rect><x>10</x><y>40</y><width>100</width><height>100</height></rect></property>
   <property name="OnClick" stdset="0"><string>lstPlacesClick</string></property>
   <item><property name="text"><string>north</string></property></item>
   <item><property name="text"><string>south</string></property></item>
   <item><property name="text"><string>east</string></property></item>
  </widget>
  <widget class="RadioButton" name="btnA">
   <property name="geometry"><rect><x>150</x><y>10</y><width>60</width><height>19</height></rect></property>
   <property name="text"><string>A</string></property>
   <property name="checked"><bool>true</bool></property>
   <property name="OnChange" stdset="0"><string>btnAChange</string></property>
  </widget>
  <widget class="RadioButton" name="btnB">
   <property name="geometry"><rect><x>150</x><y>30</y><width>60</width><height>19</height></rect></property>
   <property name="text"><string>B</string></property>
   <property name="OnChange" stdset="0"><string>btnBChange</string></property>
  </widget>
  <widget class="QPushButton" name="btnFail">
   <property name="geometry"><rect><x>150</x><y>60</y><width>80</width><height>26</height></rect></property>
   <property name="text"><string>Fail</string></property>
   <property name="OnClick" stdset="0"><string>btnFailClick</string></property>
  </widget>
  <widget class="QTabWidget" name="tabPages">
   <property name="geometry"><rect><x>150</x><y>100</y><width>140</width><height>90</height></rect></property>
   <widget class="QWidget" name="tabFirst">
    <attribute name="title"><string>First</string></attribute>
    <widget class="QComboBox" name="cmbInPage">
     <property name="geometry"><rect><x>4</x><y>4</y><width>100</width><height>23</height></rect></property>
    </widget>
   </widget>
  </widget>
  <widget class="QMenuBar" name="MainMenu1">
   <widget class="QMenu" name="mnuFile">
    <property name="title"><string>&amp;File</string></property>
    <addaction name="mnuGo"/>
    <addaction name="mnuBlank"/>
   </widget>
   <addaction name="mnuFile"/>
  </widget>
  <action name="mnuGo">
   <property name="text"><string>Go</string></property>
   <property name="shortcut"><string>Ctrl+G</string></property>
   <property name="OnClick" stdset="0"><string>mnuGoClick</string></property>
  </action>
  <action name="mnuBlank"/>
 </widget>
 <customwidgets>
  <customwidget><class>ListBox</class><extends>QListWidget</extends><header>platform/controls.h</header></customwidget>
  <customwidget><class>RadioButton</class><extends>QRadioButton</extends><header>platform/controls.h</header></customwidget>
 </customwidgets>
</ui>
)";

} // namespace

// Its name must stay the one the description is registered under. The constructor hands over its
// own staticMetaObject because the base class, while it is being constructed, cannot reach the
// derived class through a virtual call. The slots write what they saw to events, which tests
// compare as a whole, so a missing, extra or misplaced event shows.
class TSampleForm : public platform::Form {
    Q_OBJECT
public:
    TSampleForm()
        : platform::Form(staticMetaObject)
    {
        // The pointers below have no initialisers, so each one needs its line here before a slot
        // or a test reads it.
        QUORVEX_BIND(cmbPick);
        QUORVEX_BIND(lstPlaces);
        QUORVEX_BIND(btnA);
        QUORVEX_BIND(btnB);
        QUORVEX_BIND(btnFail);
        QUORVEX_BIND(mnuGo);
    }

    QComboBox *cmbPick;
    platform::ListBox *lstPlaces;
    platform::RadioButton *btnA, *btnB;
    QPushButton *btnFail;
    QAction *mnuGo;
    QStringList events;
    // Empty until a test sets it, and btnFailClick then does nothing; a test puts in what the
    // handler is to throw.
    std::function<void()> failure;

public slots:
    void FormCreate() { events << QStringLiteral("create"); }
    // Records the text at the moment the handler runs, so an event raised before the new selection
    // is in place would show the old entry.
    void cmbPickChange() { events << QStringLiteral("pick:") + cmbPick->currentText(); }
    void lstPlacesClick() { events << QStringLiteral("place:") + QString::number(lstPlaces->itemIndex()); }
    void btnAChange() { events << QStringLiteral("A:") + (btnA->isChecked() ? "on" : "off"); }
    void btnBChange() { events << QStringLiteral("B:") + (btnB->isChecked() ? "on" : "off"); }
    void btnFailClick() { if (failure) failure(); }
    void mnuGoClick() { events << QStringLiteral("go"); }
};

// No description is registered under this name, so the base class finds nothing to build from.
class TUnregisteredForm : public platform::Form {
    Q_OBJECT
public:
    TUnregisteredForm() : platform::Form(staticMetaObject) {}
};

// Gives each test a fresh, visible form. Since events already holds "create" when a test starts,
// tests that compare events clear it first.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the form is constructed, because the constructor already binds members to
        // the described controls. The registry keeps the first entry of a name, so adding the same
        // one again for each test changes nothing.
        platform::ResourceRegistry::instance().add(QStringLiteral("TSampleForm"), QStringLiteral("formdata"),
                                                   {QByteArray(SampleForm)});
        // Error reports carry this title, and the tests below expect it in front of the message.
        platform::Application::instance().setTitle(QStringLiteral("Quorvex!"));
        form = new TSampleForm;
        form->created();
        form->show();
        // Mouse positions are computed from the laid out controls, so the window has to be on
        // screen first. If this fails, the test body is skipped but TearDown still deletes the
        // form.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override { delete form; }

    TSampleForm *form = nullptr;
};

TEST_F(FormTest, TakesItsWindowPropertiesFromTheDescription)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sample window"));
    EXPECT_EQ(form->objectName(), QStringLiteral("frmSample"));
    EXPECT_EQ(form->font().pixelSize(), 13);
    EXPECT_EQ(form->pos(), QPoint(40, 50));
    // Follows from the border style "single" in the description.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The client area below the menu bar keeps the described size, and the user cannot resize it.
    auto *menu = form->findChild<QMenuBar *>();
    ASSERT_NE(menu, nullptr);
    // The menu bar adds to the described height instead of taking from it: with a bar 22 pixels
    // high, for example, the form is 222 high and 200 remain.
    EXPECT_EQ(form->height() - menu->height(), 200);
    EXPECT_EQ(form->width(), 300);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->events, QStringList{QStringLiteral("create")});
}

// Builds its own form instead of using the fixture, because the font changes must be watched from
// before the first control is made.
TEST(FormFont, EveryControlIsMadeWithTheWindowsFontInOneChange)
{
    platform::ResourceRegistry::instance().add(QStringLiteral("TSampleForm"), QStringLiteral("formdata"),
                                               {QByteArray(SampleForm)});
    FontChanges changes;
    TSampleForm form;
    // Checked first, as the loop only compares controls with the form: if the described font were
    // ignored everywhere, they would still all agree.
    ASSERT_EQ(form.font().pixelSize(), 13);
    // Also the controls of a tab page, which Qt builds apart from its tab widget.
    ASSERT_NE(form.findChild<QComboBox *>(QStringLiteral("cmbInPage")), nullptr);
    for (const QWidget *control : FontChanges::controlsOf(&form)) {
        // One change is the step to the window's font, and none is fine too. A second would mean
        // that a control first got some other font.
        EXPECT_LE(changes.of(control), 1) << FontChanges::nameOf(control);
        EXPECT_EQ(control->font(), form.font()) << FontChanges::nameOf(control);
    }
}

// Separates changes made by code from those made by the user, for a combo box and a list box on
// the same form.
TEST_F(FormTest, EventsRunTheirNamedHandlersOnlyForUserActions)
{
    form->events.clear();
    // Code that sets selections raises nothing...
    form->cmbPick->setCurrentIndex(2);
    // Leaves the list on row 1, so that the later click on row 2 is a real change.
    form->lstPlaces->setItemIndex(1);
    EXPECT_TRUE(form->events.isEmpty());

    // ...while the user's picks do, by keyboard and by mouse.
    form->cmbPick->setFocus();
    QTest::keyClick(form->cmbPick, Qt::Key_Up);
    const QRect east = form->lstPlaces->visualItemRect(form->lstPlaces->item(2));
    // Sent to the viewport, because visualItemRect gives viewport coordinates and the viewport is
    // the widget that takes a list's mouse events.
    QTest::mouseClick(form->lstPlaces->viewport(), Qt::LeftButton, {}, east.center());
    form->lstPlaces->setFocus();
    QTest::keyClick(form->lstPlaces, Qt::Key_Up);
    form->lstPlaces->click();
    // Key up moves the combo box from index 2 to 1, "two". In the list the mouse picks row 2, key
    // up moves to row 1, and click() reports row 1 once more although the pick has not changed.
    EXPECT_EQ(form->events, (QStringList{"pick:two", "place:2", "place:1", "place:1"}));
}

TEST_F(FormTest, AListBoxKeepsItsPickAndReportsPicksByDragging)
{
    auto *list = form->lstPlaces;
    const auto centre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    form->events.clear();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
    // A move is caused by no button, hence NoButton, while LeftButton stands among the buttons
    // held down. Without that the event would be mere hovering and not a drag.
    QMouseEvent drag(QEvent::MouseMove, centre(2), list->viewport()->mapToGlobal(centre(2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drag);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
    // The press reports row 0 and the move row 2. Row 1 is absent because the single move jumps
    // over it, and the release on row 2 adds nothing.
    EXPECT_EQ(form->events, (QStringList{"place:0", "place:2"}));

    // Neither a click below the entries nor a right click nor a Ctrl+click on
    // the picked one unpicks it; a click on the picked one, with or without
    // Ctrl, picks it again. Each click is checked on its own.
    struct Click {
        const char *name;
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QStringList events;
    };
    // Has to miss the entries yet stay inside the list. With rows 17 pixels high, say, the last
    // one ends at y 50 and the point is at y 80, within the described height of 100.
    const QPoint below(centre(2).x(), list->visualItemRect(list->item(2)).bottom() + 30);
    for (const Click &click : {Click{"below the entries", below, Qt::LeftButton, {}, {}},
                               Click{"Ctrl on the picked entry", centre(2), Qt::LeftButton, Qt::ControlModifier, {"place:2"}},
                               Click{"on the picked entry", centre(2), Qt::LeftButton, {}, {"place:2"}},
                               Click{"right on the picked entry", centre(2), Qt::RightButton, {}, {}}}) {
        SCOPED_TRACE(click.name);
        form->events.clear();
        QTest::mouseClick(list->viewport(), click.button, click.modifiers, click.at);
        // The drag left row 2 picked, and every case must end that way too, so each one starts
        // from the same state.
        EXPECT_EQ(list->itemIndex(), 2);
        // Checked besides itemIndex, since Qt keeps the current item and the selection apart: a
        // Ctrl+click can clear the selection and leave the current item where it was.
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem *>{list->item(2)});
        EXPECT_EQ(form->events, click.events);
    }
}

// Unlike the combo box and the list box, radio buttons report changes made by code as well.
TEST_F(FormTest, RadioButtonsReportEveryChangeInBothDirections)
{
    form->events.clear();
    // The buttons share a parent and exclude each other, so checking B also unchecks A.
    form->btnB->setChecked(true); // from code: two changes
    QTest::mouseClick(form->btnA, Qt::LeftButton);
    QTest::mouseClick(form->btnA, Qt::LeftButton); // already checked: no change
    // The button that goes off reports before the one that goes on: A:off, B:on from the code,
    // then B:off, A:on from the first click. The second click adds nothing.
    EXPECT_EQ(form->events, (QStringList{"A:off", "B:on", "B:off", "A:on"}));
    // Hiding a button keeps its state.
    form->btnA->hide();
    EXPECT_TRUE(form->btnA->isChecked());
}

TEST_F(FormTest, MenuActionsRunTheirHandlersAndAnEmptyCaptionIsAnOrdinaryItem)
{
    form->events.clear();
    form->activateWindow();
    // Qt runs a window's shortcuts only while that window is active, so without this wait the key
    // press could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(form->events, QStringList{"go"});
    form->mnuGo->setEnabled(false);
    QTest::keyClick(form, Qt::Key_G, Qt::ControlModifier);
    // Still the one entry from before: the shortcut of a disabled action does not run its handler.
    EXPECT_EQ(form->events, QStringList{"go"});

    auto *blank = form->findChild<QAction *>(QStringLiteral("mnuBlank"));
    ASSERT_NE(blank, nullptr);
    // An action without text must not be taken for a separator line.
    EXPECT_FALSE(blank->isSeparator());
    EXPECT_TRUE(blank->text().isEmpty());
}

TEST_F(FormTest, HandlerErrorsAreReportedAndOkCarriesOn)
{
    form->failure = [] { throw std::runtime_error("Something broke"); };
    Modals modals;
    // The answer is queued before the click, since a modal box holds up the code that opened it
    // until it is answered.
    modals.then(pressOk());
    QTest::mouseClick(form->btnFail, Qt::LeftButton);
    ASSERT_TRUE(modals.settle());
    ASSERT_EQ(modals.seen.size(), 1);
    // Only the beginning is compared, because the report goes on after the message with an
    // explanation of OK and Cancel.
    EXPECT_TRUE(modals.seen[0].startsWith(QStringLiteral("Quorvex!|Something broke")));
    EXPECT_EQ(modals.looks[0], QStringLiteral("Critical|OK,Cancel"));
    EXPECT_TRUE(form->isVisible());

    // The silent abort shows nothing at all.
    form->failure = [] { platform::silentAbort(); };
    // Has no answer queued, as no box is expected.
    Modals none;
    QTest::mouseClick(form->btnFail, Qt::LeftButton);
    // Leaves time for a box that would open only after the click has returned.
    QTest::qWait(100);
    EXPECT_TRUE(none.seen.isEmpty());
}

// Texts of the message boxes can hold what comes from outside the program, a
// file name or a system message: each box shows its text exactly as written,
// tags and all, never drawn as a heading or a link.
TEST(MessageBoxes, ShowTheirTextAsWritten)
{
    // Qt would take this for rich text if left to detect the format: the tags would vanish into
    // formatting and the line break would become a space. Both must come through unchanged.
    const QString text = QStringLiteral("<h1>big.gb</h1> <a href=https:example.com>link.gb</a>\nsecond line");
    // A way to open a box, together with the title and text expected from it, joined by a bar.
    struct Box {
        const char *name;
        std::function<void()> show;
        QString seen;
    };
    const Box boxes[] = {
        {"warning", [&] { platform::showWarning(text); }, QStringLiteral("Warning|") + text},
        {"information", [&] { platform::Application::instance().messageBox(text, QStringLiteral("Information"), 64); },
         QStringLiteral("Information|") + text},
        {"error report", [&] { platform::showErrorReport(text); },
         QStringLiteral("Quorvex!|") + text
             + QStringLiteral("\n\nPress OK to ignore the error and go on, at the risk of corrupting data.\n"
                              "Press Cancel to end the program.")},
    };
    // Set here too, so that the expected title of the error report does not depend on another test
    // having run before.
    platform::Application::instance().setTitle(QStringLiteral("Quorvex!"));
    for (const Box &box : boxes) {
        SCOPED_TRACE(box.name);
        // A new one for each box, so that seen holds that box alone and can be compared as a whole
        // list.
        Modals modals;
        modals.then(pressOk());
        box.show();
        ASSERT_TRUE(modals.settle());
        EXPECT_EQ(modals.seen, QStringList{box.seen});
    }
}

TEST(FormDeathTest, CancelInTheErrorReportEndsTheProgramWithExitCodeZero)
{
    // The block runs in a child process, so ending the program there does not end the tests. The
    // click is put on a timer because run() does not return while the program goes on; it fires 50
    // ms later from within the event loop. If run() returns, its result becomes the exit code, but
    // only when exactly one box was seen; otherwise the code is 3, which fails the check for 0.
    EXPECT_EXIT(
        {
            platform::ResourceRegistry::instance().add(QStringLiteral("TSampleForm"), QStringLiteral("FORMDATA"),
                                                       {QByteArray(SampleForm)});
            TSampleForm *form = nullptr;
            platform::Application::instance().createForm(form);
            form->failure = [] { throw std::runtime_error("Fatal"); };
            Modals modals;
            modals.then(pressCancel());
            QTimer::singleShot(50, form, [form] { form->btnFail->click(); });
            const int code = platform::Application::instance().run();
            platform::Application::instance().destroyForms();
            std::exit(modals.seen.size() == 1 ? code : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FormWithoutDescription, IsBuiltEmptyWithoutAMessage)
{
    Modals none;
    TUnregisteredForm form;
    QTest::qWait(50);
    // Child objects that are not widgets are allowed; a control of any kind is not.
    EXPECT_TRUE(form.children().isEmpty() || form.findChildren<QWidget *>().isEmpty());
    EXPECT_TRUE(none.seen.isEmpty());
}

// Declares no slots at all, so no handler named in its description can be found.
class TBrokenForm : public platform::Form {
    Q_OBJECT
public:
    TBrokenForm() : platform::Form(staticMetaObject) {}
};

TEST(ApplicationCreateForm, ResetsTheReferenceWhenConstructionFails)
{
    // The description binds an event to a handler the class does not have.
    platform::ResourceRegistry::instance().add(
        QStringLiteral("TBrokenForm"), QStringLiteral("FORMDATA"),
        {QByteArray(R"(<ui version="4.0"><class>TBrokenForm</class><widget class="QWidget" name="frmBroken">
            <widget class="QPushButton" name="btnX"><property name="OnClick" stdset="0"><string>missingClick</string></property></widget>
            </widget></ui>)")});
    // Starts as a pointer that is not null, its own address, which the test never dereferences.
    // Starting from nullptr, the last check would pass even if createForm left the reference
    // alone.
    TBrokenForm *form = reinterpret_cast<TBrokenForm *>(&form);
    EXPECT_THROW(platform::Application::instance().createForm(form), platform::Error);
    EXPECT_EQ(form, nullptr);
}

#include "form_test.moc"
