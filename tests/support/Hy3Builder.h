#pragma once
// Builds *.hy3 bytes field by field for the tests, independent of the program's writer.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

struct Hy3Record {
    QByteArray name; // CP932 bytes as they go into the file
    qint16 ticketNumber = 0;
    std::vector<qint16> fares; // fare 1 first; the rest of the 150 are 0
};

inline void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

// count: the N written at the start (the number of records unless given).
inline QByteArray hy3Bytes(const std::vector<Hy3Record>& records, int count = -100000)
{
    QByteArray out;
    put16(out, quint16(qint16(count == -100000 ? int(records.size()) : count)));
    for (const Hy3Record& r : records) {
        put16(out, quint16(r.name.size()));
        out.append(r.name);
        put16(out, quint16(r.ticketNumber));
        for (int k = 0; k < 150; ++k)
            put16(out, quint16(k < int(r.fares.size()) ? r.fares[std::size_t(k)] : qint16(0)));
    }
    return out;
}

// n plain records named "S1".."Sn", ticket number i, fare k = i * 10 + k.
inline std::vector<Hy3Record> plainRecords(int n)
{
    std::vector<Hy3Record> rs;
    for (int i = 1; i <= n; ++i) {
        Hy3Record r;
        r.name = "S" + QByteArray::number(i);
        r.ticketNumber = qint16(i);
        for (int k = 1; k <= 12; ++k)
            r.fares.push_back(qint16(i * 10 + k));
        rs.push_back(r);
    }
    return rs;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Open file descriptors of this process (to see that every path closes its file).
inline int openFdCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}
