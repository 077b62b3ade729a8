#pragma once

#include <QString>

// The engine the fixture databases of a test program live on: database
// files, or with KORVANE_TEST_ENGINE=postgresql in the environment one
// throw-away PostgreSQL server the program starts at its first database
// (and stops at its end). The same test functions run on both.
bool TestOnServer();

// On the server: the connection parameters of an empty database with the
// program's tables, not in use by another live fixture (a database of an
// earlier fixture is emptied and given again). Fails the program when the
// server cannot be started.
QString TakeServerDatabase();
// Gives a database of TakeServerDatabase back.
void ReturnServerDatabase(const QString& conninfo);
// Connection parameters of the server's administrative database.
QString ServerAdminInfo();

// An ORDER BY list that gives the status records of an enquiry in the order
// they were written: the row numbers of a file; on a server, which numbers
// no rows, by follow-up date with each past record before the current one.
QString StatusRecordOrder();

// Skips the current test function on the server, for what only a database
// file has (its bytes, its own engine's handle, its backups).
#define SKIP_ON_SERVER(why)                                                                        \
    do {                                                                                           \
        if (TestOnServer())                                                                        \
            QSKIP("database files only: " why);                                                    \
    } while (false)
