#include "settings/SettingsStorage.h"

#include "platform/CheckedWrite.h"
#include "platform/Dialogs.h"
#include "platform/FileErrors.h"
#include "platform/ProgramInfo.h"
#include "platform/RegularFile.h"
#include "settings/OptionRestore.h"
#include "settings/OptionStore.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsValues.h"
#include "ticket/TicketPluginSelection.h"

#include <QFile>
#include <QFileInfo>

namespace {

void showMessage(const SettingsStoragePorts& ports, const QString& text)
{
    ports.dialogs.message(nullptr, text);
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

QByteArray settingsFileBytes(const SettingsStoragePorts& ports)
{
    SettingsValues values;
    values.digitModes = ports.panel.digitModes();
    values.options = ports.store.values();
    ports.console.saveConsoleState(values.console);
    ports.panel.saveBoardPosition(values.board);
    return settingsfile::write(settingsschema::imageOf(values));
}

QString writeSettingsBytes(const QString& path, const QByteArray& bytes)
{
    // The checked write: a failed write keeps the old settings, and something other than a file
    // under the name (a pipe would be written straight into, and wait for a reader) is left
    // alone and reported.
    return checkedwrite::writeFile(path, bytes);
}

bool saveSettingsFile(const SettingsStoragePorts& ports)
{
    const QString path = ports.path;
    const QString failure = writeSettingsBytes(path, settingsFileBytes(ports));
    if (!failure.isEmpty()) {
        showMessage(ports,
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを書き込めません。%1（%2）").arg(failure, path)));
        return false;
    }
    return true;
}

bool loadSettingsFile(const SettingsStoragePorts& ports)
{
    const QString path = ports.path;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return false;

    QFile file(path);
    // A pipe, device or socket under the file's name is not read (opening one could wait for
    // good): it is "not a file", reported like any other read failure.
    const regularfile::OpenResult opened
        = info.isDir() ? regularfile::OpenResult {} : regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        showMessage(ports,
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
    ports.store.customColours = stored.options.customColours;

    try {
        ports.panel.restoreDigits(stored.digitModes, stored.options);
        restoreOptionValues(ports.store, image, ports.backlight,
            [&plugin = ports.plugin](const QString& path) { plugin.select(path); });
        ports.console.restoreConsoleState(stored.console);
        ports.panel.restoreBoardPosition(stored.board);
        // The store changed as a whole: the board shows its options.
        emit ports.store.changed();
    } catch (const SettingsError& e) {
        showMessage(ports, settingsErrorText(e.code, e.description));
        return false;
    } catch (const std::exception& e) {
        showMessage(
            ports, settingsErrorText(settingserror::kInvalidPropertyValue, QString::fromLocal8Bit(e.what())));
        return false;
    }
    return true;
}
