#include "platform/dialogs.h"

#include <QApplication>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace platform {

void showWarning(const QString &text)
{
    PlainMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
    box.exec();
}

namespace {

bool writeProtected(const QFileInfo &info)
{
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

} // namespace

// Qt's file dialog refusing read-only choices, whose name field completes
// names only while the dialog is shown.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The list of matching names is a window of its own. Return pressed in it
    // closes the dialog but not the list, and the file system model can bring
    // the list up again when a folder has been read; as the dialog is kept,
    // such a list would stay over the main window and take its next click.
    // Taking the completer from the name field hides the list and keeps it
    // from coming back until the dialog is shown again.
    void setVisible(bool visible) override
    {
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            if (!completer_)
                completer_ = name->completer();
            name->setCompleter(visible ? completer_.data() : nullptr);
        }
        QFileDialog::setVisible(visible);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const QString path = chosen.isEmpty() ? QString() : chosen.first();
        // A folder is entered, wherever it lies, and the name field emptied
        // for the name of a file in it; only a file is checked.
        if (QFileInfo(path).isDir()) {
            QFileDialog::accept();
            if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->clear();
            return;
        }
        if (const QString why = path.isEmpty() ? QString() : OpenDialog::refusal(path); !why.isEmpty()) {
            PlainMessageBox(QMessageBox::Warning, windowTitle(), why, QMessageBox::Ok, this).exec();
            return;
        }
        QFileDialog::accept();
    }

private:
    QPointer<QCompleter> completer_; // owned by the dialog
};

OpenDialog::OpenDialog(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

OpenDialog::~OpenDialog() = default;

QString OpenDialog::refusal(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists() && file.isFile() && writeProtected(file))
        return QStringLiteral("%1\nThis file is read-only. Choose another file.").arg(file.fileName());
    const QFileInfo folder(file.absolutePath());
    if (folder.exists() && writeProtected(folder))
        return QStringLiteral("%1\nThis folder is write-protected. Choose a file in another folder.")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return {};
}

bool OpenDialog::execute()
{
    // The dialog is built at the first showing and kept while the user
    // confirms files: building Qt's file dialog costs more than the rest of an
    // open, and the kept dialog shows the folder and the name of the last
    // file. A cancelled dialog is discarded, so that nothing of the name typed
    // into it comes back; the next showing builds a new one in the folder the
    // user went to.
    if (!dialog_) {
        dialog_ = std::make_unique<FileDialog>(window(), title_);
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::HideNameFilterDetails);
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setViewMode(QFileDialog::Detail);
        dialog_->setSizeGripEnabled(true);
        const qsizetype bar = filter_.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            // The details in parentheses are hidden, so the description shows
            // exactly as written while the patterns do the matching.
            const QString patterns =
                filter_.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
            dialog_->setNameFilter(filter_.left(bar) + QStringLiteral(" (") + patterns + QLatin1Char(')'));
        }
    }
    dialog_->setWindowTitle(title_);
    if (!folder_.isEmpty())
        dialog_->setDirectory(std::exchange(folder_, QString()));
    if (!fileName_.isEmpty())
        dialog_->selectFile(fileName_);
    if (dialog_->exec() == QDialog::Accepted && !dialog_->selectedFiles().isEmpty()) {
        fileName_ = dialog_->selectedFiles().first();
        return true;
    }
    // Cancelled: the name is forgotten, the folder the user went to is not.
    fileName_.clear();
    const QString folder = dialog_->directory().absolutePath();
    dialog_.reset();
    folder_ = folder;
    return false;
}

} // namespace platform
