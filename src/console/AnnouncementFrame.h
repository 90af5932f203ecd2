#pragma once
// The console's announcement frame (grpQ_Tape): 戻し, 送り, ■ and 調整, switched by the
// announcements through IAnnouncementFrame. Its buttons only click; the console decides what a
// click asks for.

#include "sound/SoundPorts.h"

#include <QGroupBox>

class QPushButton;

class AnnouncementFrame final : public QGroupBox, public IAnnouncementFrame {
    Q_OBJECT
public:
    explicit AnnouncementFrame(QWidget* parent = nullptr);

    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* voiceButton() const { return m_voice; }

    // While held (the display cleared) the frame stays disabled: a speech engine that comes up
    // late must not open it. Releasing the hold leaves it to the announcements to enable it.
    void setHeld(bool held) { m_held = held; }

    // IAnnouncementFrame
    void setAnnouncementFrameCaption(const QString& caption) override;
    void setAnnouncementFrameEnabled(bool enabled) override;
    void setAnnouncementButtonsEnabled(bool enabled) override;
    void setFrameToolTip(const QString& text) override;

private:
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_voice = nullptr;
    bool m_held = false;
};
