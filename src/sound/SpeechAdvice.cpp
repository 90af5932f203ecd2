/*
 * Builds the Japanese messages that tell the operator why speech or announcements cannot be heard.
 * Each call returns a finished text and keeps no state; the only thing looked up outside the
 * arguments is whether the announcement file exists, which picks between two wordings.
 */
#include "sound/SpeechAdvice.h"

#include <QDir>
#include <QFileInfo>

namespace speechadvice {

QString starting()
{
    return QStringLiteral("音声合成サービスを起動しています。しばらくお待ちください。");
}

QString unavailable(SpeechFailure failure)
{
    // Plain text broken into short lines: a tool tip does not wrap plain text by itself.
    switch (failure) {
    case SpeechFailure::NoService:
        return QStringLiteral("音声合成サービスが見つかりません。\n"
                              "次のパッケージをインストールして、ミモザを起動し直してください：\n"
                              "speech-dispatcher、日本語の音声 speech-dispatcher-espeak-ng、\n"
                              "Qt の音声合成プラグイン qt6-speech-speechd-plugin");
    case SpeechFailure::NoJapaneseVoice:
        return QStringLiteral("音声合成サービスに日本語の音声がありません。\n"
                              "日本語の音声（speech-dispatcher-espeak-ng など）をインストールし、\n"
                              "「spd-say -L」の一覧に ja があることを確かめて、\n"
                              "ミモザを起動し直してください。");
    case SpeechFailure::NotAnswering:
        return QStringLiteral("音声合成サービス（speech-dispatcher）が応答しません。\n"
                              "サウンドサーバー（PulseAudio または PipeWire）が動いていることを確かめ、\n"
                              "speech-dispatcher を終了してから（次の利用で自動的に起動します）\n"
                              "ミモザを起動し直してください。");
    // None names no cause, so it leaves the switch and shares the general advice below with any
    // value the cases do not list.
    case SpeechFailure::None:
        break;
    }
    return QStringLiteral("音声合成を使えません。\n"
                          "speech-dispatcher と日本語の音声（speech-dispatcher-espeak-ng）を\n"
                          "インストールして、ミモザを起動し直してください。");
}

QString noSoundDevice()
{
    return QStringLiteral("音を出す装置（サウンドサーバー）が見つかりません。音は鳴りません。\n"
                          "PulseAudio または PipeWire が動いていることを確かめて、\n"
                          "ミモザを起動し直してください。");
}

QString announcementFileNotOpened(const QString& routeName, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Checked when the message is built, not when opening failed; a folder at this path also
    // counts as existing and gives the "cannot open" text.
    if (QFileInfo::exists(path))
        return QStringLiteral("系統 %1 の放送ファイルを開けません：\n%2").arg(routeName, shown);
    return QStringLiteral("系統 %1 の放送ファイルが見つかりません：\n%2").arg(routeName, shown);
}

QString announcementFileDamaged(const QString& routeName, const QString& path, qint32 line)
{
    return QStringLiteral("系統 %1 の放送ファイルの %2 番目の放送が読めません：\n%3")
        .arg(routeName)
        .arg(line)
        .arg(QDir::toNativeSeparators(path));
}

} // namespace speechadvice
