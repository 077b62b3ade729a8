// The grid on screen: filling its width, fitting its numbers, and choosing a
// row by double-click or Enter.
#include "ui/Grid.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Eight columns, numbered 0 to 7. The padded Client heading, column 4, is the widest text heading.
// The tests below hide columns 0 and 3 and expect column 4 to take the spare room.
const QString StatusFormat =
    QStringLiteral("Code|<Origin Date|Service Type      |cltcode |Client                          "
                   "                             |<FollUp Date |Status           |% ");

// Adds up the drawn widths of the shown columns. The tests compare this sum with the viewport
// width to prove the columns fill it exactly, with no gap and no overflow.
int VisibleTotal(const Grid& grid)
{
    int total = 0;
    for (int c = 0; c < grid.cols(); ++c)
        if (!grid.isColumnHidden(c))
            total += grid.columnWidth(c);
    return total;
}

// Every visible column but the filling one is drawn at its own width, and
// hidden columns stay hidden.
bool OthersAtOwnWidth(const Grid& grid, int filling, const QList<int>& hidden)
{
    // colWidth is the column's own width, as set by the format, by code or by hand, while
    // columnWidth is the width actually drawn. Passing -1 as filling requires every visible column
    // to be drawn at its own width.
    for (int c = 0; c < grid.cols(); ++c) {
        if (hidden.contains(c)) {
            if (!grid.isColumnHidden(c) || grid.colWidth(c) != 0)
                return false;
        } else if (c != filling && grid.columnWidth(c) != grid.colWidth(c)) {
            return false;
        }
    }
    return true;
}

QList<int> Hidden(std::initializer_list<int> cols)
{
    // Wraps a brace list in a QList so data rows can supply it to the QList<int> column.
    return QList<int>(cols);
}

} // namespace

// Qt Test class: each _data slot fills the table of rows that its matching test slot runs once per
// row.
class TestUiGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spareRoomGoesToWidestTextColumn_data();
    void spareRoomGoesToWidestTextColumn();
    void fillingFollowsWidthsScrollBarAndHand();
    void numberColumnFitsItsValues_data();
    void numberColumnFitsItsValues();
    void enterChoosesCurrentRow_data();
    void enterChoosesCurrentRow();
    void doubleClickChoosesClickedRow();
};

void TestUiGrid::spareRoomGoesToWidestTextColumn_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("filling");

    // Columns 0 and 3 are hidden, so column 4, the widest heading that holds text, fills.
    QTest::newRow("status list") << StatusFormat << Hidden({0, 3})
                                 << QStringList{QStringLiteral("17\t05/01/2004\tAMC\t12\tAcme "
                                                               "Traders\t07/01/2004\tPending\t100"),
                                                QStringLiteral("18\t06/01/2004\tRepair\t13\tBeta "
                                                               "Works\t09/01/2004\tWon\t40")}
                                 << 4;
    // Amount has the widest heading but holds numbers, so the spare room goes to Name, the wider
    // of the text columns.
    QTest::newRow("widest column holds numbers")
        << QStringLiteral("Name    |Amount                    |City") << Hidden({})
        << QStringList{QStringLiteral("Alpha\t1200\tPune"), QStringLiteral("Beta\t75.5\tGoa")} << 0;
    // Remarks, the widest heading, is hidden, so Name fills instead of City.
    QTest::newRow("widest column hidden")
        << QStringLiteral("Name      |Remarks                        |City") << Hidden({1})
        << QStringList{QStringLiteral("Alpha\tlong remark\tPune")} << 0;
    // With no rows there are no values that could mark a column as numeric, so the widest heading,
    // column 1, fills.
    QTest::newRow("no rows yet") << QStringLiteral("a|Bbbbbbbbbbb|c") << Hidden({}) << QStringList{}
                                 << 1;
}

