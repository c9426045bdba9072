#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include <memory>

namespace platform {

class FileDialog;

// Every message box of the program. Its text shows exactly as written, never
// as markup: file names and the system's messages come from outside, and a
// name holding "<" must neither turn into a heading nor become a link.
class PlainMessageBox : public QMessageBox {
public:
    PlainMessageBox(Icon icon, const QString &caption, const QString &text, StandardButtons buttons,
                    QWidget *parent = QApplication::activeWindow())
        : QMessageBox(icon, caption, text, buttons, parent)
    {
        setTextFormat(Qt::PlainText);
    }
};

// A modal warning box captioned "Warning" with one OK button.
void showWarning(const QString &text);

// The open-file dialog as a component of a window's form: never shown itself,
// it runs Qt's own file dialog on execute().
//
// The filter reads "Description|pattern;pattern": the description is shown
// as it stands and only names matching a pattern are listed. A read-only
// file, or a file in a folder that cannot be written, cannot be chosen: the
// dialog says so and stays open. A folder is entered, wherever it lies. Any
// other name is returned, also one that does not exist.
class OpenDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString filter READ filter WRITE setFilter)
public:
    explicit OpenDialog(QWidget *parent = nullptr);
    ~OpenDialog() override;

    QString title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    QString filter() const { return filter_; }
    void setFilter(const QString &filter) { filter_ = filter; }

    // The chosen path; emptied when the user cancels.
    QString fileName() const { return fileName_; }
    void setFileName(const QString &fileName) { fileName_ = fileName; }

    // Shows the dialog modally; true when the user confirmed a file.
    bool execute();

    // Why a path cannot be chosen, or empty when it can.
    static QString refusal(const QString &path);

private:
    QString title_;
    QString filter_;
    QString fileName_;
    QString folder_; // where a new dialog opens, after one was cancelled
    std::unique_ptr<FileDialog> dialog_;
};

} // namespace platform
