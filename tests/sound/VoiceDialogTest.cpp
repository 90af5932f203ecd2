// The voice-settings dialog on a fake engine: title and owner, OK stores, Cancel restores what
// the test button tried.
#include "VoiceDialog.h"
#include "SoundFakes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Acts on the dialog once it is shown modally, then closes it with accept or reject.
void whenShown(const std::function<void(QDialog&)>& act, bool accept)
{
    QTimer::singleShot(0, [act, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(VoiceDialogTest, OkStoresTheChosenSettings)
{
    QWidget owner;
    FakeSpeech engine;
    whenShown(
        [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("音声の調節"));
            EXPECT_EQ(d.parentWidget(), &owner);
            d.findChild<QComboBox*>(QStringLiteral("voice"))->setCurrentText(QStringLiteral("ja-2"));
            d.findChild<QSlider*>(QStringLiteral("速さ"))->setValue(50);
            d.findChild<QSlider*>(QStringLiteral("音量"))->setValue(30);
        },
        true);
    EXPECT_TRUE(showVoiceDialog(&owner, engine, QStringLiteral("音声の調節")));
    EXPECT_EQ(engine.current.voice, QStringLiteral("ja-2"));
    EXPECT_DOUBLE_EQ(engine.current.rate, 0.5);
    EXPECT_DOUBLE_EQ(engine.current.volume, 0.3);
    EXPECT_EQ(engine.current.engine, QStringLiteral("fake"));
}

TEST(VoiceDialogTest, TestSpeaksWithTheTriedSettingsAndCancelPutsThemBack)
{
    FakeSpeech engine;
    const SpeechSettings before = engine.current;
    whenShown(
        [&](QDialog& d) {
            d.findChild<QSlider*>(QStringLiteral("高さ"))->setValue(-40);
            QPushButton* test = nullptr;
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("テスト")) test = b;
            ASSERT_NE(test, nullptr);
            test->click();
            EXPECT_DOUBLE_EQ(engine.current.pitch, -0.4);
            EXPECT_TRUE(engine.log.contains(QStringLiteral("speak つぎは、えきまえ です。")));
        },
        false);
    EXPECT_FALSE(showVoiceDialog(nullptr, engine, QStringLiteral("音声の調節")));
    EXPECT_EQ(engine.current, before);
}

} // namespace
