#include "editor/startup.h"

#include "editor/Unit1.h"
#include "about/Unit2.h"
#include "platform/application.h"
#include "platform/memorystream.h"
#include "platform/registry.h"
#include "resources/identity.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>

namespace startup {

void startUp()
{
    // A file size limit hit while saving is reported like any failed write.
    platform::ignoreFileSizeSignal();
    QCoreApplication::setOrganizationName(QString::fromUtf8(MakerName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    // Carlito has Calibri's metrics; it stands in where Calibri is missing.
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));

    Unit2::initialization();
    Unit1::initialization();

    QFile icon(QStringLiteral(":/pictures/quorvex.ico"));
    icon.open(QIODevice::ReadOnly);
    platform::ResourceRegistry::instance().add(QStringLiteral("MAINICON"), QStringLiteral("ICO"), {icon.readAll()});

    auto &application = platform::Application::instance();
    application.setTitle(QStringLiteral("Quorvex!"));
    application.initialize();
    application.createForm(Unit1::frmMain);
    application.createForm(Unit2::frmAbout);
}

void shutDown()
{
    Unit1::finalization();
    platform::Application::instance().destroyForms();
}

} // namespace startup
