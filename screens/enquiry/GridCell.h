#pragma once

#include <QString>

// A value as a cell of a tab-separated grid row: a tab inside the value
// would shift the cells after it, so it becomes a blank.
inline QString GridCellText(QString text)
{
    if (text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}
