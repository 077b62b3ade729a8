/*
 * Imports clients from CSV text, all or nothing. readHeader maps the header line to fields; each
 * later record is trimmed, checked with CheckClient and against names earlier in the file, then,
 * in one transaction, against stored names. If any record has a problem the result lists each one
 * by line and nothing is written; otherwise each record gets the next client code and is inserted,
 * and the transaction is committed.
 */
#include "data/ClientImport.h"

#include "data/Client.h"
#include "data/Connection.h"
#include "data/Csv.h"
#include "data/NextNumber.h"
#include "data/SqlDialect.h"

#include <QFile>
#include <array>
#include <map>
#include <optional>

namespace data {

namespace {

// The number of ClientField values; array positions follow their order, Name to City.
constexpr int FieldCount = 5;

// The field a header name stands for; Ignored for the code column of an
// exported client file.
enum class Column { Field, Ignored, Unknown };

// Trims the heading and drops a leading "clt" in any case, so "cltName", "NAME" and " name " all
// mean the name field, and "code" or "cltCode" is ignored. Sets *field only for Column::Field.
Column headerColumn(const QString& heading, ClientField* field)
{
    static const std::pair<const char*, ClientField> names[] = {{"name", ClientField::Name},
                                                                {"phone", ClientField::Phone},
                                                                {"mobile", ClientField::Mobile},
                                                                {"address", ClientField::Address},
                                                                {"city", ClientField::City}};
    QString name = heading.trimmed();
    if (name.startsWith(QLatin1String("clt"), Qt::CaseInsensitive))
        name = name.mid(3);
    for (const auto& [text, f] : names) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            *field = f;
            return Column::Field;
        }
    }
    if (name.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
        return Column::Ignored;
    return Column::Unknown;
}

// Returns a reference into in, so the caller can assign the field chosen by value.
QString& fieldOf(ClientInput& in, ClientField field)
{
    switch (field) {
    case ClientField::Name:
        return in.name;
    case ClientField::Phone:
        return in.phone;
    case ClientField::Mobile:
        return in.mobile;
    case ClientField::Address:
        return in.address;
    case ClientField::City:
        break;
    }
    return in.city;
}

// Where each field stands in a record (-1: not in the file). Throws Error
// listing everything wrong with the header.
std::array<qsizetype, FieldCount> readHeader(const CsvRow& header)
{
    std::array<qsizetype, FieldCount> at;
    at.fill(-1);
    QStringList faults;
    // Every fault is gathered before throwing, so one message names all that is wrong with the
    // header.
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        const QString& heading = header.fields[i];
        ClientField field{};
        switch (headerColumn(heading, &field)) {
        case Column::Field:
            // A second heading for the same field is a fault; the first one's position stays.
            if (at[size_t(field)] >= 0)
                faults << QStringLiteral("the column \"%1\" is named twice").arg(heading.trimmed());
            else
                at[size_t(field)] = i;
            break;
        case Column::Ignored:
            break;
        case Column::Unknown:
            faults << (heading.trimmed().isEmpty()
                           ? QStringLiteral("column %1 has no name").arg(i + 1)
                           : QStringLiteral("unknown column \"%1\"").arg(heading.trimmed()));
            break;
        }
    }
    // Name is required, and at least one of phone and mobile, matching what CheckClient asks of
    // each client.
    if (at[size_t(ClientField::Name)] < 0)
        faults << QStringLiteral("the column name is missing");
    if (at[size_t(ClientField::Phone)] < 0 && at[size_t(ClientField::Mobile)] < 0)
        faults << QStringLiteral("the columns phone and mobile are both missing (one is needed)");
    if (!faults.isEmpty())
        throw Error(QStringLiteral("line %1: %2. The header names the columns name, phone, "
                                   "mobile, address and city, in any order.")
                        .arg(header.line)
                        .arg(faults.join(QStringLiteral("; "))));
    return at;
}

// The text for one problem: a too-long mobile gives "the mobile is longer than 12 characters".
QString reasonFor(const ClientProblem& p)
{
    switch (p.kind) {
    case ClientProblem::NoName:
        return QStringLiteral("the name is blank");
    case ClientProblem::NoPhone:
        return QStringLiteral("neither a phone nor a mobile number");
    case ClientProblem::TooLong:
        break;
    }
    return QStringLiteral("the %1 is longer than %2 characters")
        .arg(ClientFieldName(p.field))
        .arg(ClientFieldWidth(p.field));
}

