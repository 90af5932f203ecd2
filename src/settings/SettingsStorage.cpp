#include "settings/SettingsStorage.h"

#include "platform/CheckedWrite.h"
#include "platform/Dialogs.h"
#include "platform/FileErrors.h"
#include "platform/ProgramInfo.h"
#include "platform/RegularFile.h"
#include "settings/OptionExchange.h"
#include "settings/OptionStore.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsValues.h"
#include "ticket/TicketPluginSelection.h"

#include <QFile>
#include <QFileInfo>

namespace {

void showMessage(const SettingsStorageLinks& links, const QString& text)
{
    links.dialogs.message(nullptr, text);
}

} // namespace

QString settingsFilePath()
{
    return programinfo::settingsPath();
}

QString settingsErrorText(qint32 code, const QString& description)
{
    return QStringLiteral("エラー Code:%1\r\n内容:%2").arg(code).arg(description);
}

QByteArray settingsFileBytes(const SettingsStorageLinks& links)
{
    SettingsValues values;
    values.digitModes = links.panel.digitModes();
    values.options = links.store.values();
    links.console.saveConsoleState(values.console);
    links.panel.saveBoardPosition(values.board);
    return settingsfile::write(settingsschema::imageOf(values));
}

QString writeSettingsBytes(const QString& path, const QByteArray& bytes)
{
    // The checked write: a failed write keeps the old settings, and something other than a file
    // under the name (a pipe would be written straight into, and wait for a reader) is left
    // alone and reported.
    return checkedwrite::writeFile(path, bytes);
}

bool saveSettingsFile(const SettingsStorageLinks& links)
{
    const QString path = links.path;
    const QString failure = writeSettingsBytes(path, settingsFileBytes(links));
    if (!failure.isEmpty()) {
        showMessage(links,
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを書き込めません。%1（%2）").arg(failure, path)));
        return false;
    }
    return true;
}

bool loadSettingsFile(const SettingsStorageLinks& links)
{
    const QString path = links.path;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return false;

    QFile file(path);
    // A pipe, device or socket under the file's name is not read (opening one could wait for
    // good): it is "not a file", reported like any other read failure.
    const regularfile::OpenResult opened
        = info.isDir() ? regularfile::OpenResult {} : regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        showMessage(links,
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを読み込めません。%1（%2）")
                    .arg(info.isDir() ? QStringLiteral("フォルダーです") : opened.errorText, path)));
        return false;
    }
    // The file is a few hundred bytes; a text is at most 64 KiB, 17 texts bound a sound file.
    constexpr qint64 kMaxRead = 20 * (settingsfile::kMaxTextBytes + 2) + settingsfile::kEmptyFileSize;
    const QByteArray bytes = file.read(kMaxRead);
    file.close();
    const SettingsImage image = settingsfile::read(bytes).image;
    // The values as the file holds them, unchecked: what the digits and the sign show at once,
    // and the records handed back whole. The option store is restored from the image.
    const SettingsValues stored = settingsschema::valuesOf(image);
    links.store.customColours = stored.options.customColours;

    try {
        links.panel.restoreDigits(stored.digitModes, stored.options);
        restoreOptionValues(links.store, image, links.backlight,
            [&plugin = links.plugin](const QString& path) { plugin.select(path); });
        links.console.restoreConsoleState(stored.console);
        links.panel.restoreBoardPosition(stored.board);
        // The store changed as a whole: the board shows its options.
        emit links.store.changed();
    } catch (const SettingsError& e) {
        showMessage(links, settingsErrorText(e.code, e.description));
        return false;
    } catch (const std::exception& e) {
        showMessage(
            links, settingsErrorText(settingserror::kInvalidPropertyValue, QString::fromLocal8Bit(e.what())));
        return false;
    }
    return true;
}
