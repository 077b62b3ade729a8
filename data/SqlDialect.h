#pragma once

#include <QDate>
#include <QString>

namespace data {

// The database engines the dialect is rendered for.
enum class Engine { SQLite, PostgreSQL };

// Translates a statement of the program's dialect into SQLite text:
//  - #dd/MMM/yy#, #dd/MMM/yyyy#, #dd/mm/yyyy# become 'yyyy-mm-dd' (always
//    day first; a two-digit year is taken in the century nearest to today;
//    an impossible date is an error);
//  - "x BETWEEN a AND b" with literal or single-name bounds takes the
//    bounds in either order;
//  - "YEAR(x)=N" standing as a condition of its own also bounds x to the
//    dates of year N, so that an index on x serves it (same rows);
//  - everything else passes unchanged: MONTH() and YEAR() of a date (the
//    month 1-12 and the four-digit year; NULL for NULL), the
//    case-insensitive comparisons and LIKE with * and ? are provided by
//    functions and the collation the connection registers.
// For PostgreSQL the same statement is rendered without any function of
// the program's own:
//  - date literals become DATE 'yyyy-mm-dd' (whatever the server's
//    DateStyle);
//  - BETWEEN takes its bounds in either order: two numbers or two dates
//    are put in order (an index serves the range), other bounds become
//    BETWEEN SYMMETRIC;
//  - MONTH(x), YEAR(x), DAY(x) become CAST(EXTRACT(... FROM x) AS integer);
//  - a text column compared with a text literal by =, <> or != and a text
//    column LIKE a literal compare through lower() on both sides; the
//    pattern's * and ? become % and _, its own %, _ and \ are escaped;
//  - one statement per call: text after the first statement is refused,
//    and so are the server's own quoting forms that the dialect does not
//    have (E'...' strings, $-quoted text); comments are dropped.
QString translateSql(const QString& sql, const QDate& today = QDate::currentDate(),
                     Engine engine = Engine::SQLite);

// A LIKE pattern of the dialect (* and ? as wildcards, every other
// character itself) as a standard LIKE pattern with backslash escapes.
QString standardLikePattern(const QString& pattern);

// Parses the text between the # signs of a date literal; invalid QDate
// when it is not a date.
QDate parseDateLiteral(const QString& body, const QDate& today = QDate::currentDate());

// LIKE of the dialect: * any run of characters, ? one character, every
// other character itself; letters compared without regard to case.
bool likeMatch(const QString& value, const QString& pattern);

// Case-insensitive comparison used by the UNOCASE collation (full Unicode
// case folding; ASCII compared byte-wise without allocation).
int compareNoCase(const char* a, int na, const char* b, int nb);

} // namespace data
