#include "dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {

void showWarning(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

namespace {

bool writeProtected(const QFileInfo &info)
{
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

// Qt's file dialog refusing read-only choices.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QString why = OpenDialog::refusal(chosen.first());
            if (!why.isEmpty()) {
                QMessageBox::warning(this, windowTitle(), why);
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

OpenDialog::OpenDialog(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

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
    FileDialog dialog(window(), title_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setSizeGripEnabled(true);
    const qsizetype bar = filter_.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        // The details in parentheses are hidden, so the description shows
        // exactly as written while the patterns do the matching.
        const QString patterns = filter_.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        dialog.setNameFilter(filter_.left(bar) + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        fileName_ = dialog.selectedFiles().first();
        return true;
    }
    fileName_.clear();
    return false;
}

} // namespace platform
