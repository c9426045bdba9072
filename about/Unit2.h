#pragma once

#include "platform/controls.h"
#include "platform/form.h"

#include <QFrame>
#include <QLabel>

namespace Unit2 {

// The About dialog: the program's name and version, the maker's notice,
// credits, and a link to the maker's home page.
class TfrmAbout : public platform::Form {
    Q_OBJECT
public:
    TfrmAbout();

    platform::Button *btnOK;
    platform::Picture *Image1;
    QLabel *Label1, *Label2, *Label3;
    QFrame *Shape1;
    platform::StaticText *txtURL;

public slots:
    void FormCreate();
    void btnOKClick();
    void txtURLClick();
};

extern TfrmAbout *frmAbout;

// The maker's home page (a reserved example domain).
extern const QString HomePageURL;

// The parameter text for the browser: the address in place of the first
// "%s" of the template, or in front of the template when it has none.
QString insertAddress(QString parameterTemplate, const QString &address);

void initialization();

} // namespace Unit2
