#pragma once

// Driving the shared controls as a user does, for window tests.
#include "ui/ComboBox.h"
#include "ui/Grid.h"

#include <QtTest>

// Clicks a data row (1 the first) on one of its cells, then double-clicks it.
inline void DoubleClickRow(Grid* g, int row, int col = 1)
{
    const QRect cell = g->visualRect(g->model()->index(row - 1, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

// Chooses the entry with the text by the arrow keys, the box focused.
inline void ChooseByKeys(ComboBox* box, const QString& text)
{
    box->setFocus();
    const int at = box->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    for (int i = 0; i <= box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, box->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentText(), text);
}

// The index of the entry with that text, -1 when there is none.
inline int EntryIndex(const ComboBox* box, const QString& text)
{
    for (int i = 0; i < box->listCount(); ++i)
        if (box->list(i) == text)
            return i;
    return -1;
}
