#pragma once
// A small GTFS-JP feed for the tests of the import and of the program: route L (市内循環) is a
// loop that passes zone Z1 twice and has two prices for it; route K (空港線) runs through three
// zones and its feed has no fare from Z1 to Z3 (a dark window). Written as a folder or as a .zip, and with a
// stop_times.txt grown to a size that takes a while to read.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <map>
#include <zip.h>

namespace importfixture {

using Files = std::map<QString, QByteArray>;

inline Files feed()
{
    return {
        {QStringLiteral("agency.txt"),
            "agency_id,agency_name,agency_url,agency_timezone\nA,みずたまバス,http://example.jp,Asia/"
            "Tokyo\n"},
        {QStringLiteral("stops.txt"),
            "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
            "S1,駅前,35,139,Z1\nS2,本町,35,139,Z1\nS3,市役所,35,139,Z2\nS4,空港,35,139,Z3\n"},
        {QStringLiteral("routes.txt"),
            "route_id,agency_id,route_short_name,route_long_name,route_type\n"
            "L,A,,市内循環,3\nK,A,7,空港線,3\n"},
        {QStringLiteral("trips.txt"),
            "route_id,service_id,trip_id,trip_headsign,direction_id\n"
            "L,W,T1,市内循環,0\nK,W,T2,空港,0\nK,W,T3,空港,0\n"},
        {QStringLiteral("stop_times.txt"),
            "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
            "T1,08:00:00,08:00:00,S1,1\nT1,08:05:00,08:05:00,S2,2\nT1,08:10:00,08:10:00,S3,3\n"
            "T1,08:20:00,08:20:00,S1,4\n"
            "T2,09:00:00,09:00:00,S1,1\nT2,09:10:00,09:10:00,S3,2\nT2,09:20:00,09:20:00,S4,3\n"
            "T3,10:00:00,10:00:00,S1,1\nT3,10:10:00,10:10:00,S3,2\nT3,10:20:00,10:20:00,S4,3\n"},
        {QStringLiteral("fare_attributes.txt"),
            "fare_id,price,currency_type,payment_method,transfers\n"
            "L11,210,JPY,0,0\nL11B,360,JPY,0,0\nL12,250,JPY,0,0\nL22,180,JPY,0,0\n"
            "K11,200,JPY,0,0\nK12,300,JPY,0,0\nK22,200,JPY,0,0\nK23,400,JPY,0,0\nK33,200,JPY,0,0\n"},
        {QStringLiteral("fare_rules.txt"),
            "fare_id,route_id,origin_id,destination_id\n"
            "L11,L,Z1,Z1\nL11B,L,Z1,Z1\nL12,L,Z1,Z2\nL22,L,Z2,Z2\nL12,L,Z2,Z1\n"
            "K11,K,Z1,Z1\nK12,K,Z1,Z2\nK22,K,Z2,Z2\nK23,K,Z2,Z3\nK33,K,Z3,Z3\n"},
    };
}

// The feed with stop_times.txt grown by trips of route K to about megabytes MB.
inline Files bigFeed(int megabytes)
{
    Files files = feed();
    QByteArray trips = files[QStringLiteral("trips.txt")];
    QByteArray times = files[QStringLiteral("stop_times.txt")];
    for (int t = 0; times.size() < qsizetype(megabytes) << 20; ++t) {
        const QByteArray id = "B" + QByteArray::number(t);
        trips += "K,W," + id + ",空港,0\n";
        times += id + ",09:00:00,09:00:00,S1,1\n" + id + ",09:10:00,09:10:00,S3,2\n" + id
            + ",09:20:00,09:20:00,S4,3\n";
    }
    files[QStringLiteral("trips.txt")] = trips;
    files[QStringLiteral("stop_times.txt")] = times;
    return files;
}

inline bool writeFolder(const QString& dir, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(dir).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
    }
    return true;
}

// The files as a .zip with each name after prefix ("" or "feed/").
inline bool writeZip(const QString& path, const Files& files, const QString& prefix = {})
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    for (const auto& [name, bytes] : files) {
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!src || zip_file_add(z, (prefix + name).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

} // namespace importfixture
