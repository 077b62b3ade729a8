/*
 * Keeps one function-local date that, when valid, replaces the system date Today() returns.
 */
#include "app/CurrentDate.h"

namespace modAdmin {

namespace {
QDate& fixedDate()
{
    static QDate date;
    return date;
}
} // namespace

QDate Today()
{
    return fixedDate().isValid() ? fixedDate() : QDate::currentDate();
}

void SetToday(const QDate& date)
{
    fixedDate() = date;
}

} // namespace modAdmin
