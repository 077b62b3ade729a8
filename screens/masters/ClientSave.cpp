/*
 * Writes clients to mstClient: InsertClientRecord through modAdmin::SaveWithNextNumber, which
 * hands its callback the code to use, UpdateClientRecord by a single UPDATE, and ClientNameExists
 * as the duplicate-name test used by both the window and the insert.
 */
#include "screens/masters/ClientSave.h"

#include "app/ModAdmin.h"
#include "app/NewRecord.h"
#include "data/DbError.h"
#include "data/SqlText.h"

qint32 InsertClientRecord(const ClientInput& in)
{
    return modAdmin::SaveWithNextNumber(
        QStringLiteral("mstClient"), QStringLiteral("cltCode"), [&](qint32 code) {
            // Checked again under the write lock: another program may have
            // stored the name since the window checked it.
            if (ClientNameExists(in.name))
                throw data::DbError(QStringLiteral("Name already exists"));
            // Phone and mobile are stored through NumericText here, whereas the update stores them
            // trimmed as typed.
            data::InsertClientRow(modAdmin::DbConnection, code,
                                  {in.name.trimmed(), data::NumericText(in.phone),
                                   data::NumericText(in.mobile), in.address.trimmed(),
                                   in.city.trimmed()});
        });
}

void UpdateClientRecord(qint32 code, const ClientInput& in)
{
    using data::Quote;
    // Each text is quoted with data::Quote; execute gives the number of rows changed.
    const int rows = modAdmin::DbConnection.execute(
        QStringLiteral("UPDATE mstClient SET cltName=") + Quote(in.name.trimmed()) +
        QStringLiteral(",cltAddress=") + Quote(in.address.trimmed()) + QStringLiteral(",cltCity=") +
        Quote(in.city.trimmed()) + QStringLiteral(",cltPhone =") + Quote(in.phone.trimmed()) +
        QStringLiteral(",cltMobile=") + Quote(in.mobile.trimmed()) +
        QStringLiteral(" WHERE cltCode=") + QString::number(code));
    // Zero rows changed means no client had that code, which is thrown instead of passing
    // silently.
    if (rows == 0)
        throw data::DbError(QStringLiteral("Client %1 does not exist.").arg(code));
}

bool ClientNameExists(const QString& name)
{
    return data::ClientCodeByName(modAdmin::DbConnection, name).has_value();
}
