// The controls: grid, masked date box, combo box, list box, toolbar, and the
// message, modal and error-report helpers.
#include "data/DbError.h"
#include "ui/ComboBox.h"
#include "ui/Convert.h"
#include "ui/DateCheck.h"
#include "ui/ErrorReport.h"
#include "ui/Grid.h"
#include "ui/ListBox.h"
#include "ui/ListOrder.h"
#include "ui/MaskEdBox.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"
#include "ui/Toolbar.h"

#include <QDialog>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Each private slot is a Qt Test function. A slot whose name ends in _data only builds a table of
// rows. The slot of the same name without that suffix then runs once per row and reads the row's
// columns with QFETCH.
class TestUiControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dateValidity_data();
    void dateValidity();
    void maskedBoxText();
    void gridCellsOfLines_data();
    void gridCellsOfLines();

    void gridFormatString();
    void gridRowCount();
    void gridHiddenColumnKeepsValuesAndStaysHidden();
    void gridAddItem();
    void gridDoubleClickGivesClickedRow();

    void comboFilledHasNoSelection();
    void comboClickWhenCodeSetsIndex();
    void comboSortedKeepsTextAndDataTogether();

    void listSortedOrder();
    void listBatchMergesIntoSortedList();
    void listBatchSortAgreesWithOneByOne();
    void listEditsAgreeWithPlainList_data();
    void listEditsAgreeWithPlainList();
    void listClickOnlyOnSelectionChange();

    void toolbarButtonsByPositionAndKey();
    void toolbarButtonMenu();

    void messageRecorder();
    void errorReport_data();
    void errorReport();
    void toLong_data();
    void toLong();
    void modalRecorder();
    void tag();
};

// Rows are written day/month/year, and underscores mark positions still unfilled in the mask. 2004
// is divisible by 4, so 29/02 is valid; 2003 is not. 1900 is divisible by 100 but not by 400, so
// it is not a leap year. The table also pins both ends of the accepted range: 01/01/0001 is
// rejected and 31/12/9999 is accepted.
void TestUiControls::dateValidity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blank mask") << "__/__/____" << false;
    QTest::newRow("half typed") << "12/0_/____" << false;
    QTest::newRow("31 February") << "31/02/2004" << false;
    QTest::newRow("leap day") << "29/02/2004" << true;
    QTest::newRow("no leap day") << "29/02/2003" << false;
    QTest::newRow("century not leap") << "29/02/1900" << false;
    QTest::newRow("day first") << "13/01/2004" << true;
    QTest::newRow("month 13") << "01/13/2004" << false;
    QTest::newRow("day 0") << "00/01/2004" << false;
    QTest::newRow("year typed half") << "01/01/20__" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("year 0001") << "01/01/0001" << false;
    QTest::newRow("end of range") << "31/12/9999" << true;
}

void TestUiControls::dateValidity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidDate(text), valid);
    // Each valid text must survive a round trip through DateOf and MaskedDateText unchanged. This
    // means zero-padded fields such as "05" must be written back with their padding.
    if (valid)
        QCOMPARE(MaskedDateText(DateOf(text)), text);
}

void TestUiControls::maskedBoxText()
{
    MaskEdBox box;
    // A new box shows the full blank mask, not an empty string, and every other check below
    // compares against that masked form.
    QCOMPARE(box.text(), QStringLiteral("__/__/____"));
    box.show();
    box.setFocus();
    box.setCursorPosition(0);
    // The keys are typed from position 0. The letter never lands in a field and the separator is
    // passed over, so "12a0" reads back as 12/0_.
    QTest::keyClicks(&box, QStringLiteral("12a0"));
    QCOMPARE(box.text(), QStringLiteral("12/0_/____"));
    QVERIFY(!IsValidDate(box.text()));
    box.setText(QStringLiteral("05/06/2004"));
    QCOMPARE(box.text(), QStringLiteral("05/06/2004"));
    QCOMPARE(DateOf(box.text()), QDate(2004, 6, 5));
    box.setText(QStringLiteral("__/__/____"));
    QCOMPARE(box.text(), QStringLiteral("__/__/____"));
    box.setText(QStringLiteral("05/06/2004"));
    // The cast to QLineEdit calls the base class setText directly, bypassing any MaskEdBox
    // version. The blank mask that still reads back shows that clearing through the base route
    // keeps the mask.
    static_cast<QLineEdit&>(box).setText(QString()); // cleared as a plain text field
    QCOMPARE(box.text(), QStringLiteral("__/__/____"));
}

