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
//
// An answer may capture a test's locals by reference: none runs after
// settle() gave up on it, after forget(), or once this object is gone.
class Modals {
public:
    Modals();
    ~Modals();

    using Answer = std::function<void(QWidget *)>;
    Modals &then(Answer answer);

    // Waits, processing events, until every queued answer was used and has
    // returned. When the time runs out first, the answers not yet run are
    // forgotten, and it returns false.
    bool settle(int timeoutMs = 5000);
    // Whether an answer still waits for its window.
    bool pending() const { return !answers_.empty(); }
    // Drops the answers not yet run, queued or already handed their window.
    void forget();

    QStringList seen;
    QStringList looks; // see look()

private:
    void poll();
    bool done() const { return answers_.empty() && handed_ == 0 && running_ == 0; }

    QTimer timer_;
    std::unique_ptr<QObject> hideWatch_; // forgets the last window once it is hidden
    QObject answering_;                  // the answers handed their window run while this lives
    std::deque<Answer> answers_;
    int handed_ = 0;     // handed their window, not yet started
    int running_ = 0;    // started, not yet returned
    unsigned round_ = 0; // forget() starts a new round; an answer handed out before it never runs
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
