// The upgrade of a database file of an older schema version.
#include "data/Backup.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/SqlText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace data {

namespace {

// Rows that a unique key of the current version refuses, made to fit it
// before the key is made; each change is said in a note.
QStringList RepairForUniqueKeys(Connection& db)
{
    QStringList notes;
    // Login names: the login took the first row whose name matched, so a
    // later sales person with the same name (in any letter case) could not
    // log in; that person gets the name with a number after it.
    {
        struct Login {
            qint32 code;
            QString name, login;
        };
        std::vector<Login> logins;
        Recordset rs(QStringLiteral("SELECT exeCode, exeName, exeUID FROM mstExecutive WHERE "
                                    "exeUID <> '' ORDER BY exeCode"),
                     db);
        for (; !rs.eof(); rs.moveNext())
            logins.push_back({rs.field(0).toInt(), rs.text(1), rs.text(2)});
        rs.close();
        const auto taken = [&](const QString& login, size_t upTo) {
            for (size_t i = 0; i < upTo; ++i) {
                const QByteArray a = logins[i].login.toUtf8(), b = login.toUtf8();
                if (compareNoCase(a.constData(), int(a.size()), b.constData(), int(b.size())) == 0)
                    return true;
            }
            return false;
        };
        for (size_t i = 1; i < logins.size(); ++i) {
            if (!taken(logins[i].login, i))
                continue;
            QString renamed;
            for (int n = 2; renamed.isEmpty() || taken(renamed, logins.size()); ++n) {
                const QString number = QString::number(n);
                renamed = logins[i].login.left(10 - number.size()) + number;
            }
            db.execute(QStringLiteral("UPDATE mstExecutive SET exeUID=%1 WHERE exeCode=%2")
                           .arg(Quote(renamed))
                           .arg(logins[i].code));
            notes << QStringLiteral("The login name of %1 was \"%2\", which another sales person "
                                    "had; it is now \"%3\".")
                         .arg(logins[i].name, logins[i].login, renamed);
            logins[i].login = renamed;
        }
    }
    // Targets: one per sales person, month and year. Of several, the one
    // entered last is kept; the copy made before the upgrade holds them all.
    {
        Recordset rs(QStringLiteral("SELECT T.trNo, T.exeCode, T.trMonth, T.trYear FROM trnTarget "
                                    "AS T WHERE EXISTS (SELECT 1 FROM trnTarget AS L WHERE "
                                    "L.exeCode=T.exeCode AND L.trMonth=T.trMonth AND "
                                    "L.trYear=T.trYear AND L.trNo>T.trNo)"),
                     db);
        QStringList removed;
        for (; !rs.eof(); rs.moveNext()) {
            removed << rs.text(0);
            notes << QStringLiteral("Target %1 (sales person %2, month %3 of %4) was removed: a "
                                    "later target of the same month is kept.")
                         .arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
        }
        rs.close();
        for (const QString& no : removed)
            db.execute(QStringLiteral("DELETE FROM trnTarget WHERE trNo=") + no);
    }
    return notes;
}

} // namespace

// Brings a file of an older version to the current schema: each table is
// made anew from its current definition and its rows copied over (with
// their row numbers), then the indexes are made. Files of the first
// version recorded no version (0) and named the program's collation.
void Connection::upgrade(int from, const QString& key)
{
    const int version = from == 0 ? 1 : from;
    const QFileInfo info(m_path);
    const QString folder = Backup::folderFor(m_path);
    const QString copy =
        Backup::freeName(folder + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral("-version%1-").arg(version) +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral(".MDB"));
    const auto failed = [&](const QString& why) {
        return DbError(QStringLiteral("The database file '%1' could not be upgraded from schema "
                                      "version %2 to %3: %4")
                           .arg(m_path)
                           .arg(version)
                           .arg(Schema::Version)
                           .arg(why));
    };
    if (!QDir().mkpath(folder))
        throw failed(QStringLiteral("the backup folder '%1' cannot be made. The file was not "
                                    "changed.")
                         .arg(folder));
    try {
        Backup::copy(m_db, copy, key);
    } catch (const DbError& e) {
        throw failed(e.description() + QStringLiteral(" The file was not changed."));
    }
    try {
        Transaction tx(*this);
        static const QRegularExpression name(QStringLiteral("^CREATE TABLE (\\w+)"));
        for (const QString& create : Schema::tables()) {
            const QString table = name.match(create).captured(1);
            const QString old = QStringLiteral("korvane_old_") + table;
            executeNative(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, old));
            executeNative(create);
            // The columns both have; the row number too, unless the table
            // names it as its key column.
            const QStringList oldColumns = columnsOf(old);
            QStringList common;
            bool keyColumn = false;
            for (const QString& column : columnsOf(table, &keyColumn))
                if (oldColumns.contains(column, Qt::CaseInsensitive))
                    common << column;
            const QString list = (keyColumn ? QString() : QStringLiteral("rowid, ")) +
                                 common.join(QStringLiteral(", "));
            executeNative(
                QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(table, list, old));
            executeNative(QStringLiteral("DROP TABLE %1").arg(old));
        }
        m_upgradeNotes = RepairForUniqueKeys(*this);
        for (const QString& index : Schema::indexes())
            executeNative(index);
        executeNative(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version));
        tx.commit();
    } catch (const DbError& e) {
        throw failed(e.description() +
                     QStringLiteral(" The file was not changed; the copy made before the upgrade "
                                    "is '%1'.")
                         .arg(copy));
    }
    m_upgradeBackup = copy;
}

} // namespace data
