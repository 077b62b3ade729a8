#pragma once

#include "data/Error.h"

namespace data {

// The error of the database layer. Windows show description().
class DbError : public Error {
public:
    explicit DbError(const QString& description, int code = 0) : Error(description), m_code(code) {}
    // The engine's result code where the error came from the engine, else 0.
    int code() const { return m_code; }
    // A primary key or unique value that exists already (the engine's
    // extended codes for a PRIMARY KEY and a UNIQUE constraint).
    bool isDuplicateKey() const { return m_code == 1555 || m_code == 2067; }

private:
    int m_code;
};

} // namespace data
