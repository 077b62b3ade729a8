#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace data {

class Connection;

// A client's five texts (table mstClient), as typed into the client window
// or read from a file.
struct ClientInput {
    QString name;
    QString phone;
    QString mobile;
    QString address;
    QString city;
};

// In the order of the client window's fields.
enum class ClientField { Name, Phone, Mobile, Address, City };

// The most characters a field takes (the database refuses longer texts).
int ClientFieldWidth(ClientField field);
// The field in words: "name", "phone", "mobile", "address", "city".
QString ClientFieldName(ClientField field);
// The number of characters of a text as the database counts them (a
// character outside the basic plane is one, not two).
qsizetype CharacterCount(const QString& text);

// One thing wrong with a client's texts, and the field to correct.
struct ClientProblem {
    enum Kind { NoName, NoPhone, TooLong };
    Kind kind;
    ClientField field;
};

// The checks of a new client's texts, every failing one in this order: no
// name (exactly empty: blanks count as text), neither phone nor mobile, then
// each field longer than its width. The texts are checked as given; the
// caller trims them first where it stores them trimmed. Whether the name is
// free is ClientCodeByName's question.
QList<ClientProblem> CheckClient(const ClientInput& in);

// The code of the client of that name (trimmed, letters compared without
// regard to case, also outside ASCII); none when there is no such client.
std::optional<qint32> ClientCodeByName(Connection& db, const QString& name);

// Inserts one client with the texts exactly as given.
void InsertClientRow(Connection& db, qint32 code, const ClientInput& stored);

} // namespace data
