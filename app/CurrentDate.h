#pragma once

#include <QDate>

namespace modAdmin {

// Today's date as the windows read it (the year targets are entered for,
// the year a chart compares). Tests fix it so that they do not depend on
// the real date.
QDate Today();
// Fixes the date Today() returns; an invalid date returns to the real date.
void SetToday(const QDate& date);

} // namespace modAdmin
