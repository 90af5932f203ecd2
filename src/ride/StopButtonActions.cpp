/*
 * Lets the operator switch the stop button, press it and choose what is heard. The switch goes
 * straight to the request, whose onChanged brings the entries back in line, while a press is only
 * passed on as a signal. The chime and the line are checked first and then written into the shared
 * settings, followed by callChosen(); a cancelled or refused choice changes nothing and emits
 * nothing.
 */
#include "ride/StopButtonActions.h"

#include "platform/Dialogs.h"
#include "ride/ExhibitSettings.h"
#include "ride/StopRequest.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

StopButtonActions::StopButtonActions(
    StopRequest& request, QWidget& window, IDialogs& dialogs, ExhibitSettings& settings)
    : QObject(&window)
    , m_request(request)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_settings(settings)
{
    auto* group = new QAction(&window);
    group->setSeparator(true);
    m_use = new QAction(QStringLiteral("降車ボタンを使う"), &window);
    m_use->setObjectName(QStringLiteral("stopButtonUse"));
    m_use->setCheckable(true);
    // triggered is not emitted by setChecked(), so the tick set in showState() does not come back
    // here as a choice.
    connect(m_use, &QAction::triggered, this, [this](bool on) {
        m_request.setOn(on);
        emit useChosen(on);
    });
    m_press = new QAction(QStringLiteral("降車ボタンを押す"), &window);
    m_press->setObjectName(QStringLiteral("stopButtonPress"));
    connect(m_press, &QAction::triggered, this, [this] { emit pressRequested(); });
    m_chime = new QAction(QStringLiteral("降車チャイムを選ぶ…"), &window);
    m_chime->setObjectName(QStringLiteral("stopButtonChime"));
    connect(m_chime, &QAction::triggered, this, [this] { chooseChime(); });
    m_line = new QAction(QStringLiteral("降車時の案内文…"), &window);
    m_line->setObjectName(QStringLiteral("stopButtonLine"));
    connect(m_line, &QAction::triggered, this, [this] { chooseLine(); });
    // Actions keep the order in which they are added, so the separator stands before these four.
    window.addAction(group);
    for (QAction* a : {m_use, m_press, m_chime, m_line})
        window.addAction(a);
    // This also follows a switch made elsewhere through the same request.
    connect(&m_request, &StopRequest::onChanged, this, [this] { showState(); });
    showState();
}

void StopButtonActions::showState()
{
    m_use->setChecked(m_request.isOn());
    m_press->setEnabled(m_request.isOn());
}

void StopButtonActions::chooseChime()
{
    // The filter is pairs of label and pattern, each ended by a null character, with one more null
    // closing the list. QChar(0) is joined on because a null inside a literal is easily lost.
    const QString path = m_dialogs.chooseFile(&m_window,
        QStringLiteral("音声ファイル (*.wav;*.mid;*.midi)") + QChar(0) + QStringLiteral("*.wav;*.mid;*.midi")
            + QChar(0) + QStringLiteral("すべてのファイル (*)") + QChar(0) + QStringLiteral("*") + QChar(0)
            + QChar(0),
        m_settings.stopChime, QStringLiteral("降車チャイムの選択"));
    if (path.isEmpty()) return;
    // The limit itself is allowed: 1024 characters pass, 1025 are refused.
    if (path.size() > ExhibitSettings::kMaxStopChimeChars) {
        m_dialogs.message(&m_window, IDialogs::Icon::Warning, QString::fromUtf16(IDialogs::kDefaultTitle),
            QStringLiteral("ファイルの場所が長すぎます（%1 文字まで）。")
                .arg(ExhibitSettings::kMaxStopChimeChars));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        m_dialogs.message(&m_window, IDialogs::Icon::Warning, QString::fromUtf16(IDialogs::kDefaultTitle),
            QStringLiteral("%1 はファイルではありません。").arg(path));
        return;
    }
    m_settings.stopChime = path;
    emit callChosen();
}

void StopButtonActions::chooseLine()
{
    const std::optional<QString> answer = m_dialogs.askText(&m_window, QStringLiteral("降車時の案内文"),
        QStringLiteral("チャイムの後に読み上げる文（空欄で「%1」）:").arg(ExhibitSettings::defaultStopLine()),
        m_settings.stopLineOrDefault());
    // No answer keeps the old line, unlike an empty answer, which goes on and brings back the
    // default.
    if (!answer) return;
    // Line breaks and runs of blanks become single spaces, which keeps the text on one line as the
    // "key=value" file needs; an answer of blanks alone becomes empty.
    QString line = answer->simplified();
    // The default is stored as empty, the value for which stopLineOrDefault() gives the default
    // text.
    if (line == ExhibitSettings::defaultStopLine()) line.clear();
    if (line.size() > ExhibitSettings::kMaxStopLineChars) {
        m_dialogs.message(&m_window, IDialogs::Icon::Warning, QString::fromUtf16(IDialogs::kDefaultTitle),
            QStringLiteral("案内文が長すぎます（%1 文字まで）。").arg(ExhibitSettings::kMaxStopLineChars));
        return;
    }
    m_settings.stopLine = line;
    emit callChosen();
}
