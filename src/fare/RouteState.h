#pragma once
// The route that is set, shared by route setting and stepping.

#include <QString>
#include <QtGlobal>

struct RouteState {
    QString routeNumber; // route number as entered, leading zeros kept (0..5 digits)
    qint16 section = 0; // section 1..300 once set; the fare loop starts at this slot
    qint16 rowCount = 0; // records of the loaded route, 0 before the first route setting
    qint16 rowIndex = 0; // 0-based current row; the current row of the table is rowIndex + 1
};
