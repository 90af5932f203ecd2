/*
 * Shows the route and section entered and reports each key click as keyPressed with the key's
 * number; a click changes no display here. The two labels are the only store of the entry:
 * showEntry writes them, and routeText and sectionText read them back. The key shapes are separate
 * state, set by shapeKeys and dropped by releaseKeyShapes.
 */
#include "console/KeypadEntryFrame.h"

#include "console/ConsoleLayout.h"
#include "console/RouteListButton.h"
#include "platform/AccessibleValue.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The keys in the order they stand: 1 2 3 系統 / 4 5 6 区間 / 7 8 9 0.
constexpr int kKeyOrder[KeypadEntryFrame::kKeys] = {1, 2, 3, 10, 4, 5, 6, 11, 7, 8, 9, 0};

// The rounded key shape: (2, 2) to (28, 25) with a 2 x 2 corner ellipse, which on this small
// scale takes exactly the corner pixel off each corner.
QRegion keyRegion()
{
    // Width and height count from 2, so the region covers columns 2 to 27 and rows 2 to 24; the
    // four corner pixels taken off lie at those limits.
    QRegion r(2, 2, 26, 23);
    r -= QRegion(2, 2, 1, 1);
    r -= QRegion(27, 2, 1, 1);
    r -= QRegion(2, 24, 1, 1);
    r -= QRegion(27, 24, 1, 1);
    return r;
}

} // namespace

KeypadEntryFrame::KeypadEntryFrame(QWidget* parent)
    : SwitchableFrame(QString(), parent)
{
    consolelayout::place(this, QStringLiteral("Frame1(1)"));
    // The displays tell assistive technology the digits entered (see showEntry).
    m_routeDisplay = consolelayout::place(new QLabel(this), QStringLiteral("Label2(0)"));
    QLabel* dash = consolelayout::place(new QLabel(this), QStringLiteral("Label2(1)"));
    accessiblevalue::set(dash, dash->text());
    m_sectionDisplay = consolelayout::place(new QLabel(this), QStringLiteral("Label2(2)"));
    showEntry(QString(), QString());

    for (int key : kKeyOrder) {
        // Stored by key number, not by position: the fourth key created is 10 and goes to
        // m_keys[10]. Creation order still matters, because Qt's default Tab order follows it.
        m_keys[key]
            = consolelayout::place(new QPushButton(this), QStringLiteral("CommandButton1(%1)").arg(key));
        m_keys[key]->setFocusPolicy(Qt::StrongFocus);
        connect(m_keys[key], &QPushButton::clicked, this, [this, key] { emit keyPressed(key); });
    }
    m_routeList = consolelayout::place(new RouteListButton(this), QStringLiteral("cmdRouteList"));
    m_reset = consolelayout::place(new QPushButton(this), QStringLiteral("Command1(1)"));
}

QString KeypadEntryFrame::routeText() const
{
    return m_routeDisplay->text();
}

QString KeypadEntryFrame::sectionText() const
{
    return m_sectionDisplay->text();
}

void KeypadEntryFrame::showEntry(const QString& routeText, const QString& sectionText)
{
    m_routeDisplay->setText(routeText);
    m_sectionDisplay->setText(sectionText);
    // The accessible values are set along with the texts, so a screen reader and the display
    // agree.
    accessiblevalue::set(m_routeDisplay, routeText);
    accessiblevalue::set(m_sectionDisplay, sectionText);
}

void KeypadEntryFrame::shapeKeys()
{
    const QRegion shape = keyRegion();
    for (int i = 0; i < kKeys; ++i) {
        m_keyShapes[i] = shape;
        m_keys[i]->setMask(m_keyShapes[i]);
        m_keys[i]->update();
    }
}

void KeypadEntryFrame::releaseKeyShapes()
{
    for (int i = 0; i < kKeys; ++i) {
        // Emptied together with the mask, so that keyRegions reports a shape only while the keys
        // wear one.
        m_keyShapes[i] = QRegion();
        m_keys[i]->clearMask();
    }
}
