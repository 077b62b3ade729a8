#pragma once

#include <QString>

// The login names of mstExecutive are unique without regard to letter case:
// the login looks a user up by name ignoring case and takes the first row,
// so two rows sharing a name would lock one of them out.

// The refusal shown when a login name is taken.
inline const QString LoginNameTakenMessage = QStringLiteral("User ID already exists!");

// True when a row other than exceptCode has the login name (trimmed), in any
// letter case, also outside ASCII: the database's own text comparison.
bool LoginNameTaken(const QString& loginName, qint32 exceptCode = 0);
