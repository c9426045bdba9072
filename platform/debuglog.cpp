/*
 * Joins the texts without a separator and logs them unquoted.
 */
#include "platform/debuglog.h"

#include <QDebug>

namespace platform {

void debugLn(const QStringList &texts)
{
    qDebug().noquote() << texts.join(QString());
}

} // namespace platform
