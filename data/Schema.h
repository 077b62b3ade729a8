#pragma once

#include <QStringList>

namespace data {

// The one definition of the database: every table, column and index.
// Text columns use SQLite's own NOCASE collation, so that any SQLite tool
// given the key reads, checks and writes the file; the program compares
// non-ASCII letters without regard to case on top of it (see
// translateSql). Dates are declared DATE and stored as yyyy-mm-dd so that
// they sort and compare as dates.
namespace Schema {

// The schema version recorded in the file (PRAGMA user_version). Version 1
// is the first layout, whose text columns named the program's own
// collation; its files recorded no version (0).
constexpr int Version = 2;

// Tables and indexes of the current version, in creation order.
const QStringList& statements();
// The tables of the current version alone (CREATE TABLE statements).
const QStringList& tables();
// The indexes of the current version alone (CREATE INDEX statements).
const QStringList& indexes();
// The same tables and indexes for a PostgreSQL database, in creation
// order.
const QStringList& postgresStatements();
// The indexes of a PostgreSQL database alone.
const QStringList& postgresIndexes();
// Whether a column of that name (in any letter case) is a text column of
// some table.
bool isTextColumn(const QString& name);
// The first version's statements, as the tool wrote them before versions
// were recorded: for tests of the upgrade.
QStringList firstVersionStatements();
// True when every table that has a column of this name declares it TEXT
// ("Month" is text in one table and a number in others: false).
bool isTextInEveryTable(const QString& name);
// A column's name as the table spells it ("exeName" for "exename"), as
// the first table that has it spells it when the table is not one of the
// program's, or the name as given when no table has it.
QString spelledColumn(const QString& table, const QString& name);
// The table's whole-number primary key column ("cltCode"), or empty.
QString rowKey(const QString& table);
// The tables the printout and the charts fill and read back within one
// transaction: on a server each connection has its own.
const QStringList& scratchTables();

} // namespace Schema

} // namespace data