void TestUiControls::gridFormatString()
{
    Grid grid;
    // Headings are separated by "|". A leading "<" asks for left alignment and is stripped from
    // the heading. Trailing spaces pad the heading and so widen its column.
    grid.setFormatString(QStringLiteral("code|<Follow Date |Action                              "
                                        "                                        |Status|Percent"));
    QCOMPARE(grid.cols(), 5);
    // Row 0 of the text matrix keeps the heading exactly as padded, trailing space included. The
    // header view's own data, checked on the next line, is the trimmed text.
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("Follow Date "));
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Follow Date"));
    // Widths follow the padded heading lengths, and every heading fits.
    QVERIFY(grid.colWidth(2) > 5 * grid.colWidth(0));
    const QFontMetrics fm = grid.horizontalHeader()->fontMetrics();
    for (int c = 0; c < grid.cols(); ++c)
        QVERIFY(grid.colWidth(c) >= fm.horizontalAdvance(grid.textMatrix(0, c).trimmed()));
    // "<" left-aligns; other columns: text left, numbers right.
    grid.addItem(QStringLiteral("7\t123\tcall back\tPending\t40"));
    auto align = [&](int c) {
        return Qt::Alignment(grid.model()->index(1, c).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    // Column 1 holds "123" but its heading starts with "<", so it stays left-aligned. Column 2
    // holds text and is left-aligned by default. Column 4 holds "40", a number, and is
    // right-aligned.
    QCOMPARE(align(1), Qt::AlignLeft);
    QCOMPARE(align(2), Qt::AlignLeft);
    QCOMPARE(align(4), Qt::AlignRight);
}

void TestUiControls::gridRowCount()
{
    Grid grid;
    QCOMPARE(grid.rows(), 2); // a new grid: heading and one empty row
    grid.setFormatString(QStringLiteral("a|b|c"));
    grid.addItem(QStringLiteral("1\t2\t3"));
    grid.addItem(QStringLiteral("4\t5\t6"));
    // Two addItem calls on the new two-row grid give 4 rows, not 3. So addItem appends below the
    // existing empty row instead of filling it.
    QCOMPARE(grid.rows(), 4);
    grid.setRows(1);
    QCOMPARE(grid.rows(), 1);
    // Growing back to 2 rows brings an empty row, not the "1 2 3" row that setRows(1) dropped.
    grid.setRows(2);
    QCOMPARE(grid.rows(), 2);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.textMatrix(1, c), QString());
    QCOMPARE(grid.textMatrix(0, 2), QStringLiteral("c"));
    QCOMPARE(grid.textMatrix(5, 0), QString()); // outside: empty, no crash
}

void TestUiControls::gridHiddenColumnKeepsValuesAndStaysHidden()
{
    Grid grid;
    grid.setFormatString(QStringLiteral("code|Name      |City"));
    // A width of 0 hides the column. The next checks show that its cell values are still stored
    // and readable.
    grid.setColWidth(0, 0);
    // Cutting the grid to the heading row first puts the first item in row 1, instead of after the
    // empty row a new grid starts with.
    grid.setRows(1);
    grid.addItem(QStringLiteral("42\tAlpha\tPune"));
    QVERIFY(grid.isColumnHidden(0));
    QCOMPARE(grid.colWidth(0), 0);
    QCOMPARE(grid.textMatrix(1, 0), QStringLiteral("42"));
    const int nameWidth = grid.colWidth(1);
    grid.setCols(5); // more columns leave the hidden one hidden and widths as they were
    QVERIFY(grid.isColumnHidden(0));
    QCOMPARE(grid.colWidth(1), nameWidth);
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("Alpha"));
    grid.setFormatString(QStringLiteral("No|cltcode |Type")); // a new layout shows all columns
    QVERIFY(!grid.isColumnHidden(0));
}

