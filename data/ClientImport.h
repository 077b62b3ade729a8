#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace data {

class Connection;

// A row of a client file that is refused, with the line it begins on.
struct ImportProblem {
    qsizetype line = 0;
    QString reason;
};

struct ClientImportResult {
    // Every refused row; when there is any, nothing was written.
    QList<ImportProblem> problems;
    // Clients added, with the first and last code given (0 when none).
    int added = 0;
    qint32 firstCode = 0;
    qint32 lastCode = 0;
};

// Adds the clients of a CSV file (Csv.h) to mstClient, all or none.
//
// The header line names the columns name, phone, mobile, address and city
// in any order, letter case ignored; name is required, and phone or mobile.
// The names of an exported mstClient.csv (cltName, cltPhone, ...) are taken
// too, and its cltCode column (or code) is passed over: every client gets a
// new code, the next free one as the client window makes it. A column of
// another name, or a name twice, refuses the file (Error).
//
// Every field is trimmed and checked as the client window checks a new
// client (a name; a phone or a mobile number; the widths of the fields);
// names must be new, letter case ignored, both against the database and
// within the file. Lines whose fields are all blank are passed over. Texts
// are stored trimmed; phone and mobile as they stand in the file.
//
// The check and the inserts run in one write transaction. If any row is
// refused, the result lists every refused row and nothing is written.
// Throws CsvError for text that is no CSV, Error for a bad header and
// DbError when the database fails (then nothing is written either).
ClientImportResult ImportClients(Connection& db, const QByteArray& csv);

// The same, reading the file (Error when it cannot be read).
ClientImportResult ImportClientsFile(Connection& db, const QString& path);

} // namespace data
