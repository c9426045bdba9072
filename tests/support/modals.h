#pragma once

#include "tests/support/printing.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QAbstractButton;

namespace testing_support {

// Answers modal windows as a person would: each queued answer takes the next
// modal window that opens, in order. What every answered window said is kept
// in seen, as "caption|text", and how it looked in looks, in the same order.
class Modals {
public:
    Modals();
    ~Modals();

    using Answer = std::function<void(QWidget *)>;
    Modals &then(Answer answer);

    // Waits, processing events, until every queued answer was used.
    bool settle(int timeoutMs = 5000);
    bool pending() const { return !answers_.empty(); }

    QStringList seen;
    QStringList looks; // see look()

private:
    void poll();

    QTimer timer_;
    std::unique_ptr<QObject> hideWatch_; // forgets the last window once it is hidden
    std::deque<Answer> answers_;
    QPointer<QWidget> last_; // the window answered last, while it is still shown
};

// Answers for the usual modal windows.
Modals::Answer pressButton(const QString &text); // a message box button: "OK", "Cancel"
Modals::Answer pressOk();
Modals::Answer pressCancel();
Modals::Answer chooseFile(const QString &path);  // a file dialog: type the path and confirm
Modals::Answer cancelDialog();
Modals::Answer closeWindow();
// A key typed into the window through the window system, as a keyboard's
// is, once the window is the active one.
Modals::Answer typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The caption and text of a modal window, as kept in seen: a message box's
// text as it shows it.
QString describe(QWidget *window);

// A message box's icon and its buttons, as kept in looks: "Information|OK",
// "Critical|OK,Cancel"; the buttons in the order of their standard button
// values. Empty for any other window.
QString look(QWidget *window);

} // namespace testing_support
