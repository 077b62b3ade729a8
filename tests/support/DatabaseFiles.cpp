/*
 * Gives tests direct access to database files. It can dump every row of the required tables as
 * text, open a raw engine handle with the program's key and its UNOCASE collation, and write a
 * first-version file through that same raw handle.
 */
#include "DatabaseFiles.h"

#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QFile>
#include <sqlite3.h>

QStringList DumpAllRows(data::Connection& db)
{
    QStringList out;
    for (const QString& table : data::Connection::requiredTables()) {
        // Ordering by rowid makes the dump follow the stored row order, so two files holding the
        // same data in the same order give equal lists.
        data::Recordset rs(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table), db);
        for (; !rs.eof(); rs.moveNext()) {
            // Each line starts with its table name, then every field as text, all joined by '|'.
            QStringList row{table};
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.field(i).toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

sqlite3* OpenRawFile(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray k = data::Connection::databasePassword().toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    // The collation is registered before any statement runs, so schema statements that name
    // UNOCASE can be executed.
    sqlite3_create_collation(db, "UNOCASE", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                                 return data::compareNoCase(static_cast<const char*>(a), na,
                                                            static_cast<const char*>(b), nb);
                             });
    return db;
}

QString WriteFirstVersionFile(const QString& path, const QStringList& rows)
{
    sqlite3* db = OpenRawFile(path);
    QString error;
    // Schema statements run first, then the caller's rows. The first failure stops the loop, and
    // its message names the failing statement.
    for (const QString& s : data::Schema::firstVersionStatements() + rows) {
        char* err = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            error = QString::fromUtf8(err) + QStringLiteral(" in ") + s;
            sqlite3_free(err);
            break;
        }
    }
    sqlite3_close(db);
    return error;
}
