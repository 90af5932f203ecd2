/*
 * Stores three display and ride settings as text lines. write() formats them and replaces the file
 * in one step; read() loads a limited number of bytes and hands them to parse(), which starts from
 * the defaults and overwrites those it finds valid values for.
 */
#include "ExhibitSettings.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <cmath>

namespace exhibit {

namespace {

// Reading stops here, so an oversized file costs little; whatever follows is ignored.
constexpr qint64 kMaxFileBytes = 4096;

} // namespace

QString settingsPathBeside(const QString& settingsPath)
{
    const QFileInfo info(settingsPath);
    // "a.b.in4" gives "a.b.view", and a name without a suffix, "board", gives "board.view".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".view"));
}

QByteArray format(const ExhibitSettings& settings)
{
    QByteArray out;
    // Six significant digits, so 1.23456789 is read back as 1.23457.
    out += "scale=" + QByteArray::number(settings.scale, 'g', 6) + '\n';
    out += "fullScreen=" + QByteArray(settings.fullScreen ? "1" : "0") + '\n';
    out += "dwellMs=" + QByteArray::number(settings.dwellMs) + '\n';
    return out;
}

ExhibitSettings parse(const QByteArray& bytes)
{
    ExhibitSettings settings;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0) continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        bool ok = false;
        if (key == "scale") {
            const double v = value.toDouble(&ok);
            if (ok && std::isfinite(v) && v >= ExhibitSettings::kMinScale && v <= ExhibitSettings::kMaxScale)
                settings.scale = v;
        } else if (key == "fullScreen") {
            if (value == "0" || value == "1") settings.fullScreen = value == "1";
        } else if (key == "dwellMs") {
            const int v = value.toInt(&ok);
            if (ok && v >= ExhibitSettings::kMinDwellMs && v <= ExhibitSettings::kMaxDwellMs)
                settings.dwellMs = v;
        }
    }
    return settings;
}

ExhibitSettings read(const QString& path)
{
    QFile file(path);
    if (regularfile::openForReading(file).outcome != regularfile::Opened::Yes) return {};
    return parse(file.read(kMaxFileBytes));
}

bool write(const QString& path, const ExhibitSettings& settings)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = format(settings);
    if (file.write(bytes) != bytes.size()) {
        // Discards the temporary file, so the old settings stay in place.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace exhibit
