#include "SettingsStorage.h"

#include "StopNameSign.h"
#include "IOptionExchange.h"
#include "OptionExchange.h"
#include "OptionStore.h"
#include "BoardTargets.h"
#include "ProgramInfo.h"
#include "FareDigit.h"
#include "SettingsCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace {

void showMessage(const SettingsStorageLinks& links, const QString& text)
{
    if (links.message) {
        links.message(text);
        return;
    }
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ミモザ"), shown, QMessageBox::Ok);
    box.exec();
}

QString pathOf(const SettingsStorageLinks& links)
{
    return links.path.isEmpty() ? settingsFilePath() : links.path;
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

bool saveSettingsFile(const SettingsStorageLinks& links)
{
    SettingsImage image;
    for (int i = 1; i <= 12; ++i) {
        if (FareDigit* d = links.panel.fareDigit(i)) {
            image.digitModes[i - 1].zeroMode = d->zeroMode();
            image.digitModes[i - 1].Shift = d->Shift();
            image.digitModes[i - 1].fillZero = d->fillZero();
        }
    }
    links.options.GetOptionInfo(image.options);
    links.console.saveConsoleState(image.ctrlData);
    links.panel.saveBoardPosition(image.form);
    image.custColors = links.store.customColours;

    const QByteArray bytes = settingsfile::write(image);
    const QString path = pathOf(links);
    // Written beside the old file and renamed over it: a failed write keeps the old settings.
    QSaveFile file(path);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = file.errorString();
    else if (file.write(bytes) != bytes.size() || !file.flush())
        failure = file.errorString();
    // commit() alone reports a file cut short by a full disk or a size limit as written; the
    // flush above is what sees the short write.
    if (failure.isEmpty() && !file.commit()) failure = file.errorString();
    if (!failure.isEmpty()) {
        file.cancelWriting();
        showMessage(links,
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを書き込めません。%1（%2）").arg(failure, path)));
        return false;
    }
    return true;
}

bool loadSettingsFile(const SettingsStorageLinks& links)
{
    const QString path = pathOf(links);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return false;

    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        showMessage(links,
            settingsErrorText(settingserror::kFileAccess,
                QStringLiteral("設定ファイルを読み込めません。%1（%2）")
                    .arg(info.isDir() ? QStringLiteral("フォルダーです") : file.errorString(), path)));
        return false;
    }
    // The file is a few hundred bytes; a text is at most 64 KiB, 17 texts bound a sound file.
    constexpr qint64 kMaxRead = 20 * (settingsfile::kMaxTextBytes + 2) + settingsfile::kEmptyFileSize;
    const QByteArray bytes = file.read(kMaxRead);
    file.close();
    const SettingsImage image = settingsfile::read(bytes).image;
    links.store.customColours = image.custColors;

    try {
        const DigitPartsInfo& parts = image.options.digitParts;
        for (int i = 1; i <= 12; ++i) {
            FareDigit* d = links.panel.fareDigit(i);
            if (!d) continue;
            const DigitModeEntry& e = image.digitModes[i - 1];
            d->setZeroMode(e.zeroMode);
            d->setShift(e.Shift);
            d->setFillZero(e.fillZero);
            d->setBackColour(parts.Command8[0]);
            d->setUnlitColour(parts.Command8[1]);
            d->setLitColour(parts.Command8[2]);
            d->setValue(QStringLiteral(" "));
        }
        for (int j = 0; j < 2; ++j) {
            if (FareDigit* d = links.panel.clockDigit(j)) {
                d->setBackColour(parts.Command8[0]);
                d->setUnlitColour(parts.Command8[1]);
                d->setLitColour(parts.Command8[2]);
            }
        }
        if (StopNameSign* c = links.panel.stopNameSign()) {
            const StopNameInfo& ci = image.options.chimei;
            c->setBackColour(ci.Command9[0]);
            c->setForeColour(ci.Command9[1]);
            c->setPrefixMode(ci.Combo6);
            c->setPrefixColour(ci.Command9[2]);
            c->setPrefixBold(ci.Check5 != 0);
            c->setPrefixFontMode(ci.Combo5);
        }

        links.options.SetOptionInfo(image.options);
        links.console.restoreConsoleState(image.ctrlData);
        links.panel.restoreBoardPosition(image.form);
        links.options.applyOptions();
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
