/*
 * Shows the maker's notice and a link to the home page. A click on the link gets the default
 * browser's path and parameter template, puts the address into the template and starts the
 * program. initialization() registers the form's data under the class name.
 */
#include "about/Unit2.h"

#include "resources/identity.h"
#include "platform/browser.h"
#include "platform/debuglog.h"
#include "platform/registry.h"

#include <QFile>

namespace Unit2 {

TfrmAbout *frmAbout = nullptr;

const QString HomePageURL = QStringLiteral("https://www.bellwicktools.example/");

TfrmAbout::TfrmAbout()
    : platform::Form(staticMetaObject)
{
    // Binding comes first because Label2 and txtURL, used below, hold no value until then.
    QUORVEX_BIND(btnOK);
    QUORVEX_BIND(Image1);
    QUORVEX_BIND(Label1);
    QUORVEX_BIND(Label2);
    QUORVEX_BIND(Label3);
    QUORVEX_BIND(Shape1);
    QUORVEX_BIND(txtURL);
    Label2->setText(QString::fromUtf8(MakersNotice));
    // The link has a font of its own: the window's, underlined.
    QFont link = font();
    link.setUnderline(true);
    txtURL->setFont(link);
}

void TfrmAbout::FormCreate()
{
}

void TfrmAbout::btnOKClick()
{
    close();
}

QString insertAddress(QString parameterTemplate, const QString &address)
{
    // In --open "%s" the marker is at 8: both its characters go, and the address lands between the
    // quotes. The template is a copy, so the caller's string stays unchanged.
    const qsizetype at = parameterTemplate.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        parameterTemplate.remove(at, 2);
    parameterTemplate.insert(at >= 0 ? at : 0, address);
    return parameterTemplate;
}

void TfrmAbout::txtURLClick()
{
    QString browserPath;
    QString parameterTemplate;
    platform::findDefaultBrowser(browserPath, parameterTemplate);
    platform::debugLn({QStringLiteral("Path="), browserPath, QStringLiteral(" Params="), parameterTemplate});
    platform::startProgram(browserPath, insertAddress(parameterTemplate, HomePageURL));
}

void initialization()
{
    QFile form(QStringLiteral(":/forms/about/Unit2.ui"));
    form.open(QIODevice::ReadOnly);
    platform::ResourceRegistry::instance().add(QStringLiteral("TfrmAbout"), QStringLiteral("FORMDATA"), {form.readAll()});
}

} // namespace Unit2
