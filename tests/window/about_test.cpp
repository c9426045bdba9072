// The About dialog and its home page link.
#include "tests/window/editor_fixture.h"

#include "resources/identity.h"
#include "platform/browser.h"
#include "tests/support/messages.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>

using namespace testing_support;

namespace {

QStringList debugLines;

void keepDebugLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        debugLines << text;
}

} // namespace

class AboutTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        about = Unit2::frmAbout;
        savedPath = qgetenv("PATH");
        ASSERT_TRUE(bin.isValid());
        debugLines.clear();
        previousHandler = qInstallMessageHandler(keepDebugLines);
    }

    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        qputenv("PATH", savedPath);
        EditorTest::TearDown();
    }

    // A stand-in browser first on the search path, adding the arguments of
    // each start to its record.
    QString installBrowser(const QString &name)
    {
        const QString script = bin.filePath(name);
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + savedPath);
        return script;
    }

    // Waits for the stand-in's first start, then returns its record.
    QStringList startedWith(const QString &script)
    {
        for (int i = 0; i < 300 && !QFile::exists(script + QStringLiteral(".args")); ++i)
            QTest::qWait(10);
        QTest::qWait(20);
        return recordOf(script);
    }

    // The arguments of every start of the stand-in so far, without waiting.
    static QStringList recordOf(const QString &script)
    {
        QFile args(script + QStringLiteral(".args"));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }

    void clickLink() { QTest::mouseClick(about->txtURL, Qt::LeftButton); }

    Unit2::TfrmAbout *about = nullptr;
    QByteArray savedPath;
    QTemporaryDir bin;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(AboutTest, IsBuiltFromItsFormAndShownModallyUntilOkOrTheCloseBox)
{
    QStringList shown;
    modals.then([&](QWidget *w) {
        EXPECT_EQ(w, about);
        shown << about->windowTitle() << about->Label1->text() << about->Label2->text();
        EXPECT_EQ(about->size(), QSize(388, 210));
        EXPECT_EQ(about->pos(), QPoint(107, 312));
        EXPECT_EQ(about->font().pixelSize(), 13);
        EXPECT_TRUE(about->windowFlags() & Qt::Dialog);
        EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(about->btnOK->geometry(), QRect(280, 168, 99, 26));
        EXPECT_EQ(about->txtURL->geometry(), QRect(40, 168, 205, 19));
        EXPECT_EQ(about->Image1->geometry(), QRect(9, 16, 93, 124));
        EXPECT_EQ(about->Image1->pixmap().size(), QSize(93, 124));
        EXPECT_EQ(about->Shape1->geometry(), QRect(8, 152, 373, 1));
        EXPECT_EQ(about->txtURL->text(), QStringLiteral("Visit the Bellwick Tools Homepage!"));
        EXPECT_TRUE(about->txtURL->font().underline());
        EXPECT_EQ(about->txtURL->font().pixelSize(), 13); // the window's font, underlined
        EXPECT_EQ(about->txtURL->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(about->txtURL->cursor().shape(), Qt::PointingHandCursor);
        if (qEnvironmentVariableIsSet("QUORVEX_SNAPSHOTS"))
            about->grab().save(qEnvironmentVariable("QUORVEX_SNAPSHOTS") + QStringLiteral("/about.png"));
        QTest::mouseClick(about->btnOK, Qt::LeftButton);
    });
    modals.then(closeWindow());
    window->mnuAbout->trigger();
    EXPECT_FALSE(about->isVisible());
    window->mnuAbout->trigger(); // the same dialog again, closed from its title bar
    EXPECT_TRUE(modals.settle());
    EXPECT_EQ(Unit2::frmAbout, about);
    EXPECT_EQ(shown, (QStringList{"About Quorvex!", "Quorvex! v1.1", QString::fromUtf8(MakersNotice)}));
    QTextDocument credits;
    credits.setHtml(about->Label3->text());
    const QStringList lines = credits.toPlainText().split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("A tool to edit the starter Pokémon and rival battles"));
    EXPECT_EQ(lines[1], QStringLiteral("in Pokémon Red, Blue and Yellow ROMs."));
    // The main window did not change.
    EXPECT_EQ(window->StatusBar1->panelText(1), QStringLiteral("No ROM Loaded"));
    EXPECT_TRUE(window->isVisible());
}

