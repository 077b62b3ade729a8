#pragma once

#include "data/Recordset.h"
#include "data/SqlText.h"

#include <QDate>
#include <QHash>
#include <QString>

// A value as a cell of a tab-separated grid row: a tab inside the value
// would shift the cells after it, so it becomes a blank.
inline QString GridCellText(QString text)
{
    if (text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// Builds the tab-separated text of grid rows from result fields with one
// allocation per row; the dates of a list repeat, so the text of each day
// is made once.
class GridRowText {
public:
    explicit GridRowText(const data::Recordset& rs) : m_rs(rs) { m_line.reserve(kReserve); }

    // The field as the next cell.
    GridRowText& cell(int index)
    {
        if (m_cells > 0)
            m_line += QLatin1Char('\t');
        ++m_cells;
        return append(index);
    }
    // A text of the caller's as the next cell.
    GridRowText& text(const QString& value)
    {
        if (m_cells > 0)
            m_line += QLatin1Char('\t');
        ++m_cells;
        appendText(value);
        return *this;
    }
    // The field added to the current cell.
    GridRowText& append(int index)
    {
        if (!m_rs.isDateColumn(index)) {
            // Texts are read as the engine stores them, without a value
            // object; numbers and NULL in their text form.
            appendText(m_rs.text(index));
            return *this;
        }
        const QVariant value = m_rs.field(index);
        if (value.typeId() == QMetaType::QDate) {
            const qint64 day = value.toDate().toJulianDay();
            auto it = m_dates.constFind(day);
            if (it == m_dates.constEnd())
                it = m_dates.insert(day, data::FieldText(value));
            m_line += *it;
        } else {
            m_line += data::FieldText(value);
        }
        return *this;
    }
    GridRowText& append(QLatin1Char c)
    {
        m_line += c;
        return *this;
    }
    QString take()
    {
        QString row = std::move(m_line);
        m_line = QString();
        m_line.reserve(kReserve);
        m_cells = 0;
        return row;
    }

private:
    static constexpr qsizetype kReserve = 160;
    void appendText(const QString& text) { m_line += GridCellText(text); }

    const data::Recordset& m_rs;
    QString m_line;
    int m_cells = 0;
    QHash<qint64, QString> m_dates;
};