void TestUiControls::gridAddItem()
{
    Grid grid;
    grid.setFormatString(QStringLiteral("a|b|c"));
    grid.setRows(1);
    // The empty middle cell stays empty. "extra" is a fourth cell in a three-column grid, so it is
    // dropped.
    grid.addItem(QStringLiteral("1\t\t3\textra"));
    // A line with no tab fills only column 0, and the remaining cells read back empty.
    grid.addItem(QStringLiteral("only"));
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.textMatrix(1, 0), QStringLiteral("1"));
    QCOMPARE(grid.textMatrix(1, 1), QString());
    QCOMPARE(grid.textMatrix(1, 2), QStringLiteral("3"));
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("only"));
    QCOMPARE(grid.textMatrix(2, 2), QString());

    QStringList many;
    for (int i = 0; i < 30000; ++i)
        many << QStringLiteral("%1\tname %1\tx").arg(i);
    QElapsedTimer t;
    t.start();
    grid.addItems(many);
    // The grid already has 3 rows (heading plus two items), so adding 30000 lines gives 30003. The
    // last row, index 30002, holds i = 29999.
    QCOMPARE(grid.rows(), 30003);
    QCOMPARE(grid.textMatrix(30003 - 1, 1), QStringLiteral("name 29999"));
    // The whole batch must finish within 1000 ms. If it does not, the elapsed milliseconds appear
    // in the failure message.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
}

void TestUiControls::gridDoubleClickGivesClickedRow()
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
    int rowSeen = -1;
    QString codeSeen;
    // The handler reads grid.row() inside dblClick. So the current row must already be the clicked
    // row by the time the signal is emitted.
    connect(&grid, &Grid::dblClick, this, [&] {
        rowSeen = grid.row();
        codeSeen = grid.textMatrix(grid.row(), 0);
    });
    // Model rows start below the heading, so model row 2 is grid row 3. Grid row 3 holds the third
    // item, whose hidden code is 30.
    const QRect cell = grid.visualRect(grid.model()->index(2, 1)); // data row 3
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(rowSeen, 3);
    QCOMPARE(codeSeen, QStringLiteral("30"));
}

void TestUiControls::comboFilledHasNoSelection()
{
    ComboBox cbo;
    QSignalSpy click(&cbo, &ComboBox::click);
    cbo.addItem(QStringLiteral("North"));
    cbo.addItem(QStringLiteral("South"));
    // Passing 0 as the position inserts at the front, so "<ALL>" becomes list(0) even though it
    // was added last.
    cbo.addItem(QStringLiteral("<ALL>"), 0);
    // Filling the box selects nothing and emits no click.
    QCOMPARE(cbo.listIndex(), -1);
    QCOMPARE(cbo.listCount(), 3);
    QCOMPARE(cbo.list(0), QStringLiteral("<ALL>"));
    QCOMPARE(click.count(), 0);
    // Selecting index 2 and then removing that item leaves no selection at all; the selection does
    // not move to a neighbour.
    cbo.setListIndex(2);
    cbo.removeItem(2);
    QCOMPARE(cbo.listIndex(), -1);
    cbo.clear();
    QCOMPARE(cbo.listCount(), 0);
    QCOMPARE(cbo.listIndex(), -1);
}

void TestUiControls::comboClickWhenCodeSetsIndex()
{
    ComboBox cbo;
    cbo.addItem(QStringLiteral("A"));
    cbo.addItem(QStringLiteral("B"));
    QSignalSpy click(&cbo, &ComboBox::click);
    // A selection made by code emits click, the same as a user's choice.
    cbo.setListIndex(1);
    QCOMPARE(click.count(), 1);
    QCOMPARE(cbo.listIndex(), 1);
    cbo.setListIndex(0);
    QCOMPARE(click.count(), 2);
    cbo.addItem(QStringLiteral("first"), 0); // the selected item moves: no click
    // The item inserted at the front pushes the selected item from 0 to 1, and the selection
    // follows it.
    QCOMPARE(cbo.listIndex(), 1);
    QCOMPARE(click.count(), 2);
    // The user choosing with the keyboard is a click too.
    cbo.show();
    cbo.setFocus();
    QTest::keyClick(&cbo, Qt::Key_Down);
    // Down moves the selection from 1 to 2 and counts as the third click.
    QCOMPARE(cbo.listIndex(), 2);
    QCOMPARE(click.count(), 3);
}

