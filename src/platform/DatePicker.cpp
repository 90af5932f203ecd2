/*
 * Builds a modal calendar dialog, runs it, and copies the selected day into the caller's record
 * only once the dialog is accepted. The child widgets belong to the dialog, which lives on the
 * stack, so they are destroyed with it on return. The record's time fields are never touched.
 */
#include "platform/DatePicker.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

qint32 pickDate(QWidget* owner, DateRecord& date)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("日付の選択"));
    dialog.setAccessibleName(QStringLiteral("日付の選択"));
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setAccessibleName(QStringLiteral("カレンダー"));
    calendar->setGridVisible(true);
    // The caller hands a zeroed record; a record that already holds a date starts there.
    const QDate given(date.year, date.month, date.day);
    // A zeroed record gives QDate(0, 0, 0), which is invalid, so today is selected.
    calendar->setSelectedDate(given.isValid() ? given : QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a day (a double-click or Enter) accepts the dialog at once, without a press of
    // OK.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return 0;
    const QDate chosen = calendar->selectedDate();
    date.year = static_cast<qint16>(chosen.year());
    date.month = static_cast<qint16>(chosen.month());
    date.day = static_cast<qint16>(chosen.day());
    // Qt counts Monday as 1 up to Sunday as 7; the remainder turns 7 into 0 and leaves Saturday at
    // 6.
    date.dayOfWeek = static_cast<qint16>(chosen.dayOfWeek() % 7);
    return 1;
}
