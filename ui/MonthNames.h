#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// "January" to "December", as the month lists show them (in English,
// whatever the system's language).
inline const QStringList& MonthNames()
{
    static const QStringList names{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

// The months as the charts label them: "Jan" to "Dec", with June and July
// written in full.
inline const QStringList& ChartMonthLabels()
{
    static const QStringList labels{
        QStringLiteral("Jan"),  QStringLiteral("Feb"), QStringLiteral("Mar"),
        QStringLiteral("Apr"),  QStringLiteral("May"), QStringLiteral("June"),
        QStringLiteral("July"), QStringLiteral("Aug"), QStringLiteral("Sep"),
        QStringLiteral("Oct"),  QStringLiteral("Nov"), QStringLiteral("Dec")};
    return labels;
}

} // namespace ui
