#pragma once

#include <QList>
#include <QString>

namespace data {

class Connection;

// A table copied by CopyTables, with the rows in each database after it.
struct CopiedTable {
    QString table;
    qint64 rows = 0;
};

// Copies every row of the program's tables (all but the scratch tables of
// the printout and the charts) from one database into another that holds
// the tables but no rows yet: a database file onto a server as the office
// moves from one desk to several. All in one transaction of the target;
// each table's rows are counted in both afterwards, and a difference, or
// any row the target refuses, rolls everything back and raises a DbError
// naming the table.
QList<CopiedTable> CopyTables(Connection& from, Connection& to);

} // namespace data