// While the About dialog shows, the main window takes no click: a click on
// its Rival Battles tab, which switches the page at any other time, changes
// nothing.
TEST_F(AboutTest, TheMainWindowTakesNoClickWhileItShows)
{
    openRom(writeFile(QStringLiteral("red.gb"), makeRom('R')));
    ASSERT_TRUE(window->PageControl1->isEnabled());
    QTabBar *tabs = window->PageControl1->tabBar();
    const QPoint rivalBattlesTab = tabs->mapTo(window, tabs->tabRect(1).center());
    const auto click = [&] {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, rivalBattlesTab);
        QTest::qWait(20);
    };

    click();
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet2);
    showPage(window->TabSheet1);

    bool shown = false;
    modals.then([&](QWidget *) {
        shown = about->isVisible();
        click();
        QTest::mouseClick(about->btnOK, Qt::LeftButton);
    });
    // A dialog shown without modality is no modal window to answer: closed
    // from here instead, as a failure.
    QTimer::singleShot(5000, about, [&] {
        if (about->isVisible() && modals.pending()) {
            ADD_FAILURE() << "the About dialog shows, but not as a modal window";
            about->close();
        }
    });
    window->mnuAbout->trigger();
    ASSERT_TRUE(modals.settle());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet1);
}

// OK has the keyboard focus when the dialog opens, and as a focused button
// it takes Return and keypad Enter as a press, which runs its handler; Esc
// does nothing, as OK is not the dialog's cancel button, and neither does
// Return with Ctrl or the repeats of a Return held down.
struct AboutKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
    bool autoRepeat = false; // a repeat of a key held down, as the keyboard sends it
};

void PrintTo(const AboutKey &row, std::ostream *out) { *out << row.name; }

class AboutKeyTest : public AboutTest, public ::testing::WithParamInterface<AboutKey> {};

TEST_P(AboutKeyTest, TheFocusedOkTakesReturnAndEnterButNotEsc)
{
    const AboutKey &row = GetParam();
    QWidget *focused = nullptr;
    int presses = 0;
    bool shownAfterKey = false;
    QObject counting; // the About dialog outlives the count; the handler goes with this
    QObject::connect(about->btnOK, &QAbstractButton::clicked, &counting, [&] { ++presses; });
    modals.then([&](QWidget *) {
        about->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(about));
        focused = QApplication::focusWidget();
        if (row.autoRepeat) {
            QKeyEvent repeat(QEvent::KeyPress, row.key, row.modifiers, QStringLiteral("\r"), true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        } else {
            QTest::keyClick(about->windowHandle(), row.key, row.modifiers);
        }
        QTest::qWait(20);
        shownAfterKey = about->isVisible();
        if (shownAfterKey)
            QTest::mouseClick(about->btnOK, Qt::LeftButton);
    });
    window->mnuAbout->trigger();
    ASSERT_TRUE(modals.settle());
    EXPECT_EQ(focused, about->btnOK);
    EXPECT_EQ(shownAfterKey, !row.closes);
    EXPECT_EQ(presses, 1); // the key's press, or else the click that closed it
    EXPECT_FALSE(about->isVisible());
}

const AboutKey AboutKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, true},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
    {"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, false},
    {"ReturnRepeated", Qt::Key_Return, Qt::NoModifier, false, true},
};

INSTANTIATE_TEST_SUITE_P(Keys, AboutKeyTest, ::testing::ValuesIn(AboutKeys),
                         [](const auto &info) { return std::string(info.param.name); });

// The About dialog names the version as major.minor; the program's version
// is the project's, written once in its build files.
TEST_F(AboutTest, NamesTheProgramsOwnVersion)
{
    const QStringList parts = QString::fromLatin1(ProgramVersion).split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(Unit2::frmAbout->Label1->text(), QStringLiteral("Quorvex! v") + parts[0] + QLatin1Char('.') + parts[1]);
    EXPECT_EQ(QCoreApplication::applicationVersion(), QString::fromLatin1(ProgramVersion));
}