void TestUiControls::comboSortedKeepsTextAndDataTogether()
{
    ComboBox cbo;
    // Sorting is switched on before any add, so every entry goes to its sorted place as soon as it
    // is added.
    cbo.setSorted(true);
    const QList<QPair<QString, qint32>> rows = {
        {QStringLiteral("Ravi"), 3}, {QStringLiteral("anil"), 7}, {QStringLiteral("Meena"), 1}};
    for (const auto& [name, code] : rows) {
        cbo.addItem(name);
        // newIndex gives the position where the last addItem placed its entry. Setting data there
        // keeps each code with its own text even after sorting has moved the entry.
        cbo.setItemData(cbo.newIndex(), code);
    }
    // The lowercase entry sorts first even though lowercase letters follow uppercase in character
    // codes, so the comparison ignores case.
    QCOMPARE(cbo.list(0), QStringLiteral("anil"));
    QCOMPARE(cbo.itemData(0), 7);
    QCOMPARE(cbo.list(1), QStringLiteral("Meena"));
    QCOMPARE(cbo.itemData(1), 1);
    QCOMPARE(cbo.list(2), QStringLiteral("Ravi"));
    QCOMPARE(cbo.itemData(2), 3);
}

void TestUiControls::listSortedOrder()
{
    ListBox list;
    list.setSorted(true);
    QStringList order;
    for (const char* t : {"banana", "Cherry", "apple", "Apple pie", "BANANA split"}) {
        list.addItem(QString::fromLatin1(t));
        // Worked trace of newIndex after each add. "banana" goes to 0. "Cherry" goes to 1. "apple"
        // goes to 0. "Apple pie" goes to 1, after "apple". "BANANA split" goes to 3, after
        // "apple", "Apple pie" and "banana".
        order << QString::number(list.newIndex());
    }
    QCOMPARE(order, QStringList({"0", "1", "0", "1", "3"}));
    QStringList texts;
    for (int i = 0; i < list.listCount(); ++i)
        texts << list.list(i);
    QCOMPARE(texts, QStringList({"apple", "Apple pie", "banana", "BANANA split", "Cherry"}));
    list.addItem(QStringLiteral("<New>"), 0); // a position given: it goes there
    QCOMPARE(list.list(0), QStringLiteral("<New>"));
    // With an explicit position, newIndex reports that position even in a sorted list.
    QCOMPARE(list.newIndex(), 0);
}

void TestUiControls::listBatchMergesIntoSortedList()
{
    ListBox list;
    list.setSorted(true);
    list.addItem(QStringLiteral("Mango"));
    list.setItemData(list.newIndex(), 5);
    list.setListIndex(0);
    // Each pair is a text and its item data. In a sorted list, every pair is merged into its
    // sorted place.
    list.addItems(
        {{QStringLiteral("zeta"), 1}, {QStringLiteral("Alpha"), 2}, {QStringLiteral("mu"), 3}});
    QStringList texts;
    for (int i = 0; i < list.listCount(); ++i)
        texts << QStringLiteral("%1=%2").arg(list.list(i)).arg(list.itemData(i));
    QCOMPARE(texts, QStringList({"Alpha=2", "Mango=5", "mu=3", "zeta=1"}));
    QCOMPARE(list.newIndex(), 2);  // the last given entry, "mu"
    QCOMPARE(list.listIndex(), 1); // "Mango" stays selected

    // Unsorted: at the end, in the given order.
    ListBox plain;
    // Without sorting, a batch is appended after what is already there. "d" therefore lands at 2,
    // and "c" ends last at 3.
    plain.addItems(QStringList({"b", "a"}));
    plain.addItems(QStringList({"d", "c"}));
    QCOMPARE(plain.list(2), QStringLiteral("d"));
    QCOMPARE(plain.newIndex(), 3);
}

void TestUiControls::listBatchSortAgreesWithOneByOne()
{
    // Long shared prefixes, case, blanks, punctuation, non-ASCII, duplicates.
    QStringList texts;
    const QStringList stems = {"Sri Lakshmi Traders ",
                               "sri lakshmi traders",
                               "SRI LAKSHMI",
                               "Élan ",
                               "élan",
                               "Zeta",
                               "",
                               "a",
                               "A",
                               "a b",
                               "a-b",
                               "_x",
                               "[x"};
    // Each of the 400 texts is a stem plus (i * 37) % 101. Only 101 suffixes exist, so equal texts
    // recur.
    for (int i = 0; i < 400; ++i)
        texts << stems.at(i % stems.size()) + QString::number((i * 37) % 101);
    // The bare stems are added as well, including the empty string.
    texts << stems;
    ListBox batch;
    batch.setSorted(true);
    std::vector<ListEntry> entries;
    for (int i = 0; i < texts.size(); ++i)
        entries.push_back({texts.at(i), i});
    batch.addItems(std::move(entries));
    ListBox single;
    single.setSorted(true);
    for (int i = 0; i < texts.size(); ++i) {
        single.addItem(texts.at(i));
        single.setItemData(single.newIndex(), i);
    }
    QCOMPARE(batch.listCount(), single.listCount());
    for (int i = 0; i < batch.listCount(); ++i) {
        QCOMPARE(batch.list(i), single.list(i));
        QCOMPARE(batch.itemData(i), single.itemData(i));
    }
}

