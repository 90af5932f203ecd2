#include "settings/DemoSettings.h"

#include "digits/DigitDesign.h"
#include "digits/DigitProperties.h"
#include "platform/CheckedWrite.h"
#include "settings/SettingsValues.h"

#include <QDir>
#include <QFileInfo>

namespace demosettings {

namespace {

QString under(const QDir& root, const char* relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(root.absoluteFilePath(QString::fromLatin1(relative))));
}

} // namespace

SettingsImage demoSettings(const QString& samplesDir, const QDate& today)
{
    const QDir root(QFileInfo(samplesDir).absoluteFilePath());

    // A fresh program's options: the store's defaults, then what the options dialog sets when it
    // is created (the first item of each list selected, today as the fixed date).
    SettingsValues values;
    OptionValues& store = values.options;
    using O = OptionValues;
    store.ticketNumbers.scheme = O::TicketNumbering::FromOne;
    store.stopName.font = O::SignFont::Gothic;
    store.stopName.prefixFont = O::PrefixFont::AllGothic;
    store.stopName.prefixMode = O::PrefixMode::Hidden;
    store.sounds.stepping.column = 0;
    auto& info = store.infoDigits;
    info.stopOrder.slot = info.ticketNumber.slot = info.route.slot = info.column.slot = 0;
    info.dataColumn = 0;
    store.ticketPreview.fixedDate = today.toString(QStringLiteral("yyyy/MM/dd"));

    // Data folders.
    store.folders.fares = under(root, files::kFares);
    store.folders.announcements = under(root, files::kAnnouncementsFolder);

    // Panels set individually: OFF built in, ON1 and ON2 the backlit pictures.
    auto& pictures = store.boardPictures;
    pictures.source = O::PictureSource::PerState;
    pictures.byState = {O::PictureChoice::BuiltIn, O::PictureChoice::UserFile, O::PictureChoice::UserFile};
    pictures.files[1] = under(root, files::kPanelOn1);
    pictures.files[2] = under(root, files::kPanelOn2);

    // The sign: "次は" before the name (the small は), on black, as the unlit dots of a real LED
    // sign look.
    store.stopName.prefixMode = O::PrefixMode::SmallHa;
    store.stopName.backColour = 0x00000000;

    // Sounds: route setting, keys, a chime at every step (the fares change while it rings),
    // a pre-announcement sound chosen by the announcement's flag, played before the voice.
    auto& sounds = store.sounds;
    sounds.routeSetting = under(root, files::kRouteSound);
    sounds.keys = under(root, files::kKeySound);
    sounds.stepping.choice = O::SoundChoice::Fixed;
    sounds.stepping.fixed = under(root, files::kChime);
    sounds.stepping.playback = O::Playback::Asynchronous;
    sounds.preAnnouncement.choice = O::SoundChoice::ByValue;
    sounds.preAnnouncement.fixed = under(root, files::kMelody);
    for (int flag = 0; flag < 3; ++flag)
        sounds.preAnnouncement.byFlag[flag] = under(root, files::kAnnounce[flag]);
    sounds.preAnnouncement.playback = O::Playback::Synchronous;

    // Ticket preview with the full sample plug-in, dated at each print.
    store.ticketPreview.enabled = O::Check::Checked;
    store.ticketPreview.pluginPath = under(root, files::kPlugin);
    store.ticketPreview.dateMode = O::TicketDateMode::SystemDateAtEachPrint;

    // The console: keypad in front (the lists sent to the back), the preview drawer open.
    values.console.hiddenFrame = 0;
    values.console.scrollSpeed = kScrollSpeed;
    values.console.scrollInterval = kScrollInterval;
    values.console.lateNight = 0;
    values.console.ticketPreviewOpen = 1;
    values.console.left = kConsoleLeft;
    values.console.top = kConsoleTop;
    values.board.left = kFormLeft;
    values.board.top = kFormTop;

    // The fare windows keep their design modes.
    const digits::Properties design = digits::fareWindowDesign();
    DigitModeEntry entry;
    entry.shift = design.shift;
    entry.zeroMode = design.zeroMode;
    entry.fillZero = design.fillZero;
    values.digitModes.fill(entry);
    return settingsschema::imageOf(values);
}

QStringList missingFiles(const QString& samplesDir)
{
    const QDir root(QFileInfo(samplesDir).absoluteFilePath());
    QStringList missing;
    auto need = [&](const char* relative, bool folder) {
        const QFileInfo info(root.absoluteFilePath(QString::fromLatin1(relative)));
        if (folder ? !info.isDir() : !info.isFile()) missing.append(QString::fromLatin1(relative));
    };
    need(files::kFares, true);
    need(files::kAnnouncementsFolder, true);
    for (const char* f : {files::kRouteSound, files::kKeySound, files::kChime, files::kMelody,
             files::kPanelOn1, files::kPanelOn2, files::kPlugin})
        need(f, false);
    for (const auto& f : files::kAnnounce)
        need(f, false);
    return missing;
}

FileOutcome writeFile(const QString& out, const QString& samplesDir, const QDate& today)
{
    using Status = FileOutcome::Status;
    FileOutcome outcome;
    if (QFileInfo::exists(out) || QFileInfo(out).isSymLink()) {
        outcome.status = Status::Exists;
        return outcome;
    }
    if (!QFileInfo(samplesDir).isDir()) {
        outcome.status = Status::NoSamples;
        return outcome;
    }
    outcome.missing = missingFiles(samplesDir);
    if (!outcome.missing.isEmpty()) {
        outcome.status = Status::MissingFiles;
        return outcome;
    }
    bool lossy = false;
    const QByteArray bytes = settingsfile::write(demoSettings(samplesDir, today), &lossy);
    if (lossy) {
        outcome.status = Status::PathTooLong;
        return outcome;
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    outcome.why = checkedwrite::writeFile(out, bytes);
    outcome.status = outcome.why.isEmpty() ? Status::Written : Status::WriteFailed;
    return outcome;
}

} // namespace demosettings
