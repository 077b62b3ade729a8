/*
 * Checks a client's five texts and reads or writes rows of mstClient. CheckClient measures each
 * text with CharacterCount against ClientFieldWidth; the lookup and the insert build SQL text,
 * quoting every text with Quote.
 */
#include "data/Client.h"

#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/SqlText.h"

namespace data {

int ClientFieldWidth(ClientField field)
{
    // Phone and mobile take 12 characters, the other three 30; the switch lists every enumerator
    // and falls out to the shared value.
    switch (field) {
    case ClientField::Phone:
    case ClientField::Mobile:
        return 12;
    case ClientField::Name:
    case ClientField::Address:
    case ClientField::City:
        break;
    }
    return 30;
}

QString ClientFieldName(ClientField field)
{
    switch (field) {
    case ClientField::Name:
        return QStringLiteral("name");
    case ClientField::Phone:
        return QStringLiteral("phone");
    case ClientField::Mobile:
        return QStringLiteral("mobile");
    case ClientField::Address:
        return QStringLiteral("address");
    case ClientField::City:
        break;
    }
    return QStringLiteral("city");
}

qsizetype CharacterCount(const QString& text)
{
    // Counts UTF-16 units but skips a low surrogate right after a high one, so a pair counts once:
    // a letter plus one character outside the basic plane has size 3 and count 2. An unpaired
    // surrogate counts as one.
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++n;
    return n;
}

QList<ClientProblem> CheckClient(const ClientInput& in)
{
    QList<ClientProblem> problems;
    if (in.name.isEmpty())
        problems.append({ClientProblem::NoName, ClientField::Name});
    if (in.phone.isEmpty() && in.mobile.isEmpty())
        problems.append({ClientProblem::NoPhone, ClientField::Phone});
    const std::pair<ClientField, const QString*> fields[] = {{ClientField::Name, &in.name},
                                                             {ClientField::Phone, &in.phone},
                                                             {ClientField::Mobile, &in.mobile},
                                                             {ClientField::Address, &in.address},
                                                             {ClientField::City, &in.city}};
    // Each field over its width adds its own problem, after the two above.
    for (const auto& [field, text] : fields)
        if (CharacterCount(*text) > ClientFieldWidth(field))
            problems.append({ClientProblem::TooLong, field});
    return problems;
}

std::optional<qint32> ClientCodeByName(Connection& db, const QString& name)
{
    // Equality, which ignores letter case through the column's collation,
    // and takes * and ? in a name as themselves (LIKE would not).
    Recordset rs(
        QStringLiteral("SELECT cltCode FROM mstClient WHERE cltName=") + Quote(name.trimmed()), db);
    // The name was trimmed in the query; no row means no such client.
    if (rs.eof())
        return std::nullopt;
    // Read as a 64-bit number and narrowed to qint32.
    return qint32(rs.field(0).toLongLong());
}

void InsertClientRow(Connection& db, qint32 code, const ClientInput& stored)
{
    // Stores the texts untrimmed and unchecked; callers run CheckClient and ClientCodeByName
    // first.
    db.execute(QStringLiteral(
                   "INSERT INTO mstClient(cltCode,cltName,cltPhone,cltMobile,cltAddress,cltCity)"
                   "VALUES(") +
               QString::number(code) + QLatin1Char(',') + Quote(stored.name) + QLatin1Char(',') +
               Quote(stored.phone) + QLatin1Char(',') + Quote(stored.mobile) + QLatin1Char(',') +
               Quote(stored.address) + QLatin1Char(',') + Quote(stored.city) + QLatin1Char(')'));
}

} // namespace data
