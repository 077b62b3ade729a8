/*
 * Writes and reads comma-separated text. CsvField and CsvRecord quote only the fields that need it
 * and end each record with CR LF. ReadCsv first turns the bytes into text through decodeUtf8,
 * which reports bad UTF-8 with its line. It then scans the text once, character by character,
 * keeping the line of the current position so that every CsvError and CsvRow names its line.
 */
#include "data/Csv.h"

#include <QStringDecoder>

namespace data {

QString CsvField(const QString& text)
{
    // The first pass only decides whether quoting is needed, so a plain field is returned as it
    // stands.
    bool quote = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n')) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // Each quote is doubled: a"b is written as "a""b".
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString CsvRecord(const QStringList& fields)
{
    QString out;
    // An empty list gives a record that is only CR LF.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += CsvField(fields[i]);
    }
    out += QLatin1String("\r\n");
    return out;
}

namespace {

// The bytes as text, line by line so that a byte sequence that is not UTF-8
// is reported with its line (a line feed never occurs inside the encoding
// of another character).
QString decodeUtf8(const QByteArray& bytes)
{
    // A UTF-8 byte order mark at the very start is dropped.
    qsizetype from = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        from = 3;
    QString text;
    text.reserve(bytes.size() - from);
    qsizetype line = 1;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        // A fresh decoder for each line keeps an error inside that line's slice, so its number can
        // be reported. ConvertInitialBom keeps a BOM-like sequence at the start of a later line as
        // a character instead of dropping it.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        text += decoder.decode(QByteArrayView(bytes).sliced(from, end - from));
        if (decoder.hasError())
            throw CsvError(line, QStringLiteral("the text is not UTF-8"));
        // Lines are counted as the reader counts them: a lone CR ends one too.
        for (qsizetype i = from; i < end; ++i)
            if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= end || bytes[i + 1] != '\n')))
                ++line;
        // Only LF splits the slices, so a line ended by a lone CR shares its slice with the next
        // one. The count still advances for both: a, CR, b, LF counts 2 breaks.
        from = end;
    }
    return text;
}

} // namespace

QList<CsvRow> ReadCsv(const QByteArray& utf8)
{
    const QString text = decodeUtf8(utf8);
    const qsizetype n = text.size();
    QList<CsvRow> rows;
    qsizetype line = 1; // line of the character at i
    qsizetype i = 0;
    // A line break at i: CR LF, LF or CR; returns its length, 0 if none.
    auto lineBreak = [&text, n](qsizetype at) -> qsizetype {
        if (at >= n)
            return 0;
        if (text[at] == QLatin1Char('\r'))
            return at + 1 < n && text[at + 1] == QLatin1Char('\n') ? 2 : 1;
        return text[at] == QLatin1Char('\n') ? 1 : 0;
    };
    // Empty text gives no rows. After a final line break i equals n, so no empty record follows
    // it.
    while (i < n) {
        CsvRow row;
        row.line = line;
        // One field per pass; the record ends at a line break or the end.
        for (;;) {
            QString field;
            if (i < n && text[i] == QLatin1Char('"')) {
                // Kept so that an unclosed quote is reported on the line where it opened, not at
                // the end of the text.
                const qsizetype opened = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        throw CsvError(opened, QStringLiteral("a quoted field is not closed"));
                    if (text[i] == QLatin1Char('"')) {
                        // A doubled quote inside a quoted field stands for one quote.
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A break inside quotes is kept exactly, CR LF included, and still advances
                    // the line count.
                    if (const qsizetype b = lineBreak(i)) {
                        field += text.sliced(i, b);
                        i += b;
                        ++line;
                        continue;
                    }
                    field += text[i++];
                }
                // After the closing quote only a comma, a line break or the end may follow, so
                // "ab"c throws.
                if (i < n && text[i] != QLatin1Char(',') && lineBreak(i) == 0)
                    throw CsvError(line, QStringLiteral("text after the closing quote of a field"));
            } else {
                const qsizetype start = i;
                while (i < n && text[i] != QLatin1Char(',') && lineBreak(i) == 0) {
                    if (text[i] == QLatin1Char('"'))
                        throw CsvError(line, QStringLiteral("a quote inside a field that does not "
                                                            "begin with a quote"));
                    ++i;
                }
                field = text.sliced(start, i - start);
            }
            row.fields << field;
            // A comma always starts another field, so a trailing comma at the end of the text, as
            // in a, gives a second, empty field.
            if (i < n && text[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            // A line break ends the record and is consumed; at the end of the text there is
            // nothing to consume. An empty line therefore yields one empty field.
            if (const qsizetype b = lineBreak(i)) {
                i += b;
                ++line;
            }
            break;
        }
        rows << row;
    }
    return rows;
}

} // namespace data
