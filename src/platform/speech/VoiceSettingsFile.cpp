/*
 * Keeps the speech choices as JSON: the chosen engine's name at the root and an array with one
 * object per engine. read() starts from default settings and replaces only what it finds usable,
 * so a bad value costs that value and not the whole file. write() produces the same keys that
 * read() looks up, so a key changed in one must change in the other.
 */
#include "VoiceSettingsFile.h"

#include "CheckedWrite.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// The file is a few hundred bytes; anything far larger is not ours.
constexpr qint64 kMaxFileBytes = qint64(64) * 1024;

// A missing key or a value that is not a number gives fallback, while a number out of range is
// clamped: a rate of 3.5 becomes 1.0.
double number(const QJsonObject& object, QLatin1String key, double fallback, double low, double high)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble())) return fallback;
    return std::clamp(value.toDouble(), low, high);
}

} // namespace

namespace voicesettings {

QString pathBeside(const QString& settingsPath)
{
    const QFileInfo info(settingsPath);
    // Only the last suffix is dropped: a.b.in4 gives a.b.voice.json.
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".voice.json"));
}

VoiceSettings read(const QString& path)
{
    VoiceSettings settings;
    QFile file(path);
    if (regularfile::openForReading(file).outcome != regularfile::Opened::Yes) return settings;
    // Refused whole, since a file cut at the limit would not parse as JSON.
    if (file.size() > kMaxFileBytes) return settings;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxFileBytes));
    if (!document.isObject()) return settings;
    const QJsonObject root = document.object();
    // Not checked against the array, so it may name an engine that has no entry in byEngine.
    settings.engine = root.value(QLatin1String("engine")).toString();
    const QJsonArray engines = root.value(QLatin1String("engines")).toArray();
    for (const auto& entry : engines) {
        const QJsonObject object = entry.toObject();
        SpeechSettings s;
        s.engine = object.value(QLatin1String("name")).toString();
        // An entry that is not an object ends here too, as toObject() makes it empty. Of two
        // entries with the same name the later one wins.
        if (s.engine.isEmpty()) continue;
        s.voice = object.value(QLatin1String("voice")).toString();
        // The fallback is the default that s was created with.
        s.rate = number(object, QLatin1String("rate"), s.rate, -1.0, 1.0);
        s.pitch = number(object, QLatin1String("pitch"), s.pitch, -1.0, 1.0);
        s.volume = number(object, QLatin1String("volume"), s.volume, 0.0, 1.0);
        settings.byEngine[s.engine] = s;
    }
    return settings;
}

bool write(const QString& path, const VoiceSettings& settings)
{
    QJsonArray engines;
    for (const auto& [name, s] : settings.byEngine) {
        engines.append(QJsonObject {
            {QStringLiteral("name"), name},
            {QStringLiteral("voice"), s.voice},
            {QStringLiteral("rate"), s.rate},
            {QStringLiteral("pitch"), s.pitch},
            {QStringLiteral("volume"), s.volume},
        });
    }
    const QJsonObject root {
        {QStringLiteral("engine"), settings.engine}, {QStringLiteral("engines"), engines}};
    return checkedwrite::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented)).isEmpty();
}

} // namespace voicesettings
