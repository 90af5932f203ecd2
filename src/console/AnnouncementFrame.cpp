/*
 * Builds a group box of four buttons that starts fully disabled, and passes caption, tool tip and
 * enabled state from the interface calls on to the widgets.
 */
#include "console/AnnouncementFrame.h"

#include "console/ConsoleLayout.h"

#include <QPushButton>

AnnouncementFrame::AnnouncementFrame(QWidget* parent)
    : QGroupBox(parent)
{
    consolelayout::place(this, QStringLiteral("grpQ_Tape"));
    setAccessibleDescription(QStringLiteral("車内の案内放送を送り、戻し、止めます"));
    auto button = [this](const char* name) {
        auto* b = consolelayout::place(new QPushButton(this), QLatin1String(name));
        b->setEnabled(false);
        return b;
    };
    m_back = button("cmdTapeBack");
    m_next = button("cmdTapeNext");
    m_stop = button("cmdTapeStop");
    m_voice = button("cmdTapeSet");
    // Qt keeps children of a disabled widget disabled, so a button works only after both the frame
    // and the button itself are enabled.
    setEnabled(false);
}

void AnnouncementFrame::setAnnouncementFrameCaption(const QString& text)
{
    setTitle(text);
}

void AnnouncementFrame::setAnnouncementFrameEnabled(bool enabled)
{
    // A request to enable that arrives during a hold is dropped, not remembered, so it has to be
    // made again after the release.
    setEnabled(enabled && !m_held);
}

void AnnouncementFrame::setAnnouncementButtonsEnabled(bool enabled)
{
    for (auto* b : {m_next, m_back, m_stop, m_voice})
        b->setEnabled(enabled);
}

void AnnouncementFrame::setFrameToolTip(const QString& text)
{
    setToolTip(text);
}