void TestUiGrid::spareRoomGoesToWidestTextColumn()
{
    QFETCH(QString, format);
    QFETCH(QList<int>, hidden);
    QFETCH(QStringList, rows);
    QFETCH(int, filling);

    Grid grid;
    grid.setFormatString(format);
    for (int c : hidden)
        grid.setColWidth(c, 0);
    grid.setRows(1);
    grid.addItems(rows);
    // The sum of own widths, with hidden columns counting 0. The grid is then sized 150 pixels
    // wider than that.
    int own = 0;
    for (int c = 0; c < grid.cols(); ++c)
        own += grid.colWidth(c);
    grid.resize(own + 150, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Wider than its columns: the filling column takes the spare room.
    QTRY_COMPARE(VisibleTotal(grid), grid.viewport()->width());
    QVERIFY(grid.columnWidth(filling) > grid.colWidth(filling));
    QVERIFY(OthersAtOwnWidth(grid, filling, hidden));
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);

    // Made wider still: the same column takes the whole growth.
    const int before = grid.columnWidth(filling);
    const int viewportBefore = grid.viewport()->width();
    // A resize 120 pixels wider must grow the viewport by 120 and the filling column by exactly
    // 120, leaving every other column unchanged.
    grid.resize(grid.width() + 120, grid.height());
    QTRY_COMPARE(grid.viewport()->width(), viewportBefore + 120);
    QTRY_COMPARE(grid.columnWidth(filling), before + 120);
    QVERIFY(OthersAtOwnWidth(grid, filling, hidden));

    // Narrower than its columns: every column keeps its width and the grid scrolls.
    grid.resize(own / 2, grid.height());
    QTRY_COMPARE(grid.columnWidth(filling), grid.colWidth(filling));
    QVERIFY(OthersAtOwnWidth(grid, -1, hidden));
    QTRY_VERIFY(grid.horizontalScrollBar()->maximum() > 0);
}

void TestUiGrid::fillingFollowsWidthsScrollBarAndHand()
{
    Grid grid;
    grid.setFormatString(StatusFormat);
    grid.setColWidth(0, 0);
    grid.setColWidth(3, 0);
    grid.resize(1000, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTRY_COMPARE(VisibleTotal(grid), grid.viewport()->width());
    // Column 4 is the padded Client column, which fills in this layout.
    const int client = 4;

    // A column widened by code: the filling column gives up as much.
    int before = grid.columnWidth(client);
    // A width set by code takes effect at once, without polling. The filling column shrinks by
    // exactly the 30 pixels added, so the total still matches the viewport.
    grid.setColWidth(2, grid.colWidth(2) + 30);
    QCOMPARE(grid.columnWidth(client), before - 30);
    QCOMPARE(VisibleTotal(grid), grid.viewport()->width());

    // A fill that brings the vertical scroll bar narrows the viewport; the
    // grid still fills it exactly, without a horizontal scroll bar.
    QStringList rows;
    // 500 rows are far more than a 200-pixel-high grid can show, so the vertical scroll bar
    // appears and takes width from the viewport.
    for (int i = 0; i < 500; ++i)
        rows << QStringLiteral("%1\t05/01/2004\tAMC\t%1\tClient %1\t07/01/2004\tPending\t%2")
                    .arg(i)
                    .arg(i % 101);
    grid.setRows(1);
    grid.addItems(rows);
    QTRY_VERIFY(grid.verticalScrollBar()->isVisible());
    QTRY_COMPARE(VisibleTotal(grid), grid.viewport()->width());
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    QVERIFY(grid.isColumnHidden(0) && grid.isColumnHidden(3));

    // A column widened by hand keeps its width; the filling column gives way.
    before = grid.columnWidth(client);
    const int status = 6;
    const int handWidth = grid.columnWidth(status) + 40;
    // This stands in for a drag on the header. The new width is recorded as the column's own
    // width, and the filling column gives up the 40 pixels.
    grid.horizontalHeader()->resizeSection(status, handWidth);
    QCOMPARE(grid.columnWidth(status), handWidth);
    QCOMPARE(grid.colWidth(status), handWidth);
    QCOMPARE(grid.columnWidth(client), before - 40);
    QCOMPARE(VisibleTotal(grid), grid.viewport()->width());

    // A new format lays the grid out afresh, still filling.
    grid.setFormatString(QStringLiteral("a|Bbbbbbbbbbbbbbbbbbbbb|c"));
    QCOMPARE(VisibleTotal(grid), grid.viewport()->width());
    QVERIFY(grid.columnWidth(1) > grid.colWidth(1));
}

void TestUiGrid::numberColumnFitsItsValues_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("hiddenDuringFill");
    QTest::addColumn<bool>("widened");

    // The heading "% " is two characters wide, too narrow for "100", so the column must widen to
    // fit its values.
    QTest::newRow("100 in a two-character heading")
        << QStringList{QStringLiteral("40"), QStringLiteral("100"), QStringLiteral("75")} << false
        << true;
    // The longest value comes first and an empty value comes last, so the widest value must be
    // measured wherever it appears.
    QTest::newRow("longest value first")
        << QStringList{QStringLiteral("-12345.50"), QStringLiteral("7"), QStringLiteral("")}
        << false << true;
    // The column is hidden during the fill and shown afterwards, and it must still be fitted to
    // the values added while hidden.
    QTest::newRow("column shown after the fill")
        << QStringList{QStringLiteral("100"), QStringLiteral("2")} << true << true;
    // A single text value means the column is not treated as a number column, so it keeps its
    // heading's width.
    QTest::newRow("text is not a number column")
        << QStringList{QStringLiteral("100"), QStringLiteral("Pending review")} << false << false;
}

