#include "SpeechAdvice.h"

namespace speechadvice {

QString starting()
{
    return QStringLiteral("音声合成サービスを起動しています。しばらくお待ちください。");
}

QString unavailable(SpeechFailure failure)
{
    switch (failure) {
    case SpeechFailure::NoService:
        return QStringLiteral("音声合成サービスが見つかりません。\n"
                              "speech-dispatcher、日本語の音声（speech-dispatcher-espeak-ng）と "
                              "Qt の音声合成プラグイン（qt6-speech-speechd-plugin）をインストールして、"
                              "ミモザを起動し直してください。");
    case SpeechFailure::NoJapaneseVoice:
        return QStringLiteral(
            "音声合成サービスに日本語の音声がありません。\n"
            "日本語の音声（speech-dispatcher-espeak-ng など）をインストールし、"
            "「spd-say -L」の一覧に ja があることを確かめて、ミモザを起動し直してください。");
    case SpeechFailure::NotAnswering:
        return QStringLiteral("音声合成サービス（speech-dispatcher）が応答しません。\n"
                              "サウンドサーバー（PulseAudio または PipeWire）が動いていることを確かめ、"
                              "speech-dispatcher を終了してから（次の利用で自動的に起動します）"
                              "ミモザを起動し直してください。");
    case SpeechFailure::None:
        break;
    }
    return QStringLiteral(
        "音声合成を使えません。\n"
        "speech-dispatcher と日本語の音声（speech-dispatcher-espeak-ng）をインストールして、"
        "ミモザを起動し直してください。");
}

} // namespace speechadvice
