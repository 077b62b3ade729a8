#pragma once

#include "data/Connection.h"
#include "data/PgConnection.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

// Records the text of every statement the engine starts on a connection
// while it lives (BEGIN and COMMIT included), in order; on a server, the
// texts sent to it.
class StatementTrace {
public:
    explicit StatementTrace(data::Connection& db) : m_db(db.handle()), m_server(db.server())
    {
        if (m_server)
            m_server->setTrace([this](const QString& sql) { m_statements << sql.trimmed(); });
        else
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::record, this);
    }
    ~StatementTrace()
    {
        if (m_server)
            m_server->setTrace({});
        else
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    const QStringList& statements() const { return m_statements; }
    void clear() { m_statements.clear(); }

    // True when every statement naming the table, from the first to the
    // last, ran inside one transaction: after one BEGIN and before its
    // COMMIT, with no other BEGIN, COMMIT or ROLLBACK between.
    bool inOneTransaction(const QString& table) const
    {
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < m_statements.size(); ++i)
            if (m_statements[i].contains(table, Qt::CaseInsensitive)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (first < 0)
            return false;
        // The nearest control statement before the first one must be BEGIN.
        qsizetype begin = -1;
        for (qsizetype i = first; i >= 0; --i)
            if (isControl(m_statements[i])) {
                if (m_statements[i].startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive))
                    begin = i;
                break;
            }
        if (begin < 0)
            return false;
        for (qsizetype i = first; i <= last; ++i)
            if (isControl(m_statements[i]))
                return false;
        for (qsizetype i = last + 1; i < m_statements.size(); ++i)
            if (isControl(m_statements[i]))
                return m_statements[i].startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive);
        return false;
    }

private:
    static bool isControl(const QString& sql)
    {
        const QString s = sql.trimmed();
        return s.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive) ||
               s.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive) ||
               s.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) ||
               s.startsWith(QLatin1String("END"), Qt::CaseInsensitive);
    }
    static int record(unsigned type, void* context, void*, void* text)
    {
        if (type == SQLITE_TRACE_STMT && text) {
            const QString sql = QString::fromUtf8(static_cast<const char*>(text));
            // Statements run inside triggers start with "--"; not ours.
            if (!sql.startsWith(QLatin1String("--")))
                static_cast<StatementTrace*>(context)->m_statements << sql.trimmed();
        }
        return 0;
    }

    sqlite3* m_db;
    data::PgConnection* m_server;
    QStringList m_statements;
};
