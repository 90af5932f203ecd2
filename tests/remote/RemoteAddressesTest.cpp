// The address the phone console shows first: the one a phone on the same network most likely
// reaches, not a container bridge or a VPN the system happens to list before the Wi-Fi.
#include "remote/RemoteAddresses.h"

#include <QStringList>

#include <gtest/gtest.h>

using remote::NetworkAddress;

namespace {

QStringList ips(const QList<NetworkAddress>& list)
{
    QStringList out;
    for (const NetworkAddress& a : list)
        out << a.ip;
    return out;
}

TEST(RemoteAddresses, PrivateRangesAreKnownByTheirEdges)
{
    struct Case {
        const char* ip;
        bool lan;
    } cases[] = {
        {"10.0.0.1", true},
        {"10.255.255.254", true},
        {"172.16.0.1", true},
        {"172.31.255.1", true},
        {"172.15.0.1", false},
        {"172.32.0.1", false},
        {"192.168.1.5", true},
        {"192.169.1.5", false},
        {"203.0.113.7", false},
        {"100.64.0.1", false},
        {"not an address", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remote::isPrivate(QString::fromLatin1(c.ip)), c.lan) << c.ip;
}

TEST(RemoteAddresses, APhysicalLanAddressComesFirstAndTheSystemsOrderIsKeptWithinEachKind)
{
    const QList<NetworkAddress> listed = {
        {QStringLiteral("172.17.0.1"), QStringLiteral("docker0"), false},
        {QStringLiteral("100.70.1.2"), QStringLiteral("tailscale0"), false},
        {QStringLiteral("203.0.113.7"), QStringLiteral("eth1"), true},
        {QStringLiteral("192.168.1.5"), QStringLiteral("wlan0"), true},
        {QStringLiteral("10.0.0.9"), QStringLiteral("eth0"), true},
    };
    EXPECT_EQ(ips(remote::orderedForPhones(listed)),
        (QStringList {QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.9"),
            QStringLiteral("203.0.113.7"), QStringLiteral("172.17.0.1"), QStringLiteral("100.70.1.2")}));
    EXPECT_TRUE(remote::orderedForPhones({}).isEmpty());
}

} // namespace