void TestUiGrid::numberColumnFitsItsValues()
{
    QFETCH(QStringList, values);
    QFETCH(bool, hiddenDuringFill);
    QFETCH(bool, widened);

    Grid grid;
    grid.setFormatString(QStringLiteral("Client                    |% "));
    // The own width that the format alone gives column 1.
    const int headingWidth = grid.colWidth(1);
    if (hiddenDuringFill)
        grid.setColWidth(1, 0);
    grid.setRows(1);
    for (const QString& v : values)
        grid.addItem(QStringLiteral("Acme\t") + v);
    if (hiddenDuringFill) {
        QVERIFY(grid.isColumnHidden(1)); // a hidden column stays hidden, numbers or not
        // Even when set back to the heading's width here, the checks below still expect the column
        // to end up at least as wide as its values need.
        grid.setColWidth(1, headingWidth);
    }
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // What the item view itself says the column's cells need (its rows all on screen).
    const int needed = static_cast<const QAbstractItemView&>(grid).sizeHintForColumn(1);
    if (!widened) {
        QCOMPARE(grid.colWidth(1), headingWidth);
        return;
    }
    QVERIFY2(headingWidth < needed, "the heading alone must be too narrow for this case");
    QVERIFY2(grid.colWidth(1) >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(grid.colWidth(1)).arg(needed)));
    QCOMPARE(grid.columnWidth(1), grid.colWidth(1)); // numbers never take the spare room

    // Emptied and filled with short numbers, the column is back at its heading's width.
    grid.setRows(1);
    grid.addItem(QStringLiteral("Acme\t5"));
    QCOMPARE(grid.colWidth(1), headingWidth);
}

void TestUiGrid::enterChoosesCurrentRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Return is sent without modifiers, while keypad Enter carries KeypadModifier, as a real
    // keypad sends it.
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestUiGrid::enterChoosesCurrentRow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // In a dialog with a default button, which must not act on the grid's Enter.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new Grid(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // The default button would normally take Enter; the checks at the end show the grid keeps the
    // key for itself.
    ok->setDefault(true);
    layout->addWidget(grid);
    layout->addWidget(ok);
    grid->setFormatString(QStringLiteral("code|Name            "));
    grid->setColWidth(0, 0);
    grid->setRows(1);
    for (int i = 1; i <= 5; ++i)
        grid->addItem(QStringLiteral("%1\tClient %1").arg(i * 10));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    grid->setFocus();

    QSignalSpy chosen(grid, &Grid::rowChosen);
    QSignalSpy doubleClicked(grid, &Grid::dblClick);
    QSignalSpy okClicked(ok, &QPushButton::clicked);
    int rowSeen = -1;
    QString codeSeen;
    connect(grid, &Grid::rowChosen, this, [&] {
        rowSeen = grid->row();
        codeSeen = grid->textMatrix(grid->row(), 0);
    });

    // setRow(2) followed by Down makes row 3 current, and row 3 holds the third item, whose code
    // is 30.
    grid->setRow(2);
    QTest::keyClick(grid, Qt::Key_Down); // the current row moved by the keyboard
    QCOMPARE(grid->row(), 3);
    QTest::keyClick(grid, Qt::Key(key), modifiers);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(rowSeen, 3);
    QCOMPARE(codeSeen, QStringLiteral("30"));
    // Enter emits rowChosen but not dblClick. It also does not press the dialog's default button,
    // and the dialog stays open.
    QCOMPARE(doubleClicked.count(), 0);
    QCOMPARE(okClicked.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestUiGrid::doubleClickChoosesClickedRow()
{
    Grid grid;
    grid.setFormatString(QStringLiteral("code|Name            "));
    grid.setColWidth(0, 0);
    grid.setRows(1);
    for (int i = 1; i <= 5; ++i)
        grid.addItem(QStringLiteral("%1\tClient %1").arg(i * 10));
    grid.resize(300, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QList<int> rowsSeen;
    // Rows seen by dblClick are stored as positive numbers and rows seen by rowChosen as negative
    // ones. One list then shows both the order of the signals and the row each one saw.
    connect(&grid, &Grid::dblClick, this, [&] { rowsSeen << grid.row(); });
    connect(&grid, &Grid::rowChosen, this, [&] { rowsSeen << -grid.row(); });
    // Model row 3 is grid row 4, which holds the fourth item, whose code is 40.
    const QRect cell = grid.visualRect(grid.model()->index(3, 1)); // data row 4
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(rowsSeen, (QList<int>{4, -4})); // dblClick, then rowChosen, each on row 4
    QCOMPARE(grid.textMatrix(grid.row(), 0), QStringLiteral("40"));
}

QTEST_MAIN(TestUiGrid)
#include "tst_ui_grid.moc"