TEST(HomePageLink, PutsTheAddressInPlaceOfTheFirstMarker)
{
    const QString url = QStringLiteral("https://www.bellwicktools.example/");
    struct Case { const char *parameterTemplate; QString expected; };
    const Case cases[] = {
        {"%s", url},
        {"url.dll,FileProtocolHandler %s", QStringLiteral("url.dll,FileProtocolHandler ") + url},
        {"--new-window", url + QStringLiteral("--new-window")},
        {"", url},
        {"%s --then %s", url + QStringLiteral(" --then %s")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Unit2::insertAddress(QString::fromLatin1(c.parameterTemplate), url), c.expected) << c.parameterTemplate;
    EXPECT_EQ(Unit2::HomePageURL, url);
    EXPECT_EQ(platform::commandLine(QStringLiteral("/opt/my browser/open"), url),
              QStringLiteral("\"/opt/my browser/open\" ") + url);
    EXPECT_EQ(platform::commandLine(QString(), url), QLatin1Char(' ') + url);
}

TEST_F(AboutTest, TheLinkStartsTheBrowserWithTheHomePageAndTheDialogStaysOpen)
{
    const QString browser = installBrowser(QStringLiteral("xdg-open"));
    QStringList arguments;
    bool stillOpen = false;
    modals.then([&](QWidget *) {
        clickLink();
        arguments = startedWith(browser);
        stillOpen = about->isVisible();
        QFile::remove(browser + QStringLiteral(".args"));
        clickLink(); // every click starts it again
        arguments += startedWith(browser);
        about->close();
    });
    window->mnuAbout->trigger();
    EXPECT_TRUE(modals.settle());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(arguments, (QStringList{Unit2::HomePageURL, Unit2::HomePageURL}));
    ASSERT_FALSE(debugLines.isEmpty());
    EXPECT_EQ(debugLines.first(), QStringLiteral("Path=") + browser + QStringLiteral(" Params=%s"));
}

// A press and a release of the mouse, sent through the window system as a
// real mouse's are: the release goes to the control that took the press,
// wherever it happens. Only a left button pressed and released on the link
// starts the browser; released off it, pressed off it or with the right
// button, nothing starts.
namespace {

struct LinkClick {
    const char *name;
    Qt::MouseButton button;
    bool pressedOnLink;
    bool releasedOnLink;
    bool starts;
};

void PrintTo(const LinkClick &row, std::ostream *out) { *out << row.name; }

const LinkClick LinkClicks[] = {
    {"PressedAndReleasedOnIt", Qt::LeftButton, true, true, true},
    {"ReleasedOffIt", Qt::LeftButton, true, false, false},
    {"PressedOffItReleasedOnIt", Qt::LeftButton, false, true, false},
    {"RightButton", Qt::RightButton, true, true, false},
};

class LinkClickTest : public AboutTest, public ::testing::WithParamInterface<LinkClick> {};

} // namespace

TEST_P(LinkClickTest, OnlyAPressAndReleaseOnTheLinkStartsTheBrowserOnce)
{
    const LinkClick &row = GetParam();
    const QString browser = installBrowser(QStringLiteral("xdg-open"));
    QStringList arguments;
    modals.then([&](QWidget *) {
        about->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(about));
        QWindow *screen = about->windowHandle();
        const QRect link(about->txtURL->mapTo(about, QPoint(0, 0)), about->txtURL->size());
        const QPoint on = link.center();
        // Below the link, on the window's background, as at its top left corner.
        const QPoint off(link.center().x(), link.bottom() + 6);
        EXPECT_EQ(about->childAt(off), about->childAt(QPoint(1, 1)));
        QTest::mousePress(screen, row.button, {}, row.pressedOnLink ? on : off);
        QTest::mouseMove(screen, row.releasedOnLink ? on : off);
        QTest::mouseRelease(screen, row.button, {}, row.releasedOnLink ? on : off);
        if (row.starts)
            startedWith(browser);
        QTest::qWait(400); // time for a start that should not come, or a second one
        arguments = recordOf(browser);
        about->close();
    });
    window->mnuAbout->trigger();
    EXPECT_TRUE(modals.settle());
    EXPECT_EQ(arguments, row.starts ? QStringList{Unit2::HomePageURL} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Clicks, LinkClickTest, ::testing::ValuesIn(LinkClicks),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AboutTest, AFailedStartIsReportedAndTheLinkWorksAgainAfterwards)
{
    qputenv("PATH", bin.path().toLocal8Bit()); // no opener anywhere
    QString browser;
    QStringList arguments;
    bool openAfterError = false;
    modals.then([&](QWidget *) {
        clickLink(); // reported, answered with OK below
        openAfterError = about->isVisible();
        browser = installBrowser(QStringLiteral("sensible-browser"));
        clickLink();
        arguments = startedWith(browser);
        about->close();
    });
    modals.then(pressOk());
    window->mnuAbout->trigger();
    EXPECT_TRUE(modals.settle());
    ASSERT_EQ(modals.seen.size(), 2);
    EXPECT_EQ(modals.seen[1], errorReport(QStringLiteral("Failed to execute \" ") + Unit2::HomePageURL
                                          + QStringLiteral("\": no program to start")));
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(arguments, QStringList{Unit2::HomePageURL});
}
