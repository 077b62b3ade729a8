#include "data/Export.h"

#include "data/Connection.h"
#include "data/Csv.h"
#include "data/PgConnection.h"
#include "data/Recordset.h"
#include "data/SqlText.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace data {

namespace {

// Columns that never leave the database.
bool secret(const QString& column)
{
    return column.compare(QLatin1String("exePassword"), Qt::CaseInsensitive) == 0;
}

// A name as an SQL identifier, whatever characters it holds.
QString identifier(const QString& name)
{
    // A plain name stays plain: a server folds it as the program's own
    // statements are folded.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void write(QSaveFile& file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

// A read transaction: every table is read at the same moment, and no
// writer is kept waiting longer than the engine needs. Nothing is written;
// it ends with a rollback.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& db) : m_db(db)
    {
        m_db.executeNative(QStringLiteral("BEGIN"));
    }
    ~ReadTransaction()
    {
        try {
            m_db.rollbackTrans();
        } catch (...) {
            // Only reads happened; the engine ends the transaction on close.
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& m_db;
};

} // namespace

QString ExportText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // NULL as empty text, whole numbers without a fraction, other numbers
    // in plain decimal notation: the text form used everywhere else.
    return FieldText(value);
}

QStringList ExportableTables(Connection& db)
{
    if (db.server()) {
        // The server's catalogue spells names in lower case: the program's
        // own spelling of its tables is used; the version table is no data.
        QStringList tables;
        Recordset rs(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                    "table_schema = 'public' AND table_type = 'BASE TABLE'"),
                     db);
        for (; !rs.eof(); rs.moveNext()) {
            QString name = rs.text(0);
            for (const QString& known : Connection::requiredTables())
                if (known.compare(name, Qt::CaseInsensitive) == 0)
                    name = known;
            if (name != PgConnection::metaTable())
                tables << name;
        }
        std::sort(tables.begin(), tables.end());
        return tables;
    }
    QStringList tables;
    Recordset rs(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
                 db);
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(0);
        // The engine's own tables are no data of the program.
        if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            tables << name;
    }
    return tables;
}

QStringList ExportedColumns(Connection& db, const QString& table)
{
    Recordset rs(QStringLiteral("SELECT * FROM ") + identifier(table) + QStringLiteral(" LIMIT 0"),
                 db);
    QStringList columns;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (!secret(rs.fieldName(i)))
            columns << rs.fieldName(i);
    return columns;
}

QList<ExportedTable> ExportTables(Connection& db, const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Cannot make the folder %1.").arg(folder));
    const QDir dir(folder);
    QList<ExportedTable> done;
    const ReadTransaction snapshot(db);
    for (const QString& table : ExportableTables(db)) {
        const QStringList columns = ExportedColumns(db, table);
        ExportedTable out{table, dir.absoluteFilePath(table + QStringLiteral(".csv")), 0};
        QSaveFile file(out.file);
        if (!file.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Cannot write %1: %2").arg(out.file, file.errorString()));
        write(file, CsvRecord(columns));
        QStringList selected;
        for (const QString& column : columns)
            selected << identifier(column);
        Recordset rs(QStringLiteral("SELECT ") + selected.join(QLatin1Char(',')) +
                         QStringLiteral(" FROM ") + identifier(table),
                     db);
        QStringList fields;
        for (; !rs.eof(); rs.moveNext()) {
            fields.clear();
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << ExportText(rs.field(i));
            write(file, CsvRecord(fields));
            ++out.rows;
        }
        if (!file.commit())
            throw Error(QStringLiteral("Cannot write %1: %2").arg(out.file, file.errorString()));
        done << out;
    }
    return done;
}

} // namespace data
