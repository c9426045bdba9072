#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/registry.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSettings>

namespace platform {

namespace {

// A folder of the program's resources that does not exist: a settings file
// there is never found, and as resources cannot be written, none is made.
const QString NoSettings = QStringLiteral(":/no-settings");

// The program keeps no settings, but Qt's file dialog reads the user's shared
// Qt settings (QtProject.conf, with the dialog's last folder, side bar and
// history) when it is built and writes them back when it is destroyed.
// Pointing this process's settings paths, of the user and of the system, at
// a place where nothing is found and nothing can be written leaves every
// QSettings empty: nothing is read, no file or folder is created, and the
// settings of the user's other Qt programs stay as they are.
void keepNoSettings()
{
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, NoSettings);
}

} // namespace

Application &Application::instance()
{
    static Application application;
    return application;
}

void Application::initialize()
{
    keepNoSettings();
    QApplication::setQuitOnLastWindowClosed(false);
    if (const Resource *icon = ResourceRegistry::instance().find(QStringLiteral("MAINICON"))) {
        QPixmap picture;
        if (picture.loadFromData(icon->value, "ICO"))
            QApplication::setWindowIcon(QIcon(picture));
    }
}

void Application::adopt(Form *form)
{
    forms_.push_back(form);
    form->created();
}

int Application::run()
{
    if (Form *main = mainForm())
        main->show();
    return QApplication::exec();
}

int Application::messageBox(const QString &text, const QString &caption, int flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case 16: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case 48: icon = QMessageBox::Warning; break;
    case 64: icon = QMessageBox::Information; break;
    }
    const auto buttons = (flags & 0x0F) == 1 ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    PlainMessageBox box(icon, caption, text, buttons);
    return box.exec() == QMessageBox::Cancel ? 2 : 1;
}

void Application::destroyForms()
{
    while (!forms_.empty()) {
        delete forms_.back();
        forms_.pop_back();
    }
}

} // namespace platform
