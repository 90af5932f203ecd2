/*
 * Looks for a kanji-reading module of speech-dispatcher in files alone, without contacting the
 * service. hasKanjiReader() goes through the configuration files first and then the names of the
 * module programs, and stops at the first hit. Files and folders that are absent or cannot be read
 * count as having none.
 */
#include "speech/SpeechDispatcherModules.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// A configuration file is a few kilobytes; read no more than this of one.
constexpr qint64 kMaxConfigBytes = qint64(1024) * 1024;

// Matches part of a name in either case, so "sd_openjtalk" is found through "jtalk".
bool namesKanjiReader(const QString& text)
{
    for (const auto known : {u"jtalk", u"voicevox"})
        if (text.contains(QString::fromUtf16(known), Qt::CaseInsensitive)) return true;
    return false;
}

bool configAddsKanjiReader(const QString& path)
{
    QFile file(path);
    if (regularfile::openForReading(file).outcome != regularfile::Opened::Yes) return false;
    const QString text = QString::fromUtf8(file.read(kMaxConfigBytes));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // The trimmed line must begin with AddModule, so "#AddModule ..." is passed over while an
        // indented entry counts.
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u"AddModule", Qt::CaseInsensitive) && namesKanjiReader(trimmed.toString()))
            return true;
    }
    return false;
}

} // namespace

namespace speechdmodules {

Places standardPlaces()
{
    Places places;
    const QString userConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // An empty location would otherwise give a path starting at the root folder.
    if (!userConfig.isEmpty())
        places.configFiles << userConfig + QStringLiteral("/speech-dispatcher/speechd.conf");
    places.configFiles << QStringLiteral("/etc/speech-dispatcher/speechd.conf");
    places.moduleFolders << QStringLiteral("/usr/lib/speech-dispatcher-modules")
                         << QStringLiteral("/usr/local/lib/speech-dispatcher-modules")
                         << QStringLiteral("/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules")
                         << QStringLiteral("/usr/lib/aarch64-linux-gnu/speech-dispatcher-modules");
    return places;
}

bool hasKanjiReader(const Places& places)
{
    for (const QString& file : places.configFiles)
        if (configAddsKanjiReader(file)) return true;
    for (const QString& folder : places.moduleFolders) {
        // Only the file names are looked at; no program is run.
        const QStringList programs = QDir(folder).entryList({QStringLiteral("sd_*")}, QDir::Files);
        for (const QString& program : programs)
            if (namesKanjiReader(program)) return true;
    }
    return false;
}

} // namespace speechdmodules
