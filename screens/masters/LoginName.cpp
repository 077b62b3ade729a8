#include "screens/masters/LoginName.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"

// Looks for another executive with the trimmed login name, excluding exceptCode so a row being
// edited does not collide with itself; a row found means taken.
bool LoginNameTaken(const QString& loginName, qint32 exceptCode)
{
    data::Recordset rs(QStringLiteral("SELECT exeCode FROM mstExecutive WHERE exeUID =") +
                           data::Quote(loginName.trimmed()) + QStringLiteral(" AND exeCode<>") +
                           QString::number(exceptCode),
                       modAdmin::DbConnection);
    const bool taken = !rs.eof();
    rs.close();
    return taken;
}
