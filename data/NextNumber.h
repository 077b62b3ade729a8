#pragma once

#include <QString>

namespace data {

class Connection;

// Next free code of a table: the largest value of the column plus one, 1
// for an empty table. A largest value that is a decimal is rounded to the
// nearest whole number (half to even) first. A value that is no whole
// number within 32 bits, or the largest 32-bit value, raises a DbError.
qint32 NextNumber(Connection& db, const QString& table, const QString& column);

} // namespace data
