// A file's name is the user's, not the program's: a message box that names a
// file shows the name exactly as written. A name that looks like markup is
// neither drawn as a heading nor made into a link that a click would open.
#include "tests/window/editor_fixture.h"

#include "tests/support/messages.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

#include <sys/stat.h>

using namespace testing_support;

namespace {

// Every address that the desktop is asked to open while this lives, in place
// of the web browser it would start.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    OpenedAddresses()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedAddresses() override
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QStringList opened;

public slots:
    void open(const QUrl &address) { opened << address.toString(); }

private:
    static constexpr const char *Schemes[] = {"https", "http", "file"};
};

// Clicks through the window system all over the box's text, as a user who
// tries every part of it: a link anywhere in it would be opened.
void clickAllOverTheText(QMessageBox *box)
{
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        ADD_FAILURE() << "the box has no text label";
        return;
    }
    box->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    const int line = label->fontMetrics().height();
    for (int y = line / 2; y < label->height(); y += line / 2)
        for (int x = 4; x < label->width(); x += 16)
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, label->mapTo(box, QPoint(x, y)));
}

struct MarkupName {
    const char *name;
    const char *fileName;
    bool exists; // a read-only ROM, refused by the open dialog; else missing, reported when opened
};

void PrintTo(const MarkupName &row, std::ostream *out) { *out << row.name; }

const MarkupName MarkupNames[] = {
    {"ReadOnlyFileRefused", "<a href=https:example.com>ro.gb", true},
    {"MissingFileReported", "<h1><a href=https:example.com>gone.gb", false},
};

class MarkupNameTest : public EditorTest, public ::testing::WithParamInterface<MarkupName> {};

TEST_P(MarkupNameTest, IsShownAsWrittenAndAClickOnItOpensNothing)
{
    const MarkupName &row = GetParam();
    const QString name = QString::fromUtf8(row.fileName);
    const QString path = folder.filePath(name);
    if (row.exists) {
        writeFile(name, makeRom('R'));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    OpenedAddresses addresses;

    modals.then(chooseFile(path));
    modals.then([](QWidget *shown) {
        if (auto *box = qobject_cast<QMessageBox *>(shown))
            clickAllOverTheText(box);
        else
            ADD_FAILURE() << "not a message box: " << describe(shown).toStdString();
        pressOk()(shown);
    });
    if (row.exists)
        modals.then(cancelDialog()); // the dialog stays open after its refusal
    window->mnuOpen->trigger();
    ASSERT_TRUE(modals.settle());

    ASSERT_GE(modals.seen.size(), 2);
    const QString expected =
        row.exists ? QStringLiteral("Open Pokémon Red, Blue or Yellow ROM|") + name
                         + QStringLiteral("\nThis file is read-only. Choose another file.")
                   : errorReport(QStringLiteral("Unable to open file \"") + path
                                 + QStringLiteral("\": No such file or directory"));
    EXPECT_EQ(modals.seen[1], expected);
    EXPECT_EQ(addresses.opened, QStringList());
    EXPECT_TRUE(Unit1::GameName.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, MarkupNameTest, ::testing::ValuesIn(MarkupNames),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

#include "plain_text_test.moc"
