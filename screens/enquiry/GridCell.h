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
    // A date stored as yyyy-mm-dd is looked up by its digits without a
    // value object; anything else goes the general way.
    void appendDate(int index)
    {
        const QByteArrayView stored = m_rs.storedUtf8(index);
        qint64 key = -1;
        if (stored.size() == 10 && stored[4] == '-' && stored[7] == '-') {
            key = 0;
            for (const qsizetype k : {0, 1, 2, 3, 5, 6, 8, 9}) {
                if (stored[k] < '0' || stored[k] > '9') {
                    key = -1;
                    break;
                }
                key = key * 10 + (stored[k] - '0');
            }
        }
        if (key >= 0) {
            auto it = m_dates.constFind(key);
            if (it == m_dates.constEnd())
                it = m_dates.insert(key, data::FieldText(m_rs.field(index)).toUtf8());
            m_line += *it;
            return;
        }
        m_line += data::FieldText(m_rs.field(index)).toUtf8();
    }

    const data::Recordset& m_rs;
    QByteArray m_line;
    int m_cells = 0;
    QHash<qint64, QByteArray> m_dates;
};
