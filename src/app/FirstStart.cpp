/*
 * Looks for a complete demo data folder near the program and writes a settings file from it,
 * turning each status of the write into an outcome and, where there is something to tell, a note.
 */
#include "app/FirstStart.h"

#include "settings/DemoSettings.h"

#include <QDir>
#include <QFileInfo>

namespace firststart {

QString findSamples(const QString& programFolder)
{
    const QDir bin(programFolder);
    // The order decides when both exist. For a program in /opt/x/bin the candidates are
    // /opt/x/share/fareboard/samples, then /opt/samples.
    for (const QString& relative :
        {QStringLiteral("../share/fareboard/samples"), QStringLiteral("../../samples")}) {
        QString dir = QDir::cleanPath(bin.absoluteFilePath(relative));
        if (QFileInfo(dir).isDir() && demosettings::missingFiles(dir).isEmpty()) return dir;
    }
    return {};
}

Result prepareSettings(const QString& settingsPath, const QString& samplesDir, const QDate& today)
{
    using Status = demosettings::FileOutcome::Status;
    Result result;
    // exists() follows links and is false for one whose target is gone, so isSymLink() is needed
    // to leave such a link alone.
    if (QFileInfo::exists(settingsPath) || QFileInfo(settingsPath).isSymLink()) return result;
    if (samplesDir.isEmpty()) {
        result.outcome = Result::Outcome::NoDemo;
        return result;
    }
    const demosettings::FileOutcome written = demosettings::writeFile(settingsPath, samplesDir, today);
    QString why;
    switch (written.status) {
    case Status::Exists:
        // writeFile() can still find the name taken after the check above passed; the result then
        // stays Kept, without a note.
        return result;
    case Status::Written:
        result.outcome = Result::Outcome::Written;
        result.note
            = QStringLiteral("初めての起動なので、デモの設定ファイルを作りました: %1（デモのデータ: %2）")
                  .arg(QDir::toNativeSeparators(settingsPath), QDir::toNativeSeparators(samplesDir));
        return result;
    case Status::NoSamples:
        why = QStringLiteral("デモのデータのフォルダーがありません: %1")
                  .arg(QDir::toNativeSeparators(samplesDir));
        break;
    case Status::MissingFiles:
        why = QStringLiteral("デモのデータに次のファイルがありません: %1")
                  .arg(written.missing.join(QStringLiteral("、")));
        break;
    case Status::PathTooLong:
        why = QStringLiteral("デモのデータのパスが長すぎて設定ファイルに書けません");
        break;
    case Status::WriteFailed:
        why = written.why;
        break;
    }
    // Reached only by the cases that left the switch with break, each having set why for the note.
    result.outcome = Result::Outcome::Failed;
    result.note
        = QStringLiteral("デモの設定ファイルを作れませんでした: %1（%2）。設定のない初期状態で起動します")
              .arg(QDir::toNativeSeparators(settingsPath), why);
    return result;
}

} // namespace firststart
