#pragma once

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
// in seen, as "caption|text".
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

// The caption and text of a modal window, as kept in seen.
QString describe(QWidget *window);

} // namespace testing_support
