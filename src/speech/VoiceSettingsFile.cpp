/*
 * Turns a small JSON text into voice settings and back. read() opens the file and hands its bytes
 * to parse(), which builds the settings one engine entry at a time; voiceOf() and number() check
 * the single values, and write() stores them under the keys parse() looks up. Loading has no
 * failure result: what cannot be used falls back to a default, and a sentence about it goes to the
 * caller's list of notes. An absent key is normal and gives no note, except an entry's name,
 * without which the entry is skipped.
 */
#include "speech/VoiceSettingsFile.h"

#include "platform/CheckedWrite.h"

#include "platform/RegularFile.h"
#include "speech/EspeakEngine.h"
#include "speech/EspeakVoiceName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Collects what was not taken as written, each note naming the file.
class Notes {
public:
    Notes(const QString& path, QStringList* out)
        : m_path(QDir::toNativeSeparators(path))
        , m_out(out)
    {
    }
    void add(const QString& text)
    {
        // Both texts go in with one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        if (m_out) *m_out << QStringLiteral("音声設定ファイル %1: %2").arg(m_path, text);
    }

private:
    QString m_path;
    // Owned by the caller and may be null; the notes are then dropped.
    QStringList* m_out;
};

double number(const QJsonObject& object, QLatin1String key, const QString& what, double fallback, double low,
    double high, const QString& engine, Notes& notes)
{
    const QJsonValue value = object.value(key);
    // Undefined means the key is absent. An explicit null is a value of the wrong type and gets
    // the note below.
    if (value.isUndefined()) return fallback;
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        notes.add(QStringLiteral("「%1」の%2が数でないため、既定の値にします。")
                      .arg(espeakvoice::shown(engine), what));
        return fallback;
    }
    const double n = value.toDouble();
    // Both bounds are allowed: a rate of 1.0 passes unremarked, while 1.5 is noted and becomes
    // 1.0.
    if (n < low || n > high) {
        notes.add(QStringLiteral("「%1」の%2 %3 が %4 から %5 の範囲を外れているため、範囲内に収めます。")
                      .arg(espeakvoice::shown(engine), what)
                      .arg(n)
                      .arg(low)
                      .arg(high));
    }
    return std::clamp(n, low, high);
}

// The voice of the engine entry object, or empty (the engine's own) with a note.
QString voiceOf(const QJsonObject& object, const QString& engine, Notes& notes)
{
    const QJsonValue value = object.value(QLatin1String("voice"));
    if (value.isUndefined()) return {};
    if (!value.isString()) {
        notes.add(QStringLiteral("「%1」の声の名前が文字列でないため、既定の声にします。")
                      .arg(espeakvoice::shown(engine)));
        return {};
    }
    QString voice = value.toString();
    const bool builtIn = engine == QString::fromUtf16(EspeakEngine::kName);
    // An empty name passes without a note, since it stands for the engine's own voice. For engines
    // other than the built-in one only the length is checked: 128 UTF-16 units pass, 129 do not.
    if (voice.isEmpty()
        || (builtIn ? espeakvoice::isUsable(voice) : voice.size() <= voicesettings::kMaxNameChars))
        return voice;
    notes.add(QStringLiteral("「%1」の声の名前「%2」は使えない名前のため、既定の声にします。")
                  .arg(espeakvoice::shown(engine), espeakvoice::shown(voice)));
    return {};
}

} // namespace

namespace voicesettings {

QString pathBeside(const QString& settingsPath)
{
    const QFileInfo info(settingsPath);
    // Only the last suffix is replaced: "a.b.in4" gives "a.b.voice.json".
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".voice.json"));
}

VoiceSettings parse(QByteArrayView bytes, const QString& path, QStringList* notesOut)
{
    Notes notes(path, notesOut);
    VoiceSettings settings;
    if (bytes.size() > kMaxFileBytes) {
        notes.add(QStringLiteral("%1 バイトを超えて大きすぎるため読まず、既定の音声設定を使います。")
                      .arg(kMaxFileBytes));
        return settings;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray());
    // Broken JSON and empty input give a null document, so they end here just as a top-level array
    // does.
    if (!document.isObject()) {
        notes.add(QStringLiteral("内容が正しくないため、既定の音声設定を使います。"));
        return settings;
    }
    const QJsonObject root = document.object();
    const QJsonValue engine = root.value(QLatin1String("engine"));
    if (engine.isString() && engine.toString().size() <= kMaxNameChars) {
        settings.engine = engine.toString();
    } else if (!engine.isUndefined()) {
        notes.add(QStringLiteral("選んだエンジンの名前が正しくないため、既定のエンジンにします。"));
    }
    const QJsonValue engines = root.value(QLatin1String("engines"));
    if (!engines.isArray() && !engines.isUndefined())
        notes.add(QStringLiteral("エンジンごとの設定が一覧でないため、既定の設定にします。"));
    // toArray() gives an empty array for an absent or wrongly typed value, so the loop then does
    // nothing.
    for (const auto& entry : engines.toArray()) {
        const QJsonObject object = entry.toObject();
        SpeechSettings s;
        // The name is read first because voiceOf() picks its rule by it and the later notes quote
        // it. An entry that is not an object arrives here as an empty one and is skipped for want
        // of a name.
        s.engine = object.value(QLatin1String("name")).toString();
        if (s.engine.isEmpty() || s.engine.size() > kMaxNameChars) {
            notes.add(QStringLiteral("名前のないエンジンの設定、または名前の長すぎるものは読みません。"));
            continue;
        }
        s.voice = voiceOf(object, s.engine, notes);
        // The fallback is the value a new SpeechSettings starts with, so the defaults are not
        // repeated here.
        s.rate = number(
            object, QLatin1String("rate"), QStringLiteral("速さ"), s.rate, -1.0, 1.0, s.engine, notes);
        s.pitch = number(
            object, QLatin1String("pitch"), QStringLiteral("高さ"), s.pitch, -1.0, 1.0, s.engine, notes);
        s.volume = number(
            object, QLatin1String("volume"), QStringLiteral("音量"), s.volume, 0.0, 1.0, s.engine, notes);
        // When two entries share a name, the later one replaces the earlier one whole.
        settings.byEngine[s.engine] = s;
    }
    return settings;
}

VoiceSettings read(const QString& path, QStringList* notesOut)
{
    QFile file(path);
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        // None yet is the usual case before the voice is first set.
        if (QFileInfo::exists(path) || opened.outcome == regularfile::Opened::NotAFile) {
            Notes(path, notesOut)
                .add(QStringLiteral("読めないため（%1）、既定の音声設定を使います。").arg(opened.errorText));
        }
        return {};
    }
    // One byte more than the limit tells parse() that the file is too large, whatever size()
    // said before (the file may grow while it is read).
    return parse(file.read(kMaxFileBytes + 1), path, notesOut);
}

bool write(const QString& path, const VoiceSettings& settings)
{
    QJsonArray engines;
    // The map is walked in key order, so equal settings give the same text. The key is what gets
    // written as the name, not s.engine.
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
    // writeFile() reports success by an empty result.
    return checkedwrite::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented)).isEmpty();
}

} // namespace voicesettings