// A list box keeps all its texts in one buffer: entries added at places,
// removed, and added in batches must read back as a plain list of the same
// edits holds them, texts and item data.
void TestUiControls::listEditsAgreeWithPlainList_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<uint>("seed");
    for (const uint seed : {1u, 2u, 3u}) {
        // Every seed is run twice, once unsorted and once sorted, so each random sequence tests
        // both modes.
        QTest::addRow("unsorted, seed %u", seed) << false << seed;
        QTest::addRow("sorted, seed %u", seed) << true << seed;
    }
}

void TestUiControls::listEditsAgreeWithPlainList()
{
    QFETCH(bool, sorted);
    QFETCH(uint, seed);
    QRandomGenerator rng(seed);
    const QStringList words = {"Pune", "goa", "Élan", "", "a b", "Zeta", "mu", "Ωmega", "pune"};
    ListBox list;
    list.setSorted(sorted);
    // The reference model: a plain vector that receives the same edits, with the expected
    // placement written out by hand.
    std::vector<std::pair<QString, qint32>> plain; // the same edits on a plain list
    // Finds the position after every entry comparing less than or equal to t. An equal text
    // therefore goes after the existing equal texts, and the list box must place it the same way.
    auto sortedPlace = [&](const QString& t) {
        size_t at = 0;
        while (at < plain.size() && CompareListText(plain[at].first, t) <= 0)
            ++at;
        return at;
    };
    qint32 next = 1;
    for (int step = 0; step < 300; ++step) {
        const QString text =
            words.at(rng.bounded(int(words.size()))) + QString::number(rng.bounded(5));
        // A sorted list only takes entries at their sorted place, so that it
        // stays in order.
        switch (rng.bounded(sorted ? 1 : 0, 4)) {
        case 0: { // one entry at a place
            // The position ranges from 0 to size inclusive, so inserting at the end is covered
            // too.
            const int at = rng.bounded(int(plain.size()) + 1);
            list.addItem(text, at);
            list.setItemData(at, next);
            plain.insert(plain.begin() + at, {text, next++});
            break;
        }
        case 1: { // one entry at its sorted place, or at the end
            list.addItem(text);
            list.setItemData(list.newIndex(), next);
            const size_t at = sorted ? sortedPlace(text) : plain.size();
            plain.insert(plain.begin() + qsizetype(at), {text, next++});
            break;
        }
        case 2: // removed
            if (!plain.empty()) {
                const int at = rng.bounded(int(plain.size()));
                list.removeItem(at);
                plain.erase(plain.begin() + at);
            }
            break;
        default: { // a batch
            std::vector<ListEntry> batch;
            // k starts between 0 and 5 and counts down to 0, so each batch holds 1 to 6 entries.
            for (int k = rng.bounded(6); k >= 0; --k)
                batch.push_back({words.at(rng.bounded(int(words.size()))), next++});
            // The reference receives the batch one entry at a time, in the given order, so the
            // batch add must agree with that sequence of single adds.
            for (const ListEntry& e : batch)
                plain.insert(plain.begin() + qsizetype(sorted ? sortedPlace(e.text) : plain.size()),
                             {e.text, e.data});
            list.addItems(batch);
            break;
        }
        }
        // On roughly one step in 40, both the list and the reference are emptied.
        if (rng.bounded(40) == 0) {
            plain.clear();
            if (rng.bounded(2) == 0) {
                list.clear();
            } else {
                // Emptied, then refilled through the entries it handed over.
                ListEntries refill = list.takeEntries();
                QVERIFY(refill.empty());
                QCOMPARE(list.listCount(), 0);
                for (const QString& w : {QStringLiteral("mu"), QStringLiteral("Goa")}) {
                    refill.add(w, next);
                    plain.insert(plain.begin() + qsizetype(sorted ? sortedPlace(w) : plain.size()),
                                 {w, next++});
                }
                list.addItems(std::move(refill));
            }
        }
        // The count is checked after every step, so any drift is caught at the step that caused
        // it.
        QCOMPARE(list.listCount(), int(plain.size()));
    }
    for (int i = 0; i < list.listCount(); ++i) {
        QCOMPARE(list.list(i), plain[size_t(i)].first);
        QCOMPARE(list.itemData(i), plain[size_t(i)].second);
        // The model's display data must match list() as well, so the view shows the same texts the
        // accessors return.
        QCOMPARE(list.model()->index(i, 0).data().toString(), plain[size_t(i)].first);
    }
}

