// Writes a GTFS-JP feed of a large city's size into FOLDER: 3,000 stops in 60 fare zones, 150
// routes in two directions with three stop patterns each, zone fares for every route, and trips
// enough that stop_times.txt reaches about MB megabytes (default 200), its lines in the column
// order and with the optional columns operators publish.
//
//   gtfs_big_feed FOLDER [MB]
//   /usr/bin/time -v build/bin/faredata gtfs FOLDER routes > /dev/null
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Generates the whole feed from index arithmetic, so the same size gives the same files. The
// stop_times lines are written out in pieces as they grow, while the other tables are collected in
// memory and written last. Trips, headsigns and fare rules all take their stops from one function,
// which keeps them consistent with each other. Wrong usage or a failed file ends the program with
// status 2.
constexpr int kStops = 3000;
constexpr int kZones = 60;
constexpr int kRoutes = 150;
constexpr int kStopsPerTrip = 32;

// Replaces any existing file and returns true only if it opened and the write took every byte.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Turns minutes since midnight into HH:MM:00, so 305 gives 05:05:00. Hours are not wrapped at 24,
// but the latest time asked for here is 1299 + 62 = 1361 minutes, 22:41:00.
QByteArray time(int minutes)
{
    return QByteArray::number(minutes / 60).rightJustified(2, '0') + ':'
        + QByteArray::number(minutes % 60).rightJustified(2, '0') + ":00";
}

// The stop at position i of pattern v of route r in direction d.
int stopOf(int r, int d, int v, int i)
{
    const int first = (r * 17) % kStops;
    // Direction 1 walks the same stops backwards: position 0 becomes k = 31.
    const int k = d == 0 ? i : kStopsPerTrip - 1 - i;
    // Stops lie 3 apart, and patterns 1 and 2 move every fifth one to its neighbour. For route 0,
    // k = 1 is stop 3 in pattern 0 and stop 4 in pattern 1. As the shift is less than the spacing,
    // no trip visits a stop twice.
    return (first + k * 3 + (v > 0 && k % 5 == v ? 1 : 0)) % kStops;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: gtfs_big_feed FOLDER [MB]\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The shift turns megabytes into bytes: 200 becomes 209,715,200. Text that is no number counts
    // as 0, which leaves stop_times.txt with its header alone.
    const qint64 target = (argc > 2 ? QByteArray(argv[2]).toLongLong() : 200) << 20;
    if (!QDir().mkpath(folder)) return 2;
    const QDir dir(folder);

    QByteArray stops
        = "stop_id,stop_code,stop_name,stop_desc,stop_lat,stop_lon,zone_id,stop_url,location_type,"
          "parent_station,stop_timezone,wheelchair_boarding,platform_code\n";
    // Zones are blocks of 50 consecutive stops: 0 to 49 are Z0 and 2999 is Z59. The fare rules
    // below repeat this formula, so the two must change together.
    for (int s = 0; s < kStops; ++s) {
        stops += "S" + QByteArray::number(s) + ",,停留所" + QByteArray::number(s) + "番,,35."
            + QByteArray::number(s) + ",139." + QByteArray::number(s) + ",Z"
            + QByteArray::number(s * kZones / kStops) + ",,0,,,,\n";
    }
    QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_desc,route_type\n";
    for (int r = 0; r < kRoutes; ++r)
        routes += "R" + QByteArray::number(r) + ",A," + QByteArray::number(r) + ",系統"
            + QByteArray::number(r) + ",,3\n";
    QByteArray fares = "fare_id,price,currency_type,payment_method,transfers\n";
    QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    for (int d = 0; d < kZones; ++d)
        fares += "F" + QByteArray::number(d) + "," + QByteArray::number(180 + 20 * d) + ",JPY,0,0\n";
    for (int r = 0; r < kRoutes; ++r) {
        // Three zones from the first stop's own cover the whole route. Its stops reach at most 94
        // past the first, so even a start at the end of a zone, 49 + 94 = 143, stays within the
        // third.
        const int z0 = stopOf(r, 0, 0, 0) * kZones / kStops;
        for (int a = z0; a < z0 + 3 && a < kZones; ++a)
            for (int b = z0; b < z0 + 3 && b < kZones; ++b)
                rules += "F" + QByteArray::number(std::abs(a - b)) + ",R" + QByteArray::number(r) + ",Z"
                    + QByteArray::number(a) + ",Z" + QByteArray::number(b) + ",\n";
    }

    QFile times(dir.filePath(QStringLiteral("stop_times.txt")));
    if (!times.open(QIODevice::WriteOnly)) return 2;
    times.write("trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign,pickup_type,"
                "drop_off_type,shape_dist_traveled,timepoint\n");
    QByteArray trips = "route_id,service_id,trip_id,trip_headsign,direction_id,block_id,shape_id\n";
    QByteArray chunk;
    // The unwritten chunk counts too, so the file passes the target by less than one trip.
    for (int t = 0; times.size() + chunk.size() < target; ++t) {
        // The route changes fastest, then the direction, then the pattern: trip 150 is route 0 in
        // direction 1, and trip 300 is route 0 in direction 0 with pattern 1.
        const int r = t % kRoutes, d = (t / kRoutes) % 2, v = (t / (2 * kRoutes)) % 3;
        const QByteArray id = "T" + QByteArray::number(t);
        trips += "R" + QByteArray::number(r) + ",平日," + id + ",停留所"
            + QByteArray::number(stopOf(r, d, v, kStopsPerTrip - 1)) + "番," + QByteArray::number(d) + ",,\n";
        // All 900 combinations leave at the same minute before the start moves on by one, from
        // 05:00 to 21:39 and round again.
        const int start = 300 + (t / (6 * kRoutes)) % 1000;
        for (int i = 0; i < kStopsPerTrip; ++i) {
            const QByteArray at = time(start + 2 * i);
            chunk += id + ',' + at + ',' + at + ",S" + QByteArray::number(stopOf(r, d, v, i)) + ','
                + QByteArray::number(i + 1) + ",,0,0,,1\n";
        }
        // Writing out at about 1 MB keeps the largest table from being held in memory.
        if (chunk.size() > (1 << 20)) {
            times.write(chunk);
            chunk.clear();
        }
    }
    // The last lines, which never reached the limit, still have to be written.
    times.write(chunk);
    times.close();
    const bool ok = writeAll(dir.filePath(QStringLiteral("stops.txt")), stops)
        && writeAll(dir.filePath(QStringLiteral("routes.txt")), routes)
        && writeAll(dir.filePath(QStringLiteral("trips.txt")), trips)
        && writeAll(dir.filePath(QStringLiteral("fare_attributes.txt")), fares)
        && writeAll(dir.filePath(QStringLiteral("fare_rules.txt")), rules);
    return ok ? 0 : 2;
}
