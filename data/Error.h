#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// The one family of the program's own errors: a failure of the database,
// of a conversion or of a report. Each carries a description that the error
// report shows to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {
    }
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace data
