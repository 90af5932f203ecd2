#pragma once
// Checks that a window's controls are laid out tidily, for the tests of windows and pages.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

// Nothing cut off or overlapping: every visible control inside its parent, at least as large
// as it needs, and apart from its visible siblings.
inline void expectTidy(QWidget* page, const std::string& where)
{
    const auto children = page->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!w->isVisible() || !w->parentWidget() || qobject_cast<QComboBox*>(w->parentWidget())) continue;
        const QString name = w->objectName().isEmpty() ? w->accessibleName() : w->objectName();
        const std::string what = where + " " + w->metaObject()->className() + " " + name.toStdString();
        const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
        EXPECT_TRUE(inParent.contains(w->geometry())) << what << " lies outside its parent";
        if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap()) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << what << " wraps beyond its height";
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // A push button's size hint has a minimum width; its text is what must fit.
            const QRect text
                = b->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, b->text());
            EXPECT_GE(b->width(), text.width() + 6) << what << " is cut";
            EXPECT_GE(b->height(), text.height() + 4) << what << " is too low";
        } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << what << " is cut";
        }
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
            || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << what << " is too low";
        }
        for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == w || !other->isVisible() || other < w) continue;
            EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                << what << " overlaps " << other->objectName().toStdString()
                << other->accessibleName().toStdString();
        }
    }
}
