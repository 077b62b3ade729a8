#pragma once

#include "data/Recordset.h"
#include "data/SqlText.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <cstring>

// A value as a cell of a tab-separated grid row: a tab inside the value
// would shift the cells after it, so it becomes a blank.
inline QString GridCellText(QString text)
{
    if (text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// The date of a field as the database stores it (yyyy-mm-dd), read from its
// digits without a value object; anything else the general way.
inline QDate StoredDate(const data::Recordset& rs, int index)
{
    const QByteArrayView stored = rs.storedUtf8(index);
    if (stored.size() == 10 && stored[4] == '-' && stored[7] == '-') {
        int parts[3] = {0, 0, 0};
        bool digits = true;
        for (const qsizetype k : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char c = stored[k];
            digits = digits && c >= '0' && c <= '9';
            int& part = parts[k < 4 ? 0 : k < 7 ? 1 : 2];
            part = part * 10 + (c - '0');
        }
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    return rs.field(index).toDate();
}

// Builds the tab-separated text of grid rows from result fields: each row
// is put together from the stored UTF-8 of its fields and converted once
// (lists run to tens of thousands of rows); the dates of a list repeat, so
// the text of each day is made once. A tab inside a value would shift the
// cells after it, so it becomes a blank.
class GridRowText {
public:
    explicit GridRowText(const data::Recordset& rs) : m_rs(rs) { m_line.reserve(kReserve); }

    // The field as the next cell.
    GridRowText& cell(int index)
    {
        nextCell();
        return append(index);
    }
    // A text of the caller's as the next cell.
    GridRowText& text(const QString& value)
    {
        nextCell();
        const qsizetype from = m_line.size();
        m_line += value.toUtf8();
        blankTabs(from);
        return *this;
    }
    // The field added to the current cell.
    GridRowText& append(int index)
    {
        if (m_rs.isDateColumn(index)) {
            appendDate(index);
            return *this;
        }
        const qsizetype from = m_line.size();
        m_rs.appendUtf8(index, m_line);
        blankTabs(from);
        return *this;
    }
    // A whole number of the caller's as the next cell.
    GridRowText& number(qint64 value)
    {
        nextCell();
        m_line += QByteArray::number(value);
        return *this;
    }
    GridRowText& append(QLatin1Char c)
    {
        m_line += c.toLatin1();
        return *this;
    }
    QString take()
    {
        QString row = QString::fromUtf8(m_line);
        m_line.resize(0); // keeps its room for the next row
        m_cells = 0;
        return row;
    }

private:
    static constexpr qsizetype kReserve = 160;

    void nextCell()
    {
        if (m_cells > 0)
            m_line += '\t';
        ++m_cells;
    }
    void blankTabs(qsizetype from)
    {
        if (std::memchr(m_line.constData() + from, '\t', size_t(m_line.size() - from)))
            for (qsizetype k = from; k < m_line.size(); ++k)
                if (m_line[k] == '\t')
                    m_line[k] = ' ';
    }
    // A date is looked up by its day: the text of each day is made once.
    void appendDate(int index)
    {
        const QDate date = StoredDate(m_rs, index);
        if (!date.isValid()) {
            m_line += data::FieldText(m_rs.field(index)).toUtf8();
            return;
        }
        const qint64 key = date.toJulianDay();
        auto it = m_dates.constFind(key);
        if (it == m_dates.constEnd())
            it = m_dates.insert(key, data::FieldText(date).toUtf8());
        m_line += *it;
    }

    const data::Recordset& m_rs;
    QByteArray m_line;
    int m_cells = 0;
    QHash<qint64, QByteArray> m_dates;
};
