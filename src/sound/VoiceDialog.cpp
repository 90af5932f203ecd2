#include "sound/VoiceDialog.h"

#include "platform/AccessibleValue.h"

#include "sound/VoiceList.h"
#include "speech/SpeechEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sliders work in hundredths of the engine's ranges.
QSlider* makeSlider(int min, int max, double value, const QString& name, const QString& description)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(min, max);
    slider->setValue(int(qRound(value * 100.0)));
    slider->setObjectName(name);
    slider->setAccessibleName(name);
    slider->setAccessibleDescription(description);
    return slider;
}

// The dialog's controls; each parented to the dialog when laid out.
struct VoiceControls {
    QComboBox* engines = nullptr;
    QComboBox* voices = nullptr;
    QCheckBox* allVoices = nullptr;
    QSlider* rate = nullptr;
    QSlider* pitch = nullptr;
    QSlider* volume = nullptr;
    QLabel* reading = nullptr;
    QPushButton* test = nullptr;
};

QComboBox* makeEngineList(const ISpeechEngine& engine, const SpeechSettings& before)
{
    auto* engines = new QComboBox;
    engines->setObjectName(QStringLiteral("engine"));
    engines->setAccessibleName(QStringLiteral("エンジン"));
    engines->setAccessibleDescription(QStringLiteral("放送を話す音声合成のエンジン"));
    // Each item shows the engine in words and keeps its own name as the item's data.
    QStringList engineNames = engine.engineNames();
    if (!before.engine.isEmpty() && !engineNames.contains(before.engine)) engineNames << before.engine;
    for (const QString& name : engineNames)
        engines->addItem(voicelist::engineLabel(name), name);
    engines->setCurrentIndex(std::max(0, engines->findData(before.engine)));
    return engines;
}

// The voice list and the check box that lists all the engine's voices instead of the usual ones.
void addVoiceList(
    QDialog& dialog, const ISpeechEngine& engine, const SpeechSettings& before, VoiceControls& c)
{
    QComboBox* voices = c.voices = new QComboBox;
    voices->setObjectName(QStringLiteral("voice"));
    voices->setAccessibleName(QStringLiteral("声"));
    voices->setAccessibleDescription(QStringLiteral("エンジンの話す声"));
    const QStringList voiceNames = engine.voiceNames();
    QCheckBox* allVoices = c.allVoices = new QCheckBox(QStringLiteral("すべての声を表示"));
    allVoices->setObjectName(QStringLiteral("allVoices"));
    allVoices->setAccessibleName(allVoices->text());
    allVoices->setAccessibleDescription(
        QStringLiteral("声の一覧に、ふつうの声のほかエンジンの声をすべて出します"));
    allVoices->setVisible(voicelist::hasShortList(voiceNames));
    // The list is made again when the check box changes; the voice chosen stays chosen (and
    // listed, as the stored one is even outside the short list).
    auto fillVoices = [voices, voiceNames, allVoices](const QString& chosen) {
        const QSignalBlocker quiet(voices);
        voices->clear();
        for (const QString& name : voicelist::listed(voiceNames, allVoices->isChecked(), chosen))
            voices->addItem(voicelist::voiceLabel(name), name);
        voices->setCurrentIndex(std::max(0, voices->findData(chosen)));
    };
    fillVoices(before.voice);
    QObject::connect(allVoices, &QCheckBox::toggled, &dialog,
        [voices, fillVoices] { fillVoices(voices->currentData().toString()); });
}

void addSliders(const SpeechSettings& before, VoiceControls& c)
{
    c.rate = makeSlider(
        -100, 100, before.rate, QStringLiteral("速さ"), QStringLiteral("放送を話す速さ。真ん中がふつう"));
    c.pitch = makeSlider(-100, 100, before.pitch, QStringLiteral("高さ"),
        QStringLiteral("放送を話す声の高さ。真ん中がふつう"));
    c.volume
        = makeSlider(0, 100, before.volume, QStringLiteral("音量"), QStringLiteral("放送を話す声の大きさ"));
}

