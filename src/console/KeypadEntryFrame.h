#pragma once
// The console's keypad entry frame (Frame1(1)): the displays of the route and section entered,
// twelve keys (0..9, 10 "系統", 11 "区間"), the route list and its reset. The keys take a rounded
// shape while the program runs.

#include "console/SwitchableFrame.h"

#include <QRegion>
#include <array>

class QLabel;
class QPushButton;
class RouteListButton;

class KeypadEntryFrame final : public SwitchableFrame {
    Q_OBJECT
public:
    static constexpr int kKeys = 12;

    explicit KeypadEntryFrame(QWidget* parent = nullptr);

    QPushButton* key(int key) const { return m_keys.at(key); }
    QPushButton* resetButton() const { return m_reset; }
    RouteListButton* routeList() const { return m_routeList; }
    QString routeText() const;
    QString sectionText() const;
    // The two displays, with their accessible values.
    void showEntry(const QString& routeText, const QString& sectionText);

    // The keys' rounded shape given (shapeKeys) and taken back (releaseKeyShapes); keyRegions
    // holds them in between and is empty before and after.
    void shapeKeys();
    void releaseKeyShapes();
    const std::array<QRegion, kKeys>& keyRegions() const { return m_keyShapes; }

signals:
    void keyPressed(int key);

private:
    QLabel* m_routeDisplay = nullptr;
    QLabel* m_sectionDisplay = nullptr;
    std::array<QPushButton*, kKeys> m_keys {};
    RouteListButton* m_routeList = nullptr;
    QPushButton* m_reset = nullptr;
    std::array<QRegion, kKeys> m_keyShapes;
};
