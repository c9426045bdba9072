#include "tests/support/modals.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QMessageBox>
#include <QMetaEnum>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

namespace {

class HideFilter : public QObject {
public:
    explicit HideFilter(QPointer<QWidget> &last) : last_(last) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == last_.data()) {
            watched->removeEventFilter(this);
            last_ = nullptr;
        }
        return false;
    }

private:
    QPointer<QWidget> &last_;
};

// A message box's text as the box shows it. The label's accessible name is
// the text as a reader meets it: a text drawn as markup loses its tags there,
// as it does on the screen.
QString shownText(QMessageBox *box)
{
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QAccessibleInterface *readable = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    if (!readable) {
        ADD_FAILURE() << "the message box has no readable text";
        return {};
    }
    return readable->text(QAccessible::Name);
}

} // namespace

Modals::Modals()
    : hideWatch_(std::make_unique<HideFilter>(last_))
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

Modals::~Modals() = default;

Modals &Modals::then(Answer answer)
{
    answers_.push_back(std::move(answer));
    return *this;
}

void Modals::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == last_ || answers_.empty() || !modal->isVisible())
        return;
    last_ = modal;
    // A window shown again, like a dialog that lives on between showings,
    // is answered again once it has been hidden.
    modal->installEventFilter(hideWatch_.get());
    seen << describe(modal);
    looks << look(modal);
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    ++handed_;
    // Answered from a timer of its own, so that a modal window the answer
    // opens is answered in turn while this one waits. The timer goes with
    // this object, not with the window, which may outlive the test.
    QTimer::singleShot(0, &answering_, [this, answer = std::move(answer), window = QPointer<QWidget>(modal),
                                        round = round_] {
        if (round != round_)
            return;
        --handed_;
        if (!window)
            return;
        ++running_;
        const auto returned = qScopeGuard([this] { --running_; });
        answer(window);
    });
}

bool Modals::settle(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    QCoreApplication::processEvents();
    if (done())
        return true;
    forget();
    return false;
}

void Modals::forget()
{
    answers_.clear();
    handed_ = 0;
    ++round_;
}

QString describe(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window))
        return box->windowTitle() + QLatin1Char('|') + shownText(box);
    return window->windowTitle() + QLatin1Char('|');
}

QString look(QWidget *window)
{
    auto *box = qobject_cast<QMessageBox *>(window);
    if (!box)
        return {};
    QList<QAbstractButton *> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton *a, QAbstractButton *b) {
        return box->standardButton(a) < box->standardButton(b);
    });
    QStringList names;
    for (QAbstractButton *button : buttons)
        names << button->text().remove(QLatin1Char('&'));
    return QString::fromLatin1(QMetaEnum::fromType<QMessageBox::Icon>().valueToKey(box->icon())) + QLatin1Char('|')
           + names.join(QLatin1Char(','));
}

Modals::Answer pressButton(const QString &text)
{
    return [text](QWidget *window) {
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == text) {
                button->click();
                return;
            }
        }
        window->close();
    };
}

Modals::Answer pressOk() { return pressButton(QStringLiteral("OK")); }
Modals::Answer pressCancel() { return pressButton(QStringLiteral("Cancel")); }

Modals::Answer chooseFile(const QString &path)
{
    return [path](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        if (!dialog) {
            window->close();
            return;
        }
        // Typed into the file name field, as a person would.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name) {
            for (auto *view : dialog->findChildren<QAbstractItemView *>())
                view->clearSelection();
            name->setText(path);
        } else {
            dialog->selectFile(path);
        }
        static_cast<QDialog *>(dialog)->accept(); // runs the dialog's own checks
    };
}

Modals::Answer cancelDialog()
{
    return [](QWidget *window) {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    };
}

Modals::Answer closeWindow()
{
    return [](QWidget *window) { window->close(); };
}

Modals::Answer typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return [key, modifiers](QWidget *window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            ADD_FAILURE() << "the window to type into did not become active";
        QTest::keyClick(window->windowHandle(), key, modifiers);
    };
}

} // namespace testing_support
