#pragma once

// A throw-away PostgreSQL server for tests: a new cluster in a temporary
// folder (UTF-8, C.UTF-8 locale), reached only through a Unix socket in
// that folder, stopped and removed when the object goes.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PgServer {
public:
    PgServer() = default;
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Creates the cluster and starts the server; false with error() set
    // when it cannot (the server programs missing among them).
    bool start();
    // Before start: the role logs in with its password (scram-sha-256)
    // instead of being trusted.
    void requirePasswordFor(const QString& role) { m_passwordRoles << role; }
    void stop();
    QString error() const { return m_error; }

    // libpq connection parameters for the server's own database "postgres".
    QString connectionInfo() const;

private:
    bool run(const QString& program, const QStringList& args, int timeoutMs);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_error;
    bool m_running = false;
    bool m_asPostgresUser = false;
    QStringList m_passwordRoles;
};