void TestUiControls::listClickOnlyOnSelectionChange()
{
    ListBox list;
    QSignalSpy click(&list, &ListBox::click);
    // A batch add on an unselected list emits no click.
    list.addItems(QStringList({"a", "b", "c"}));
    QCOMPARE(click.count(), 0);
    QCOMPARE(list.listIndex(), -1);
    list.setListIndex(1);
    QCOMPARE(click.count(), 1);
    list.addItem(QStringLiteral("first"), 0);
    // Inserting at the front shifts the selection from 1 to 2 and emits no click.
    QCOMPARE(list.listIndex(), 2);
    QCOMPARE(click.count(), 1);
    list.clear();
    // clear drops the selection to -1, and the click count stays at 1.
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(click.count(), 1);
}

namespace {

// Builds a toolbar with five buttons. Each button is keyed by the upper-case string and given the
// lower-cased key as its second argument. Only GRAPH is a drop-down, and it gets two menu entries,
// each with a caption and a key.
Toolbar* MainToolbar(QWidget* parent)
{
    auto* bar = new Toolbar(parent);
    const QStringList keys = {"EXECUTIVE", "CHANGE LOGIN", "ENQUIRY", "GRAPH", "EXIT"};
    for (const QString& key : keys) {
        const auto style =
            key == "GRAPH" ? ToolbarButton::Style::DropDown : ToolbarButton::Style::Plain;
        ToolbarButton* b = bar->addButton(key, key.toLower(), {}, {}, style);
        if (key == "GRAPH") {
            b->addMenuEntry(QStringLiteral("Sales Person Wise"), QStringLiteral("EXE WISE"));
            b->addMenuEntry(QStringLiteral("Target"), QStringLiteral("TARGET"));
        }
    }
    return bar;
}

} // namespace

void TestUiControls::toolbarButtonsByPositionAndKey()
{
    QWidget window;
    Toolbar* bar = MainToolbar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Button positions are 1-based: position 1 is the first button and 5 the last, while positions
    // 0 and 6 return null.
    QCOMPARE(bar->buttonCount(), 5);
    QCOMPARE(bar->button(1)->key(), QStringLiteral("EXECUTIVE"));
    QCOMPARE(bar->button(5)->key(), QStringLiteral("EXIT"));
    QVERIFY(!bar->button(0));
    QVERIFY(!bar->button(6));

    QSignalSpy clicks(bar, &Toolbar::buttonClick);
    bar->button(1)->setVisible(false);
    QVERIFY(!bar->button(1)->isVisible());
    // The underlying QToolButton carries the button key as its object name, which is how findChild
    // finds it here.
    auto* widget = window.findChild<QToolButton*>(QStringLiteral("EXECUTIVE"));
    QVERIFY(widget);
    QTRY_VERIFY(!widget->isVisible()); // the toolbar hides it on its next layout
    // Clicking a hidden button by key returns false and emits nothing.
    QVERIFY(!bar->clickButton(QStringLiteral("EXECUTIVE")));
    QCOMPARE(clicks.count(), 0);
    // Positions do not shift when a button is hidden.
    QCOMPARE(bar->button(2)->key(), QStringLiteral("CHANGE LOGIN"));

    bar->button(1)->setVisible(true);
    QTRY_VERIFY(widget->isVisible());
    // Once the button is visible again, clicking it by key emits buttonClick with that key. A real
    // mouse click on EXIT emits as well, giving two signals in order.
    QVERIFY(bar->clickButton(QStringLiteral("EXECUTIVE")));
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("EXIT")), Qt::LeftButton);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("EXECUTIVE"));
    QCOMPARE(clicks.at(1).at(0).toString(), QStringLiteral("EXIT"));
}

