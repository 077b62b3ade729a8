#include "data/SqlDialect.h"

#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlText.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

namespace data {

namespace {

enum class Tok { Space, String, Date, Number, Word, Other };

struct Token {
    Tok kind;
    QString text; // translated text of the token
    QString raw;  // as written
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

int monthOfName(const QString& name)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString lower = name.toLower();
    if (lower.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const QLatin1String abbrev(names[i]);
        if (lower == abbrev)
            return i + 1;
        // Full month names are read too.
        const QString full = QDate(2000, i + 1, 1).toString(QStringLiteral("MMMM")).toLower();
        if (lower == full)
            return i + 1;
    }
    return 0;
}

std::vector<Token> tokenize(const QString& sql, const QDate& today, Engine engine)
{
    const bool postgres = engine == Engine::PostgreSQL;
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (postgres && c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The server reads a comment here: drop it, so that nothing in
            // it is taken for a quote or a second statement.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            out.push_back({Tok::Space, QStringLiteral(" "), {}});
        } else if (postgres && c == QLatin1Char('/') && i + 1 < n &&
                   sql[i + 1] == QLatin1Char('*')) {
            // Block comments nest on the server.
            int depth = 0;
            while (i < n) {
                if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && i + 1 < n &&
                           sql[i + 1] == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            if (depth != 0)
                throw DbError(QStringLiteral("Unterminated comment in SQL statement."));
            out.push_back({Tok::Space, QStringLiteral(" "), {}});
        } else if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            out.push_back({Tok::Space, sql.mid(start, i - start), {}});
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            const QString s = sql.mid(start, i - start);
            out.push_back({Tok::String, s, s});
        } else if (c == QLatin1Char('#')) {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                throw DbError(QStringLiteral("Syntax error in date in query expression '%1'.")
                                  .arg(sql.mid(start)));
            const QString body = sql.mid(i + 1, close - i - 1);
            const QDate d = parseDateLiteral(body, today);
            if (!d.isValid())
                throw DbError(
                    QStringLiteral("Syntax error in date in query expression '#%1#'.").arg(body));
            i = close + 1;
            const QString iso =
                QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
            out.push_back({Tok::Date, postgres ? QStringLiteral("DATE ") + iso : iso,
                           sql.mid(start, i - start)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            const QString s = sql.mid(start, i - start);
            out.push_back({Tok::Number, s, s});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            const QString s = sql.mid(start, i - start);
            // The server's own quoting forms would end a text elsewhere
            // than the dialect does: refuse them.
            if (postgres && c == QLatin1Char('$'))
                throw DbError(QStringLiteral("Invalid character '$' in SQL statement."));
            if (postgres && s.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0 && i < n &&
                sql[i] == QLatin1Char('\''))
                throw DbError(QStringLiteral("Invalid text E'...' in SQL statement."));
            out.push_back({Tok::Word, s, s});
        } else if (c == QLatin1Char('[')) {
            // Bracketed name: passed as is (SQLite reads [name] too).
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            i = close < 0 ? n : close + 1;
            const QString s = sql.mid(start, i - start);
            out.push_back({Tok::Word, s, s});
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n && sql[i] != QLatin1Char('"'))
                ++i;
            if (i < n)
                ++i;
            const QString s = sql.mid(start, i - start);
            out.push_back({Tok::Word, s, s});
        } else {
            ++i;
            out.push_back({Tok::Other, QString(c), QString(c)});
        }
    }
    return out;
}

bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Tok::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

qsizetype nextSolid(const std::vector<Token>& toks, qsizetype i)
{
    while (i < qsizetype(toks.size()) && toks[i].kind == Tok::Space)
        ++i;
    return i;
}

// One bound of a BETWEEN: a literal (optionally signed number) or a single
// name. Returns the token range [first, last] or false.
struct Operand {
    qsizetype first = -1;
    qsizetype last = -1;
    Tok kind = Tok::Other;
    QString text;
};

bool readOperand(const std::vector<Token>& toks, qsizetype i, Operand& op)
{
    i = nextSolid(toks, i);
    if (i >= qsizetype(toks.size()))
        return false;
    op.first = i;
    QString sign;
    if (toks[i].kind == Tok::Other &&
        (toks[i].text == QLatin1String("-") || toks[i].text == QLatin1String("+"))) {
        sign = toks[i].text;
        i = nextSolid(toks, i + 1);
        if (i >= qsizetype(toks.size()) || toks[i].kind != Tok::Number)
            return false;
    }
    const Token& t = toks[i];
    if (t.kind != Tok::Number && t.kind != Tok::String && t.kind != Tok::Date &&
        t.kind != Tok::Word)
        return false;
    if (t.kind == Tok::Word && (isKeyword(t, "AND") || isKeyword(t, "NOT")))
        return false;
    // A name followed by "(" or "." is a call or a qualified name: treat the
    // qualified name a.b as one operand, leave calls alone.
    qsizetype last = i;
    if (t.kind == Tok::Word) {
        while (last + 2 < qsizetype(toks.size()) && toks[last + 1].text == QLatin1String(".") &&
               toks[last + 2].kind == Tok::Word)
            last += 2;
        if (last + 1 < qsizetype(toks.size()) && toks[last + 1].text == QLatin1String("("))
            return false;
    }
    op.last = last;
    op.kind = t.kind;
    for (qsizetype k = op.first; k <= last; ++k)
        op.text += toks[k].text;
    return true;
}

QString join(const std::vector<Token>& toks)
{
    QString out;
    for (const Token& t : toks)
        out += t.text;
    return out;
}

// Reads the two bounds of the BETWEEN at i when each is a literal or a
// single name and nothing extends the second.
bool readBounds(const std::vector<Token>& toks, qsizetype i, Operand& low, Operand& high)
{
    if (!readOperand(toks, i + 1, low))
        return false;
    const qsizetype andPos = nextSolid(toks, low.last + 1);
    if (andPos >= qsizetype(toks.size()) || !isKeyword(toks[andPos], "AND"))
        return false;
    if (!readOperand(toks, andPos + 1, high))
        return false;
    // A bound must not be followed by an operator that extends it.
    const qsizetype after = nextSolid(toks, high.last + 1);
    if (after < qsizetype(toks.size()) && toks[after].kind == Tok::Other) {
        const QString& o = toks[after].text;
        if (o == QLatin1String("+") || o == QLatin1String("-") || o == QLatin1String("*") ||
            o == QLatin1String("/") || o == QLatin1String("|") || o == QLatin1String("."))
            return false;
    }
    return true;
}

// PostgreSQL takes the bounds of a BETWEEN SYMMETRIC in either order.
void makeSymmetric(std::vector<Token>& toks, qsizetype i)
{
    const qsizetype next = nextSolid(toks, i + 1);
    if (next < qsizetype(toks.size()) &&
        (isKeyword(toks[next], "SYMMETRIC") || isKeyword(toks[next], "ASYMMETRIC")))
        return;
    toks[i].text += QStringLiteral(" SYMMETRIC");
}

// Rewrites BETWEEN so that its bounds may come in either order. Two
// numbers or two dates are put in order, so that an index serves the range
// as a range; other bounds are compared at run time.
void normaliseBetween(std::vector<Token>& toks, Engine engine)
{
    const bool postgres = engine == Engine::PostgreSQL;
    for (qsizetype i = 0; i < qsizetype(toks.size()); ++i) {
        if (!isKeyword(toks[i], "BETWEEN"))
            continue;
        Operand low, high;
        if (!readBounds(toks, i, low, high)) {
            if (postgres)
                makeSymmetric(toks, i);
            continue;
        }
        QString first = low.text, second = high.text;
        const bool literal = low.kind != Tok::Word && high.kind != Tok::Word;
        if (literal && low.kind == high.kind && !(postgres && low.kind == Tok::String)) {
            bool swap = false;
            if (low.kind == Tok::Number)
                swap = first.toDouble() > second.toDouble();
            else // dates as yyyy-mm-dd strings, texts without regard to case
                swap = first.compare(second, Qt::CaseInsensitive) > 0;
            if (swap)
                std::swap(first, second);
        } else if (postgres) {
            makeSymmetric(toks, i);
            continue;
        } else if (literal && (low.kind == Tok::Number) != (high.kind == Tok::Number)) {
            continue; // mixed kinds: leave to the engine
        } else {
            const QString a = first, b = second;
            first = QStringLiteral("min(%1,%2)").arg(a, b);
            second = QStringLiteral("max(%1,%2)").arg(a, b);
        }
        std::vector<Token> replacement{
            {Tok::Space, QStringLiteral(" "), {}}, {Tok::Other, first, {}},
            {Tok::Space, QStringLiteral(" "), {}}, {Tok::Word, QStringLiteral("AND"), {}},
            {Tok::Space, QStringLiteral(" "), {}}, {Tok::Other, second, {}}};
        toks.erase(toks.begin() + i + 1, toks.begin() + high.last + 1);
        toks.insert(toks.begin() + i + 1, replacement.begin(), replacement.end());
        i += qsizetype(replacement.size());
    }
}

bool isNonAscii(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The text of a string literal token, its doubled quotes undone.
QString literalText(const QString& token)
{
    return token.mid(1, token.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

qsizetype previousSolid(const std::vector<Token>& toks, qsizetype i)
{
    --i;
    while (i >= 0 && toks[i].kind == Tok::Space)
        --i;
    return i;
}

bool isOther(const std::vector<Token>& toks, qsizetype i, char c)
{
    return i >= 0 && i < qsizetype(toks.size()) && toks[i].kind == Tok::Other &&
           toks[i].text == QLatin1Char(c);
}

// The literal at i is the whole right operand of its comparison: nothing
// that binds tighter follows, and no collation or escape of its own.
bool wholeRightOperand(const std::vector<Token>& toks, qsizetype i)
{
    const qsizetype after = nextSolid(toks, i + 1);
    if (after >= qsizetype(toks.size()))
        return true;
    const Token& t = toks[after];
    if (isKeyword(t, "COLLATE") || isKeyword(t, "ESCAPE"))
        return false;
    return !(t.kind == Tok::Other && QStringLiteral("|+-*/%&<>=!.:[^").contains(t.text));
}

// The index range that holds every text equal to the literal without
// regard to case: such a text has the literal's ASCII prefix (in any case)
// and then a non-ASCII letter, so it sorts under NOCASE at or after the
// prefix followed by U+0080, and before the prefix's successor.
QString indexRange(const QString& name, const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n].unicode() < 0x80)
        ++n;
    const QString prefix = text.left(n);
    QString range = QStringLiteral(" AND %1 >= %2").arg(name, Quote(prefix + QChar(0x80)));
    QString upper = prefix.toLower();
    if (!upper.isEmpty() && upper.back().unicode() < 0x7e) {
        upper.back() = QChar(upper.back().unicode() + 1);
        range += QStringLiteral(" AND %1 < %2").arg(name, Quote(upper));
    }
    return range;
}

// The (qualified) name that ends at token last, and whether it stands
// alone as the left operand of a condition: at the start, after "(" or
// after a keyword that begins a condition.
bool conditionName(const std::vector<Token>& toks, qsizetype last, qsizetype* start)
{
    static const char* const before[] = {"WHERE", "AND", "OR", "ON", "NOT", "WHEN", "HAVING"};
    if (last < 0 || toks[last].kind != Tok::Word)
        return false;
    qsizetype first = last;
    while (first >= 2 && isOther(toks, first - 1, '.') && toks[first - 2].kind == Tok::Word)
        first -= 2;
    const qsizetype lead = previousSolid(toks, first);
    bool opens = lead < 0 || isOther(toks, lead, '(');
    for (const char* word : before)
        opens = opens || (lead >= 0 && isKeyword(toks[lead], word));
    *start = first;
    return opens;
}

// Text columns compare under SQLite's NOCASE, which folds ASCII letters
// only. A comparison for (in)equality with a literal holding non-ASCII
// letters gets the program's full comparison instead (É = é); an equality
// of a plain column also keeps an index range, so that a name look-up is
// still served by the column's index.
void compareNonAsciiWithoutCase(std::vector<Token>& toks)
{
    for (qsizetype i = 0; i < qsizetype(toks.size()); ++i) {
        if (toks[i].kind != Tok::String || !isNonAscii(toks[i].text))
            continue;
        // The operator before the literal: =, ==, <> or !=.
        const qsizetype op = previousSolid(toks, i);
        bool equality = false, comparison = false;
        if (isOther(toks, op, '=')) {
            comparison = !isOther(toks, op - 1, '<') && !isOther(toks, op - 1, '>');
            equality = comparison && !isOther(toks, op - 1, '!');
        } else if (isOther(toks, op, '>')) {
            comparison = isOther(toks, op - 1, '<');
        }
        if (!comparison)
            continue;
        if (!wholeRightOperand(toks, i))
            continue;
        toks[i].text += QStringLiteral(" COLLATE UNOCASE");
        if (!equality)
            continue;
        // A plain (qualified) column on the left, alone between a condition
        // keyword or "(" and the operator: add the index range.
        qsizetype first = op;
        if (isOther(toks, first - 1, '='))
            --first; // "=="
        const qsizetype last = previousSolid(toks, first);
        qsizetype start = -1;
        if (!conditionName(toks, last, &start))
            continue;
        QString name;
        for (qsizetype k = start; k <= last; ++k)
            name += toks[k].text;
        toks[start].text = QLatin1Char('(') + toks[start].text;
        toks[i].text += indexRange(name, literalText(toks[i].raw)) + QLatin1Char(')');
    }
}

// "YEAR(x)=N", standing as a condition of its own, also bounds x to the
// dates of that year: an index on x (or on a column before it and x) then
// reads one year instead of every row, and the result stays the same.
void extractDateParts(std::vector<Token>& toks);

void boundYearConditions(std::vector<Token>& toks, const QDate& today, Engine engine)
{
    const auto solid = [&](qsizetype i) { return i < qsizetype(toks.size()) ? &toks[i] : nullptr; };
    for (qsizetype i = 0; i < qsizetype(toks.size()); ++i) {
        if (!isKeyword(toks[i], "YEAR"))
            continue;
        // Only a condition of its own: at the start, after "(" or after a
        // keyword that begins a condition.
        qsizetype before = i - 1;
        while (before >= 0 && toks[before].kind == Tok::Space)
            --before;
        if (before >= 0) {
            const Token& b = toks[before];
            const bool starts = b.text == QLatin1String("(") || isKeyword(b, "WHERE") ||
                                isKeyword(b, "AND") || isKeyword(b, "OR") || isKeyword(b, "NOT") ||
                                isKeyword(b, "ON");
            if (!starts)
                continue;
        }
        qsizetype k = nextSolid(toks, i + 1);
        if (!solid(k) || toks[k].text != QLatin1String("("))
            continue;
        // The argument: a plain or qualified column name.
        const qsizetype nameFirst = nextSolid(toks, k + 1);
        if (!solid(nameFirst) || toks[nameFirst].kind != Tok::Word)
            continue;
        qsizetype nameLast = nameFirst;
        while (nameLast + 2 < qsizetype(toks.size()) &&
               toks[nameLast + 1].text == QLatin1String(".") &&
               toks[nameLast + 2].kind == Tok::Word)
            nameLast += 2;
        k = nextSolid(toks, nameLast + 1);
        if (!solid(k) || toks[k].text != QLatin1String(")"))
            continue;
        k = nextSolid(toks, k + 1);
        if (!solid(k) || toks[k].text != QLatin1String("="))
            continue;
        const qsizetype number = nextSolid(toks, k + 1);
        if (!solid(number) || toks[number].kind != Tok::Number)
            continue;
        bool whole = false;
        const int year = toks[number].text.toInt(&whole);
        if (!whole || year < 1 || year > 9998)
            continue;
        // Nothing may extend the number or compare the condition further.
        const qsizetype after = nextSolid(toks, number + 1);
        if (solid(after) && toks[after].kind == Tok::Other &&
            toks[after].text != QLatin1String(")") && toks[after].text != QLatin1String(","))
            continue;

        QString name;
        for (qsizetype n = nameFirst; n <= nameLast; ++n)
            name += toks[n].text;
        QString condition;
        for (qsizetype n = i; n <= number; ++n)
            condition += toks[n].text;
        const bool server = engine == Engine::PostgreSQL;
        const auto first = [server](int y) {
            return QStringLiteral("%1'%2-01-01'")
                .arg(server ? QStringLiteral("DATE ") : QString())
                .arg(y, 4, 10, QLatin1Char('0'));
        };
        if (server) {
            // The server has no YEAR(): the condition itself as rendered.
            std::vector<Token> part = tokenize(condition, today, engine);
            extractDateParts(part);
            condition = join(part);
        }
        const QString bounded = QStringLiteral("(%1 AND %2>=%3 AND %2<%4)")
                                    .arg(condition, name, first(year), first(year + 1));
        toks.erase(toks.begin() + i, toks.begin() + number + 1);
        toks.insert(toks.begin() + i, Token{Tok::Other, bounded, condition});
    }
}

// PostgreSQL renderings.

// One statement per call: the terminators after it are dropped, anything
// else after it is refused.
void endAtFirstStatement(std::vector<Token>& toks)
{
    for (qsizetype i = 0; i < qsizetype(toks.size()); ++i) {
        if (!isOther(toks, i, ';'))
            continue;
        for (qsizetype k = i + 1; k < qsizetype(toks.size()); ++k)
            if (toks[k].kind != Tok::Space && !isOther(toks, k, ';'))
                throw DbError(QStringLiteral("Characters found after end of SQL statement."));
        toks.erase(toks.begin() + i, toks.end());
        return;
    }
}

// MONTH(x), YEAR(x) and DAY(x) as the whole number of that part of the date.
void extractDateParts(std::vector<Token>& toks)
{
    for (qsizetype i = 0; i < qsizetype(toks.size()); ++i) {
        const Token& t = toks[i];
        if (!isKeyword(t, "MONTH") && !isKeyword(t, "YEAR") && !isKeyword(t, "DAY"))
            continue;
        if (isOther(toks, previousSolid(toks, i), '.'))
            continue; // a column of that name
        const qsizetype open = nextSolid(toks, i + 1);
        if (!isOther(toks, open, '('))
            continue;
        qsizetype close = open + 1;
        for (int depth = 1; close < qsizetype(toks.size()); ++close) {
            if (isOther(toks, close, '('))
                ++depth;
            else if (isOther(toks, close, ')') && --depth == 0)
                break;
        }
        if (close >= qsizetype(toks.size()))
            continue; // unbalanced: the server reports it
        toks[i].text = QStringLiteral("CAST(EXTRACT(%1 FROM ").arg(toks[i].text.toUpper());
        for (qsizetype k = i + 1; k <= open; ++k)
            toks[k].text.clear();
        toks[close].text = QStringLiteral(") AS integer)");
    }
}

// Text columns and literals compared without regard to case (lower() on
// both sides, which the indexes on lower(column) serve), for equality and
// order alike, and LIKE with the dialect's wildcards.
void compareTextWithoutCase(std::vector<Token>& toks)
{
    for (qsizetype i = 0; i < qsizetype(toks.size()); ++i) {
        if (toks[i].kind != Tok::String)
            continue;
        if (!wholeRightOperand(toks, i))
            continue;
        const qsizetype op = previousSolid(toks, i);
        qsizetype nameLast = -1;
        bool like = false;
        bool ordering = false;
        if (op >= 0 && isKeyword(toks[op], "LIKE")) {
            like = true;
            nameLast = previousSolid(toks, op);
            if (nameLast >= 0 && isKeyword(toks[nameLast], "NOT"))
                nameLast = previousSolid(toks, nameLast);
        } else if (isOther(toks, op, '=')) {
            if (isOther(toks, op - 1, '='))
                continue;
            // =, and the two-character <=, >= and !=.
            const bool pair = isOther(toks, op - 1, '<') || isOther(toks, op - 1, '>') ||
                              isOther(toks, op - 1, '!');
            ordering = isOther(toks, op - 1, '<') || isOther(toks, op - 1, '>');
            nameLast = previousSolid(toks, pair ? op - 1 : op);
        } else if (isOther(toks, op, '>') && isOther(toks, op - 1, '<')) {
            nameLast = previousSolid(toks, op - 1);
        } else if (isOther(toks, op, '<') || isOther(toks, op, '>')) {
            // A text column ordered against a literal: as the file's NOCASE.
            nameLast = previousSolid(toks, op);
            ordering = true;
        } else {
            continue;
        }
        qsizetype nameFirst = -1;
        // An order is only compared in lower case on a column that is text
        // wherever it occurs: lower() of a number is an error on the server.
        const bool textColumn = conditionName(toks, nameLast, &nameFirst) &&
                                (ordering ? Schema::isTextInEveryTable(toks[nameLast].text)
                                          : Schema::isTextColumn(toks[nameLast].text));
        if (like) {
            toks[i].text = Quote(standardLikePattern(literalText(toks[i].raw)));
            if (!textColumn) {
                toks[op].text = QStringLiteral("ILIKE");
                continue;
            }
        } else if (!textColumn) {
            continue;
        }
        toks[nameFirst].text.prepend(QStringLiteral("lower("));
        toks[nameLast].text.append(QLatin1Char(')'));
        toks[i].text = QStringLiteral("lower(%1)").arg(toks[i].text);
    }
}

// ORDER BY a text column: the file orders by its NOCASE collation, the
// server by lower(column). (Not under DISTINCT, whose order may only name
// what it selects.)
void orderTextWithoutCase(std::vector<Token>& toks)
{
    for (const Token& t : toks)
        if (isKeyword(t, "DISTINCT"))
            return;
    const qsizetype n = qsizetype(toks.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!isKeyword(toks[i], "ORDER"))
            continue;
        qsizetype k = nextSolid(toks, i + 1);
        if (k >= n || !isKeyword(toks[k], "BY"))
            continue;
        // Each item: a (qualified) name standing alone, then ASC/DESC/NULLS.
        int depth = 0;
        qsizetype itemFirst = nextSolid(toks, k + 1);
        while (itemFirst < n) {
            qsizetype last = itemFirst;
            bool name = toks[itemFirst].kind == Tok::Word;
            while (name && last + 2 < n && isOther(toks, last + 1, '.') &&
                   toks[last + 2].kind == Tok::Word)
                last += 2;
            qsizetype after = nextSolid(toks, last + 1);
            const bool ends = after >= n || isOther(toks, after, ',') ||
                              isOther(toks, after, ')') || isKeyword(toks[after], "ASC") ||
                              isKeyword(toks[after], "DESC") || isKeyword(toks[after], "NULLS") ||
                              isKeyword(toks[after], "LIMIT") || isKeyword(toks[after], "OFFSET");
            if (name && ends && Schema::isTextInEveryTable(toks[last].text)) {
                toks[itemFirst].text.prepend(QStringLiteral("lower("));
                toks[last].text.append(QLatin1Char(')'));
            }
            // On to the next item of this ORDER BY, if any.
            qsizetype j = last + 1;
            for (; j < n; ++j) {
                if (isOther(toks, j, '('))
                    ++depth;
                else if (isOther(toks, j, ')') && depth-- == 0)
                    break;
                else if (depth == 0 && (isOther(toks, j, ',') || isKeyword(toks[j], "LIMIT") ||
                                        isKeyword(toks[j], "OFFSET")))
                    break;
            }
            if (j >= n || !isOther(toks, j, ','))
                break;
            itemFirst = nextSolid(toks, j + 1);
        }
    }
}

} // namespace

QString standardLikePattern(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size());
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

QDate parseDateLiteral(const QString& body, const QDate& today)
{
    const QString s = body.trimmed();
    QStringList parts = s.split(QLatin1Char('/'));
    if (parts.size() != 3)
        parts = s.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    bool ok = false;
    const QString dayText = parts[0].trimmed();
    const QString monthText = parts[1].trimmed();
    const QString yearText = parts[2].trimmed();
    if (dayText.isEmpty() || dayText.size() > 2 || yearText.isEmpty())
        return {};
    const int day = dayText.toInt(&ok);
    if (!ok)
        return {};
    int month = 0;
    if (!monthText.isEmpty() && monthText[0].isDigit()) {
        if (monthText.size() > 2)
            return {};
        month = monthText.toInt(&ok);
        if (!ok)
            return {};
    } else {
        month = monthOfName(monthText);
    }
    for (const QChar c : yearText)
        if (!c.isDigit())
            return {};
    int year = yearText.toInt(&ok);
    if (!ok)
        return {};
    if (yearText.size() <= 2) {
        // Nearest century to today: the 100 years from 50 back to 49 ahead.
        const int current = today.year();
        int candidate = (current / 100) * 100 + year;
        if (candidate > current + 49)
            candidate -= 100;
        else if (candidate < current - 50)
            candidate += 100;
        year = candidate;
    } else if (yearText.size() != 4) {
        return {};
    }
    return QDate(year, month, day); // invalid when impossible
}

QString translateSql(const QString& sql, const QDate& today, Engine engine)
{
    if (engine == Engine::PostgreSQL) {
        std::vector<Token> toks = tokenize(sql, today, engine);
        endAtFirstStatement(toks);
        normaliseBetween(toks, engine);
        boundYearConditions(toks, today, engine);
        extractDateParts(toks);
        compareTextWithoutCase(toks);
        orderTextWithoutCase(toks);
        return join(toks);
    }
    // Fast path: nothing to translate.
    const bool nonAscii = isNonAscii(sql);
    if (!nonAscii && !sql.contains(QLatin1Char('#')) &&
        !sql.contains(QLatin1String("between"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("year"), Qt::CaseInsensitive))
        return sql;
    std::vector<Token> toks = tokenize(sql, today, engine);
    normaliseBetween(toks, engine);
    boundYearConditions(toks, today, engine);
    if (nonAscii)
        compareNonAsciiWithoutCase(toks);
    return join(toks);
}

namespace {

char32_t fold(char32_t c)
{
    if (c < 128)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // A sign that folds to an ASCII letter (the Kelvin sign, the long s)
    // stays itself: a text equal to an ASCII text is then always equal to
    // it under SQLite's NOCASE as well, which the indexes are ordered by.
    const char32_t f = QChar::toCaseFolded(c);
    return f < 128 ? c : f;
}

std::u32string folded(const QString& s)
{
    std::u32string out;
    out.reserve(s.size());
    for (const char32_t c : s.toUcs4())
        out.push_back(fold(c));
    return out;
}

bool matchFrom(const std::u32string& v, size_t vi, const std::u32string& p, size_t pi)
{
    // Iterative glob matching with backtracking on the last '*'.
    size_t starP = std::u32string::npos, starV = 0;
    while (vi < v.size()) {
        if (pi < p.size() && (p[pi] == U'?' || (p[pi] != U'*' && p[pi] == v[vi]))) {
            ++vi;
            ++pi;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starV = vi;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

} // namespace

bool likeMatch(const QString& value, const QString& pattern)
{
    return matchFrom(folded(value), 0, folded(pattern), 0);
}

int compareNoCase(const char* a, int na, const char* b, int nb)
{
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80)
            break; // non-ASCII: compare the rest folded
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    const std::u32string fa = folded(TextFromUtf8(a + i, na - i));
    const std::u32string fb = folded(TextFromUtf8(b + i, nb - i));
    const int c = fa.compare(fb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace data
