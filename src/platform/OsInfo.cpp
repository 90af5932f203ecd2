/*
 * Gives the running system's display name just as Qt words it.
 */
#include "platform/OsInfo.h"

#include <QSysInfo>

QString osName()
{
    return QSysInfo::prettyProductName();
}