// The settings as the controls show them; a voice only for the engine in use.
SpeechSettings chosenSettings(const VoiceControls& c, const SpeechSettings& before)
{
    SpeechSettings s;
    s.engine = c.engines->currentData().toString();
    s.voice = s.engine == before.engine ? c.voices->currentData().toString() : QString();
    s.rate = c.rate->value() / 100.0;
    s.pitch = c.pitch->value() / 100.0;
    s.volume = c.volume->value() / 100.0;
    return s;
}

// Whether the announcements are read into kana before this engine speaks them: known for the
// engine in use; another one tells once it runs.
QLabel* makeReadingLabel()
{
    auto* reading = new QLabel;
    reading->setObjectName(QStringLiteral("reading"));
    reading->setWordWrap(true);
    reading->setAccessibleDescription(QStringLiteral("放送の漢字をかなに読んでからエンジンに渡すかどうか"));
    return reading;
}

void showReading(
    QLabel* reading, const ISpeechEngine& engine, const SpeechSettings& before, const QString& name)
{
    reading->setText(name != before.engine ? QStringLiteral("OK で切り替えた後に分かります")
            : engine.readsKanji() ? QStringLiteral("使いません（漢字はエンジンが読みます）")
                                  : QStringLiteral("使います（漢字をかなに読んでから話します）"));
    reading->setAccessibleName(QStringLiteral("読み付け: ") + reading->text());
    accessiblevalue::set(reading, reading->text());
}

// The voices belong to the engine in use; another engine's voices are known once it runs.
void followEngineChoice(
    QDialog& dialog, const ISpeechEngine& engine, const SpeechSettings& before, VoiceControls c)
{
    QObject::connect(c.engines, &QComboBox::currentIndexChanged, &dialog, [engine = &engine, before, c] {
        const QString name = c.engines->currentData().toString();
        c.voices->setEnabled(name == before.engine);
        c.allVoices->setEnabled(name == before.engine);
        showReading(c.reading, *engine, before, name);
    });
}

// Speaks a sample announcement with the settings chosen (tried on the engine in use only).
QPushButton* makeTestButton(
    QDialog& dialog, ISpeechEngine& engine, const SpeechSettings& before, VoiceControls c)
{
    auto* test = new QPushButton(QStringLiteral("テスト"));
    test->setAccessibleName(test->text());
    test->setAccessibleDescription(QStringLiteral("この設定で見本の放送を話します"));
    QObject::connect(test, &QPushButton::clicked, &dialog, [engine = &engine, before, c] {
        const SpeechSettings s = chosenSettings(c, before);
        if (s.engine == engine->settings().engine) engine->setSettings(s);
        engine->stop();
        engine->speak(QStringLiteral("つぎは、えきまえ です。"));
    });
    return test;
}

void layOut(QDialog& dialog, const VoiceControls& c)
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("エンジン"), c.engines);
    form->addRow(QStringLiteral("読み付け"), c.reading);
    form->addRow(QStringLiteral("声"), c.voices);
    form->addRow(QString(), c.allVoices);
    form->addRow(QStringLiteral("速さ"), c.rate);
    form->addRow(QStringLiteral("高さ"), c.pitch);
    form->addRow(QStringLiteral("音量"), c.volume);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->addButton(c.test, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(QStringLiteral("この設定にして閉じます"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setAccessibleDescription(QStringLiteral("設定を元に戻して閉じます"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace

bool showVoiceDialog(QWidget* owner, ISpeechEngine& engine, const QString& title)
{
    const SpeechSettings before = engine.settings();

    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setObjectName(QStringLiteral("VoiceDialog"));

    VoiceControls c;
    c.engines = makeEngineList(engine, before);
    addVoiceList(dialog, engine, before, c);
    addSliders(before, c);
    c.reading = makeReadingLabel();
    showReading(c.reading, engine, before, before.engine);
    followEngineChoice(dialog, engine, before, c);
    c.test = makeTestButton(dialog, engine, before, c);
    layOut(dialog, c);

    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
        engine.setSettings(chosenSettings(c, before));
    } else if (engine.settings() != before) {
        engine.stop();
        engine.setSettings(before); // the test button may have tried other settings
    }
    return ok;
}
