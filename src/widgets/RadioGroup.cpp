/*
 * Ties a list of buttons into one choice worked by the arrow keys. make tags every button with a
 * property and puts one shared event filter on them all; isChoice later reads that tag back. The
 * filter takes an unmodified arrow key from the focused button and hands the focus and the click
 * to the next usable button in list order.
 */
#include "widgets/RadioGroup.h"

#include "platform/AccessibleValue.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

constexpr const char* kChoice = "fbRadioChoice";

// Moves among the group's buttons on the arrow keys. ShortcutOverride is accepted for them, so
// the program's application-wide arrow keys leave them to the group.
class ArrowKeys : public QObject {
public:
    ArrowKeys(const QList<QAbstractButton*>& buttons, QObject* parent)
        : QObject(parent)
        , m_buttons(buttons)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both events of one press arrive here: the override only claims the key, and the KeyPress
        // that follows does the move, so a press moves once.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            step = 1;
            break;
        default:
            return false;
        }
        event->accept();
        if (event->type() == QEvent::KeyPress) move(watched, step);
        return true;
    }

private:
    // The next enabled, shown button that way; it takes the focus and is chosen.
    void move(QObject* from, int step)
    {
        const auto n = m_buttons.size();
        qsizetype at = m_buttons.indexOf(static_cast<QAbstractButton*>(from));
        if (at < 0) return;
        // Stops short of the starting button, so with no other usable button nothing changes.
        for (qsizetype tried = 1; tried < n; ++tried) {
            // Adding n keeps the index from going negative: from 0 with step -1 and n = 3, (0 - 1
            // + 3) % 3 = 2, the last button.
            at = (at + step + n) % n;
            QAbstractButton* b = m_buttons[at];
            if (!b->isEnabled() || !b->isVisibleTo(b->window())) continue;
            b->setFocus(Qt::OtherFocusReason);
            // Clicking a checked button would signal the choice again or, outside an exclusive
            // group, uncheck it.
            if (!b->isChecked()) b->click();
            return;
        }
    }

    QList<QAbstractButton*> m_buttons;
};

} // namespace

namespace radiogroup {

void make(const QList<QAbstractButton*>& buttons)
{
    if (buttons.isEmpty()) return;
    // The first button owns the filter, which is destroyed with it.
    auto* keys = new ArrowKeys(buttons, buttons.front());
    for (QAbstractButton* b : buttons) {
        b->setProperty(kChoice, true);
        b->installEventFilter(keys);
        accessiblevalue::forgetInterface(b);
    }
}

bool isChoice(const QObject* object)
{
    return object != nullptr && object->property(kChoice).toBool();
}

} // namespace radiogroup