void TestUiControls::toolbarButtonMenu()
{
    QWidget window;
    Toolbar* bar = MainToolbar(&window);
    QSignalSpy menus(bar, &Toolbar::buttonMenuClick);
    QCOMPARE(bar->buttonByKey(QStringLiteral("GRAPH"))->menuKeys(),
             QStringList({"EXE WISE", "TARGET"}));
    // The button's key and a menu key together pick a menu entry. The call emits buttonMenuClick
    // with both keys. An unknown menu key returns false and emits nothing. The window is never
    // shown for this test.
    QVERIFY(bar->clickButtonMenu(QStringLiteral("GRAPH"), QStringLiteral("TARGET")));
    QVERIFY(!bar->clickButtonMenu(QStringLiteral("GRAPH"), QStringLiteral("NONE")));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.at(0).at(0).toString(), QStringLiteral("GRAPH"));
    QCOMPARE(menus.at(0).at(1).toString(), QStringLiteral("TARGET"));
}

void TestUiControls::messageRecorder()
{
    // The outer recorder is created with false as its answer, so the confirm call near the end is
    // expected to return false.
    MsgBox::Recorder outer(false);
    {
        // While the inner recorder exists, it captures every message instead of the outer one. Its
        // default answer to confirm is true, as the next call shows.
        MsgBox::Recorder messages;
        MsgBox::information(nullptr, QStringLiteral("Please Enter Name!"));
        QVERIFY(MsgBox::confirm(nullptr, QStringLiteral("Are you sure to delete?")));
        // The new answer applies to every later confirm call.
        messages.setAnswer(false);
        QVERIFY(!MsgBox::confirm(nullptr, QStringLiteral("Are you sure to exit?")));
        MsgBox::plain(nullptr, QStringLiteral("Please re-enter passwords!"));
        // Four calls are recorded: one information, two confirmations and one plain message.
        QCOMPARE(messages.count(), 4);
        QCOMPARE(messages.messages().at(0).kind, MsgBox::Kind::Information);
        QCOMPARE(messages.messages().at(1).kind, MsgBox::Kind::Confirmation);
        QCOMPARE(messages.last().kind, MsgBox::Kind::Plain);
        QCOMPARE(messages.last().text, QStringLiteral("Please re-enter passwords!"));
    }
    // The outer recorder is in charge again.
    QVERIFY(!MsgBox::confirm(nullptr, QStringLiteral("again?")));
    // The outer recorder saw only the message sent after the inner one ended, none of the inner
    // ones.
    QCOMPARE(outer.texts(), QStringList({"again?"}));
}

void TestUiControls::errorReport_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // Kind 0 throws nothing, 1 throws a database error, 2 fails a conversion, and 3 throws a
    // standard exception. For kind 2, the message must equal the conversion error's description.
    QTest::newRow("ok") << 0 << "";
    QTest::newRow("database") << 1 << "no such table: mstNothing";
    QTest::newRow("conversion") << 2 << "Type mismatch";
    QTest::newRow("other") << 3 << "out of memory";
}

void TestUiControls::errorReport()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    MsgBox::Recorder messages;
    bool after = false;
    // ErrorReport runs the function and, if it throws, reports the error as one information
    // message and returns false. The after flag shows that the rest of the function body never
    // runs once something has thrown.
    const bool ok = ErrorReport(nullptr, [&] {
        if (kind == 1)
            throw data::DbError(message);
        if (kind == 2)
            ui::ToLong(QStringLiteral("abc"));
        if (kind == 3)
            throw std::runtime_error(message.toStdString());
        after = true;
    });
    QCOMPARE(ok, kind == 0);
    QCOMPARE(after, kind == 0);
    if (kind == 0) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgBox::Kind::Information);
        QCOMPARE(messages.last().text, message);
    }
}

void TestUiControls::toLong_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("error");
    QTest::newRow("number") << QVariant(qlonglong(42)) << 42 << "";
    QTest::newRow("text") << QVariant(QStringLiteral(" 17 ")) << 17 << "";
    // Ties round to even, so 2.5 gives 2, not 3.
    QTest::newRow("half to even") << QVariant(2.5) << 2 << "";
    QTest::newRow("null") << QVariant() << 0 << "Invalid use of Null";
    QTest::newRow("empty text") << QVariant(QString()) << 0 << "Type mismatch";
    QTest::newRow("no number") << QVariant(QStringLiteral("12a")) << 0 << "Type mismatch";
    // 1 << 40 is 1,099,511,627,776, far beyond the int range the result is compared in.
    QTest::newRow("too big") << QVariant(qlonglong(1) << 40) << 0 << "Overflow";
}

