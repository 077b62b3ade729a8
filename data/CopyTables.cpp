/*
 * Copies rows table by table from a source connection into an empty target. Each source row is
 * rendered as SQL literals and batched into multi-row INSERT statements on the target, all inside
 * one target transaction. That transaction commits only after every table's row counts agree.
 * Scratch tables are skipped, and a target table that already holds rows stops the copy. On a
 * server, the sequence behind the service numbers is moved past the copied rows.
 */
#include "data/CopyTables.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlText.h"

#include <QDate>

namespace data {

namespace {

// Rows per INSERT: few round trips, statements of a few hundred kilobytes.
constexpr int RowsPerStatement = 400;

// Picks the literal by the value's type. A value with no type becomes NULL and integers become
// plain digits. Doubles get 17 significant digits, so the copied value reads back equal. Dates go
// between hashes as dd/MM/yyyy, and anything else goes through Quote as text.
QString literal(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return QLatin1Char('#') + value.toDate().toString(QStringLiteral("dd/MM/yyyy")) +
               QLatin1Char('#');
    default:
        return Quote(value.toString());
    }
}

qint64 countRows(Connection& db, const QString& table)
{
    Recordset rs(QStringLiteral("SELECT COUNT(*) FROM ") + table, db);
    // An empty result counts as 0 rows.
    return rs.eof() ? 0 : rs.field(0).toLongLong();
}

} // namespace

QList<CopiedTable> CopyTables(Connection& from, Connection& to)
{
    QList<CopiedTable> copied;
    Transaction tx(to);
    for (const QString& table : Connection::requiredTables()) {
        if (Schema::scratchTables().contains(table))
            continue;
        // Checked before any insert into this table, so rows already in the target are never mixed
        // with copied ones.
        if (countRows(to, table) != 0)
            throw DbError(QStringLiteral("The table %1 of %2 holds rows already; nothing was "
                                         "copied.")
                              .arg(table, to.displayName()));
        Recordset rs(QStringLiteral("SELECT * FROM ") + table, from);
        QStringList names;
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
        const QString head =
            QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QLatin1Char(',')));
        qint64 rows = 0;
        QStringList values;
        // Sends the batched rows as one statement and empties the batch. An empty batch sends
        // nothing, so the last call after the loop does no harm when the row count is a multiple
        // of RowsPerStatement. Engine errors are thrown again with the table name added and the
        // engine's code kept.
        const auto flush = [&] {
            if (values.isEmpty())
                return;
            try {
                to.execute(head + values.join(QLatin1Char(',')));
            } catch (const DbError& e) {
                throw DbError(
                    QStringLiteral("A row of %1 cannot be copied: %2").arg(table, e.description()),
                    e.code());
            }
            values.clear();
        };
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << literal(rs.field(i));
            values << QLatin1Char('(') + row.join(QLatin1Char(',')) + QLatin1Char(')');
            ++rows;
            // With 1000 rows the statements carry 400 and 400 rows, then 200 at the last flush.
            if (values.size() == RowsPerStatement)
                flush();
        }
        flush();
        rs.close();
        // The source is counted again after reading. Rows added or removed there during the copy,
        // or rows the target did not keep, therefore show up as a mismatch.
        const qint64 source = countRows(from, table), target = countRows(to, table);
        if (source != rows || target != rows)
            throw DbError(QStringLiteral("The copy of %1 does not match: %2 row(s) read, %3 in "
                                         "the source and %4 in the target; nothing was copied.")
                              .arg(table)
                              .arg(rows)
                              .arg(source)
                              .arg(target));
        copied << CopiedTable{table, rows};
    }
    // The service numbers go on after the copied ones.
    if (to.server())
        to.executeNative(QStringLiteral("SELECT setval(pg_get_serial_sequence('mstservice', "
                                        "'no'), COALESCE(MAX(No), 0) + 1, false) FROM "
                                        "mstService"));
    // Reached only when every table passed its checks. The setval above, with false, makes the
    // next number drawn MAX(No)+1: 38 after a largest No of 37, or 1 for an empty table.
    tx.commit();
    return copied;
}

} // namespace data
