#pragma once
// The board's backlight level, OFF, ON1 or ON2: the one place that holds which level is lit.
// The console's buttons choose it, the options and the settings restore apply it again, and the
// board's picture and label colour follow its selected() signal.

#include <QObject>
#include <QtGlobal>

enum class BacklightLevel : qint16 { Off = 0, On1 = 1, On2 = 2 };

class BacklightState final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // OFF until the operator chooses another level; the level is not kept in the settings file.
    BacklightLevel level() const { return m_level; }
    int index() const { return static_cast<int>(m_level); }

    // Makes level the lit one and emits selected(level), also when it was lit already: choosing
    // a level takes its picture and colour anew, so a changed picture file shows at once. A value
    // that is none of the three levels is ignored.
    void select(BacklightLevel level);
    // Selects the lit level again, after options changed its picture or colour.
    void reapply() { select(m_level); }

signals:
    void selected(BacklightLevel level);

private:
    BacklightLevel m_level = BacklightLevel::Off;
};
