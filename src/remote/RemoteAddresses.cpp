/*
 * Tells private IPv4 addresses from others and sorts a machine's addresses by that and by their
 * physical flag.
 */
#include "remote/RemoteAddresses.h"

#include <QStringList>
#include <algorithm>

namespace remote {

bool isPrivate(const QString& ip)
{
    const QStringList parts = ip.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    bool ok1 = false;
    bool ok2 = false;
    const int a = parts[0].toInt(&ok1);
    const int b = parts[1].toInt(&ok2);
    if (!ok1 || !ok2) return false;
    return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

QList<NetworkAddress> orderedForPhones(QList<NetworkAddress> addresses)
{
    const auto rank = [](const NetworkAddress& a) {
        const bool lan = isPrivate(a.ip);
        if (a.physical && lan) return 0;
        if (a.physical) return 1;
        return lan ? 2 : 3;
    };
    std::stable_sort(addresses.begin(), addresses.end(),
        [&rank](const NetworkAddress& x, const NetworkAddress& y) { return rank(x) < rank(y); });
    return addresses;
}

} // namespace remote
