#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace data {

class Connection;
class PgResult;

enum class CursorType { ForwardOnly, Keyset, Dynamic, Static };
enum class LockType { ReadOnly, Pessimistic, Optimistic, BatchOptimistic };

// The rows of one query. Field values are QVariant: null for NULL,
// qlonglong for whole numbers, double for decimals, QString for text and
// QDate for date columns.
//
// A forward-only result on a file streams its rows from the engine; the
// other cursor kinds, and every result from a server, read every row at
// open so that find and move first are cheap.
class Recordset {
public:
    Recordset();
    Recordset(const QString& sql, Connection& db, CursorType cursor = CursorType::ForwardOnly,
              LockType lock = LockType::ReadOnly);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void open(const QString& sql, Connection& db, CursorType cursor = CursorType::ForwardOnly,
              LockType lock = LockType::ReadOnly);
    // Opens again with a new text on the connection of the last open.
    void open(const QString& sql);
    void close();
    bool isOpen() const { return m_open; }

    // True when there is no current row; right after open exactly when
    // the result is empty.
    bool eof() const;
    void moveFirst();
    void moveNext();

    int fieldCount() const { return int(m_names.size()); }
    // True for a column declared as a date.
    bool isDateColumn(int index) const
    {
        return index >= 0 && size_t(index) < m_isDate.size() && m_isDate[size_t(index)];
    }
    QString fieldName(int index) const;
    // Position of a column by name, without regard to case ("ER.enqCode"
    // is found by "enqCode" too); an unknown name is an error.
    int indexOf(const QString& name) const;
    QVariant field(int index) const;
    QVariant field(const QString& name) const;
    // Field as text in its default text form (see SqlText.h).
    QString text(const QString& name) const;
    QString text(int index) const;
    // Appends the field's text to out as UTF-8: a stored text of a streaming
    // result or of a server's result as the engine holds it, without
    // conversion (a list of tens of thousands of rows builds its lines so);
    // any other value in its text form.
    void appendUtf8(int index, QByteArray& out) const;
    // The stored UTF-8 of a field of the current row of a streaming result
    // or a server's result when the engine holds it as text (a date column's yyyy-mm-dd included);
    // empty otherwise. Valid until the row changes.
    QByteArrayView storedUtf8(int index) const;

    // Criterion "column LIKE 'prefix*'" (any LIKE pattern): the current row
    // becomes the first row at or after it that matches; none leaves the
    // result at its end.
    void find(const QString& criterion);

private:
    void prepare(const QString& sql);
    void readFromServer(const QString& sql);
    // The stored text of a field of the current row where the engine holds
    // the value as text (a streaming result on a file, or any result from a
    // server); false otherwise.
    bool currentBytes(int index, const char** text, int* size) const;
    qsizetype bufferedRows() const;
    void step();
    void requireRow() const;
    QVariant columnValue(int index) const;
    QVariant readCurrent(int index) const;
    // The text of a stored value, shared with the last one read from the
    // same column when it is the same.
    const QString& cachedText(int index, const char* utf8, int size) const;

    Connection* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_open = false;
    bool m_buffered = false;
    bool m_atEnd = true;
    qsizetype m_position = 0; // row number of the current row
    QStringList m_names;
    std::vector<bool> m_isDate;         // declared DATE columns
    QHash<QString, int> m_index;        // lower-case name -> position
    QList<QVariantList> m_rows;         // buffered cursors on a file
    std::unique_ptr<PgResult> m_server; // a result from a server
    // Last text read per column: a value repeated from row to row (types,
    // services, statuses, cities) is shared instead of converted again.
    // ASCII texts are compared with the text itself; others keep their bytes.
    struct TextCache {
        QString text;
        std::string bytes;
        bool ascii = false;
        bool valid = false;
    };
    mutable std::vector<TextCache> m_textCache;
};

} // namespace data
