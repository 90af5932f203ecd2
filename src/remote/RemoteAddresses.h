#pragma once
// The machine's own addresses as the phone console offers them: the one a phone on the same
// network most likely reaches first, so the QR code of "every interface" carries it (a container
// bridge or a VPN listed by the system before the Wi-Fi would give the phone an address it
// cannot reach).

#include <QList>
#include <QString>

namespace remote {

struct NetworkAddress {
    QString ip; // IPv4, dotted
    QString interfaceName;
    bool physical = false; // Ethernet or Wi-Fi, not a virtual link
};

// Whether ip lies in a private IPv4 range (10/8, 172.16/12, 192.168/16).
bool isPrivate(const QString& ip);
// The addresses in the order a phone is most likely to reach them: a physical interface's on a
// private network, then a physical interface's, then a private one's, then the rest, each group
// in the system's order.
QList<NetworkAddress> orderedForPhones(QList<NetworkAddress> addresses);

} // namespace remote