void TestUiControls::toLong()
{
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QFETCH(QString, error);
    // For a row with no error text, the value must convert and match. For a row with error text,
    // ConversionError must be thrown carrying that description; if it is not thrown, the isEmpty
    // check fails.
    try {
        QCOMPARE(ui::ToLong(value), expected);
        QVERIFY(error.isEmpty());
    } catch (const ui::ConversionError& e) {
        QCOMPARE(e.description(), error);
    }
    // 40000 is an ordinary int, yet ToInteger must throw for it, so ToInteger accepts a narrower
    // range than ToLong.
    QVERIFY_THROWS_EXCEPTION(ui::ConversionError, ui::ToInteger(QVariant(40000)));
}

void TestUiControls::modalRecorder()
{
    QString seenTitle;
    // While the recorder exists, each dialog passed to ShowModal is handed to this callback
    // instead of running modally. The callback records the title and closes the dialog.
    Modal::Recorder windows([&](QWidget* d) {
        seenTitle = d->windowTitle();
        d->close();
    });
    auto* dialog = new QDialog;
    // With delete-on-close set, the close in the callback schedules the dialog's deletion.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Enquiry Reigster"));
    // The QPointer becomes null once the dialog is deleted, which lets the test check the deletion
    // without touching a dangling pointer.
    QPointer<QDialog> guard(dialog);
    ShowModal(dialog); // returns at once under the recorder
    QCOMPARE(seenTitle, QStringLiteral("Enquiry Reigster"));
    QCOMPARE(windows.shown().size(), 1);
    QCOMPARE(LastShownModal(), dialog);
    // No event loop runs in this test, so pending deferred deletes are processed by hand; only
    // then is the dialog actually gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    // After the deletion the recorder's last() reads back null, so the recorder does not keep the
    // dialog alive.
    QVERIFY(!windows.last());
}

void TestUiControls::tag()
{
    Grid grid;
    // A widget that was never tagged reads back an empty string.
    QCOMPARE(Tag(&grid), QString());
    SetTag(&grid, QStringLiteral("12"));
    QCOMPARE(Tag(&grid), QStringLiteral("12"));
}

void TestUiControls::gridCellsOfLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells"); // as read back from a 3-column grid
    QTest::newRow("full row") << "1\tApex\tKochi" << QStringList{"1", "Apex", "Kochi"};
    QTest::newRow("short row") << "1" << QStringList{"1", "", ""};
    QTest::newRow("empty cells") << "\t\tx" << QStringList{"", "", "x"};
    QTest::newRow("cells beyond the columns dropped")
        << "1\t2\t3\t4\t5" << QStringList{"1", "2", "3"};
    // An empty line still yields a row of three empty cells.
    QTest::newRow("empty line") << "" << QStringList{"", "", ""};
}

void TestUiControls::gridCellsOfLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    Grid grid;
    grid.setFormatString(QStringLiteral("A|B|C"));
    grid.setRows(1);
    // The second line fills row 2. The checks below rely on row 1's cells never spilling into row
    // 2.
    grid.addItems({line, QStringLiteral("x\ty\tz")});
    QCOMPARE(grid.rows(), 3);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.textMatrix(1, c), cells[c]);
    QCOMPARE(grid.textMatrix(1, 3), QString()); // outside the grid
    // Changing one cell leaves the others; a tab cannot split a cell.
    grid.setTextMatrix(1, 1, QStringLiteral("new\ttext"));
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("new text"));
    QCOMPARE(grid.textMatrix(1, 2), cells[2]);
    QCOMPARE(grid.textMatrix(2, 2), QStringLiteral("z"));
    // Fewer columns drop the cells beyond them for good.
    grid.setCols(2);
    grid.setCols(3);
    QCOMPARE(grid.textMatrix(2, 2), QString());
    // Cells inside the kept columns survive the shrink and regrow; only column 2 was lost.
    QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("y"));
}

QTEST_MAIN(TestUiControls)
#include "tst_ui_controls.moc"