// Names ordered as the database's collation orders them: two names that
// differ only in letter case (also outside ASCII) are the same key.
struct NoCaseLess {
    bool operator()(const QByteArray& a, const QByteArray& b) const
    {
        // Keys are the names' UTF-8 bytes, the form compareNoCase takes.
        return compareNoCase(a.constData(), int(a.size()), b.constData(), int(b.size())) < 0;
    }
};

// One non-blank record: its line in the file, its trimmed texts and every reason it cannot be
// imported.
struct Row {
    qsizetype line;
    ClientInput in;
    QStringList reasons;
};

} // namespace

ClientImportResult ImportClients(Connection& db, const QByteArray& csv)
{
    const QList<CsvRow> records = ReadCsv(csv);
    if (records.isEmpty())
        throw Error(QStringLiteral("The file is empty: it has no header line."));
    const std::array<qsizetype, FieldCount> at = readHeader(records.first());
    // Every record must have as many fields as the header, ignored columns included.
    const qsizetype width = records.first().fields.size();

    // Checks that need no database.
    std::vector<Row> rows;
    std::map<QByteArray, qsizetype, NoCaseLess> seen; // name -> first line
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRow& record = records[r];
        bool blank = true;
        for (const QString& f : record.fields)
            blank = blank && f.trimmed().isEmpty();
        // A record whose fields are all blank is skipped without a reason, whatever its field
        // count.
        if (blank)
            continue;
        Row row{record.line, {}, {}};
        // With a wrong field count the fields are not read, so the row has no name and is neither
        // checked for duplicates nor looked up in the database.
        if (record.fields.size() != width) {
            row.reasons << QStringLiteral("%1 field(s) where the header has %2")
                               .arg(record.fields.size())
                               .arg(width);
            rows.push_back(row);
            continue;
        }
        for (int f = 0; f < FieldCount; ++f)
            if (at[size_t(f)] >= 0)
                fieldOf(row.in, ClientField(f)) = record.fields[at[size_t(f)]].trimmed();
        for (const ClientProblem& p : CheckClient(row.in))
            row.reasons << reasonFor(p);
        if (!row.in.name.isEmpty()) {
            // The first line with a name keeps it; each later line with the same name, in any
            // letter case, gets a reason naming that first line.
            const auto [it, added] = seen.emplace(row.in.name.toUtf8(), row.line);
            if (!added)
                row.reasons << QStringLiteral("the name \"%1\" is also on line %2")
                                   .arg(row.in.name)
                                   .arg(it->second);
        }
        rows.push_back(row);
    }

    // Names against the database, and the inserts, under one write lock:
    // no other program can store a name or take a code in between.
    Transaction tx(db);
    // Every named row is looked up, so a row can list both file problems and a stored duplicate.
    for (Row& row : rows) {
        if (row.in.name.isEmpty())
            continue;
        if (const std::optional<qint32> code = ClientCodeByName(db, row.in.name))
            row.reasons << QStringLiteral("a client named \"%1\" exists already (code %2)")
                               .arg(row.in.name)
                               .arg(*code);
    }
    ClientImportResult result;
    for (const Row& row : rows)
        if (!row.reasons.isEmpty())
            result.problems.append({row.line, row.reasons.join(QStringLiteral("; "))});
    if (!result.problems.isEmpty())
        return result; // rolled back: nothing was written
    // Rows take codes from NextNumber one at a time in file order; firstCode and lastCode are the
    // first and last given. With no rows, added stays 0 and the empty transaction commits.
    for (const Row& row : rows) {
        const qint32 code = NextNumber(db, QStringLiteral("mstClient"), QStringLiteral("cltCode"));
        InsertClientRow(db, code, row.in);
        if (result.added++ == 0)
            result.firstCode = code;
        result.lastCode = code;
    }
    tx.commit();
    return result;
}

ClientImportResult ImportClientsFile(Connection& db, const QString& path)
{
    // Reads the whole file into memory; an unreadable file throws Error with the system's reason
    // before the database is touched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return ImportClients(db, file.readAll());
}

} // namespace data
