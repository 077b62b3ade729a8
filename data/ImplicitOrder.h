#pragma once

#include <QString>

namespace data {

// A query (in the program's dialect, without a trailing semicolon) with
// the order in which the file engine gives its rows made explicit for the
// server: an ORDER BY added, or the query returned as it is.
//
// A statement without ORDER BY gets its rows from the database file in the
// order of the index (or the row numbers) the engine reads: services by
// name within their type, clients by name in the pick-list, sales persons
// by code. The windows show such lists as they come, so a server must give
// them in the same order. The engine's own plan for the statement, made on
// an empty copy of the schema in memory, says which index that is.
//
// Only a SELECT from one table, without ORDER BY, GROUP BY, DISTINCT or
// a set operation, gets an order; others are left to the server.
QString WithImplicitOrder(const QString& sql);

} // namespace data
