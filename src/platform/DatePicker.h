#pragma once
// The modal date picker of the options dialog's fixed ticket date: a calendar with OK and Cancel.

#include <QtGlobal>

class QWidget;

// A date and time in eight 16-bit fields (16 bytes, the order of the Windows SYSTEMTIME
// structure); the picker fills year, month, day and dayOfWeek.
struct DateRecord {
    qint16 year = 0;
    qint16 month = 0;
    qint16 dayOfWeek = 0; // Sunday 0
    qint16 day = 0;
    qint16 hour = 0;
    qint16 minute = 0;
    qint16 second = 0;
    qint16 milliseconds = 0;
};
static_assert(sizeof(DateRecord) == 16);

// Shows the picker over owner, starting on date's day when it holds a valid one, else on today.
// Non-zero = chosen; year, month, day and dayOfWeek are then filled in. 0 = cancelled, date
// unchanged.
qint32 pickDate(QWidget* owner, DateRecord& date);
