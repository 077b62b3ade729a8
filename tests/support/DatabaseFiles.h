#pragma once

// Database files as tests of the file itself need them: every row of a
// file, a raw handle, and files of the first schema version.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace data {
class Connection;
}

// Every row of every table in row order, one text a row: two files with
// the same dump hold the same data.
QStringList DumpAllRows(data::Connection& db);

// A raw handle on a file, keyed with the program's key, with the comparison
// that first-version files name in their schema; closed by the caller.
sqlite3* OpenRawFile(const QString& path);

// Writes a file as the tool made it before versions were recorded (the
// first schema, version 0) with the rows of the statements; returns the
// engine's error, empty when all went well.
QString WriteFirstVersionFile(const QString& path, const QStringList& rows);
