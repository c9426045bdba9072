#include "platform/application.h"

#include "platform/form.h"
#include "platform/registry.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

namespace platform {

Application &Application::instance()
{
    static Application application;
    return application;
}

void Application::initialize()
{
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
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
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
