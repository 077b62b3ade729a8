/*
 * Finds the next code of a table from the largest value of the column. It reads that value as an
 * integer, a double or text, depending on what the engine returns, and checks that it fits a
 * 32-bit code before adding one.
 */
#include "data/NextNumber.h"

#include "data/DbError.h"
#include "data/Recordset.h"

#include <cmath>
#include <limits>

namespace data {

qint32 NextNumber(Connection& db, const QString& table, const QString& column)
{
    Recordset rs(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") FROM ") + table, db);
    const QVariant value = rs.eof() ? QVariant() : rs.field(0);
    rs.close();
    if (value.isNull())
        return 1;
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        number = double(value.toLongLong());
        ok = true;
        break;
    case QMetaType::Double:
        number = std::nearbyint(value.toDouble()); // rounds half to even
        ok = std::isfinite(number);
        break;
    default:
        // Text such as " 12 " is trimmed and parsed; text that does not parse leaves ok false and
        // raises the type error.
        number = value.toString().trimmed().toDouble(&ok);
        number = std::nearbyint(number);
        break;
    }
    if (!ok || number < double(std::numeric_limits<qint32>::min()) ||
        number > double(std::numeric_limits<qint32>::max()))
        throw DbError(QStringLiteral("Type mismatch: the largest %1 of %2 is no whole number.")
                          .arg(column, table));
    // The 32-bit maximum passes the range check above but has no successor, so it is refused here
    // before the addition could overflow.
    if (number >= double(std::numeric_limits<qint32>::max()))
        throw DbError(
            QStringLiteral("Overflow: %1 of %2 has reached its largest value.").arg(column, table));
    return qint32(number) + 1;
}

} // namespace data
