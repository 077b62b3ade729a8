// Copying a grid's selected rows and exporting all its rows to CSV, both as
// the grid shows them: visible columns only, headings trimmed, cells as they
// are; the CSV read back by a strict reader gives the same cells.
#include "ui/Grid.h"
#include "ui/GridExport.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {

// Reads CSV as RFC 4180 writes it: CRLF after every record, quoted fields
// with doubled quotes. Anything else (a bare CR or LF outside quotes, text
// after a closing quote, a quote inside an unquoted field) is an error.
std::optional<QList<QStringList>> ReadCsv(const QByteArray& bytes, QString* why)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    // i is the one cursor shared by the scan and the bad lambda, so every error message gives the
    // QString position where reading stopped, not a byte offset into the file.
    qsizetype i = 0;
    // Returns std::nullopt, which converts to the empty optional, so each failure path can be
    // written as return bad(...) with the reason stored in *why.
    auto bad = [&](const QString& what) {
        *why = QStringLiteral("%1 at %2").arg(what).arg(i);
        return std::nullopt;
    };
    while (i < text.size()) {
        // A field is read as quoted only when its first character is a quote; a quote met later in
        // a field is the unquoted-field error below.
        if (text.at(i) == u'"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return bad(QStringLiteral("unclosed quote"));
                // A doubled quote inside quotes yields one quote and reading goes on, so "5""
                // pipe" gives 5" pipe; a single quote ends the field.
                if (text.at(i) == u'"') {
                    if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Inside quotes commas, CR and LF are copied as data, which is how the line feed
                // and CRLF rows keep their breaks in the read-back cell.
                field += text.at(i++);
            }
        } else {
            // An unquoted field runs to the next comma, CR or LF; for ",," it stops at once and an
            // empty field is stored.
            while (i < text.size() && text.at(i) != u',' && text.at(i) != u'\r' &&
                   text.at(i) != u'\n') {
                if (text.at(i) == u'"')
                    return bad(QStringLiteral("quote in an unquoted field"));
                field += text.at(i++);
            }
        }
        // After a field only a comma or a CRLF may follow, so text after a closing quote, such as
        // "a"b, fails at the CRLF check.
        if (i < text.size() && text.at(i) == u',') {
            record << field;
            field.clear();
            ++i;
            continue;
        }
        // A lone LF, a lone CR or a last record without its CRLF all fail here, since the loop
        // leaves a record only through a CRLF.
        if (text.mid(i, 2) != QLatin1String("\r\n"))
            return bad(QStringLiteral("record not ended by CRLF"));
        record << field;
        field.clear();
        records << record;
        record.clear();
        i += 2;
    }
    // Empty input gives an empty list rather than an error.
    return records;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty array, so tests see it as a file with no
    // content.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The cells of the visible columns as the grid shows them, heading row first.
QList<QStringList> Shown(const Grid& grid)
{
    QList<QStringList> rows;
    // Row 0 is the heading row; grid row r is model row r - 1, and headings come from headerData,
    // so the CSV headings must match that text exactly.
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.cols(); ++c)
            if (!grid.isColumnHidden(c))
                cells << (r == 0 ? grid.model()->headerData(c, Qt::Horizontal).toString()
                                 : grid.model()->index(r - 1, c).data().toString());
        rows << cells;
    }
    return rows;
}

// A dialog with a grid in it, shown, the grid having the focus.
struct GridWindow {
    QDialog dialog;
    // Declared after dialog, so the dialog exists when the grid is built with it as parent; the
    // dialog then owns and deletes the grid.
    Grid* grid = new Grid(&dialog);

    explicit GridWindow(const QString& format, const QList<int>& hidden = {},
                        const QStringList& rows = {})
    {
        dialog.setWindowTitle(QStringLiteral("Enquiry History"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(grid);
        grid->setFormatString(format);
        // Columns are hidden by giving them width 0, after the format string has set up the
        // columns.
        for (int c : hidden)
            grid->setColWidth(c, 0);
        // Cutting to one row leaves only the headings before addItems adds one row per
        // tab-separated string.
        grid->setRows(1);
        grid->addItems(rows);
        // With no rows given, the grid gets the heading row plus one empty data row, the same
        // shape emptiedGridExportsOnlyHeadings builds by hand.
        if (rows.isEmpty())
            grid->setRows(2);
        dialog.resize(700, 300);
        dialog.show();
        // Shown and focused so that key clicks sent to the grid reach its key handling.
        grid->setFocus();
    }
};

// Replaces the file dialog while it lives: answers with a fixed path and
// notes the name that was suggested.
class FileAnswer {
public:
    explicit FileAnswer(const QString& path)
    {
        // The lambda captures this, so it must not outlive the object; the destructor clears the
        // asker, and copying is deleted so no copy keeps a pointer to a destroyed one.
        GridExport::setTestFileNameAsker([this, path](QWidget*, const QString& suggested) {
            ++asked;
            this->suggested = suggested;
            // The cancelled case in exportFailureIsReported passes an empty path here.
            return path;
        });
    }
    ~FileAnswer() { GridExport::setTestFileNameAsker({}); }
    FileAnswer(const FileAnswer&) = delete;
    FileAnswer& operator=(const FileAnswer&) = delete;

    int asked = 0;
    QString suggested;
};

// Eight columns; the tests that use it hide 0 ("Code") and 3 ("cltcode"), and expect the padded,
// "<"-marked headings to be exported as "Origin Date", "Service Type" and so on.
const QString StatusFormat =
    QStringLiteral("Code|<Origin Date|Service Type      |cltcode |Client                          "
                   "                             |<FollUp Date |Status           |% ");

} // namespace

class TestUiGridExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cellRoundTrip_data();
    void cellRoundTrip();
    void visibleColumnsAndTrimmedHeadings();
    void emptiedGridExportsOnlyHeadings();
    void copyKeysCopySelectedRows_data();
    void copyKeysCopySelectedRows();
    void contextMenuItems_data();
    void contextMenuItems();
    void exportFailureIsReported_data();
    void exportFailureIsReported();
};

void TestUiGridExport::init()
{
    // Each test starts from known clipboard text, so a copy that does nothing shows up as "before"
    // still being there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestUiGridExport::cellRoundTrip_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("csvField"); // as written in the file
    QTest::addColumn<QString>("copied");      // as put on the clipboard

    QTest::newRow("plain") << QStringLiteral("Acme Traders") << QByteArray("Acme Traders")
                           << QStringLiteral("Acme Traders");
    // A comma makes the field quoted; the cell itself is copied unchanged.
    QTest::newRow("comma") << QStringLiteral("Acme, Pune") << QByteArray("\"Acme, Pune\"")
                           << QStringLiteral("Acme, Pune");
    // Each quote inside the cell is doubled and the whole field quoted: 5" pipe "HD" is written as
    // "5"" pipe ""HD""".
    QTest::newRow("quotes") << QStringLiteral("5\" pipe \"HD\"")
                            << QByteArray("\"5\"\" pipe \"\"HD\"\"\"")
                            << QStringLiteral("5\" pipe \"HD\"");
    QTest::newRow("quote and comma")
        << QStringLiteral("\"A\",B") << QByteArray("\"\"\"A\"\",B\"") << QStringLiteral("\"A\",B");
    QTest::newRow("apostrophe") << QStringLiteral("O'Hara") << QByteArray("O'Hara")
                                << QStringLiteral("O'Hara");
    QTest::newRow("non-ASCII") << QStringLiteral("Şükrü Çelik – São Paulo")
                               << QStringLiteral("Şükrü Çelik – São Paulo").toUtf8()
                               << QStringLiteral("Şükrü Çelik – São Paulo");
    // Leading and trailing blanks are kept and need no quotes.
    QTest::newRow("blanks around")
        << QStringLiteral("  Pune ") << QByteArray("  Pune ") << QStringLiteral("  Pune ");
    // An empty cell is written as nothing between two commas: First,,Pune.
    QTest::newRow("empty") << QString() << QByteArray() << QString();
    // Line breaks stay inside a quoted CSV field, but on the clipboard each break, LF or CRLF
    // alike, becomes one space.
    QTest::newRow("line feed") << QStringLiteral("first\nsecond") << QByteArray("\"first\nsecond\"")
                               << QStringLiteral("first second");
    QTest::newRow("CRLF") << QStringLiteral("first\r\nsecond") << QByteArray("\"first\r\nsecond\"")
                          << QStringLiteral("first second");
}

void TestUiGridExport::cellRoundTrip()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, csvField);
    QFETCH(QString, copied);

    // The code column is hidden; the cell sits between two visible ones.
    GridWindow w(
        QStringLiteral("code|<Name        |Remarks      |City    "), {0},
        {QStringLiteral("7\tFirst\t%1\tPune").arg(cell), QStringLiteral("8\tSecond\tplain\tGoa")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));

    QString error;
    // On success ExportCsv returns true and leaves the error text empty.
    QVERIFY(GridExport::ExportCsv(*w.grid, path, &error));
    QVERIFY(error.isEmpty());
    const QByteArray bytes = FileBytes(path);
    // Only visible columns, headings without the hidden "code", and a CRLF after every record
    // including the last.
    QCOMPARE(bytes, QByteArray("Name,Remarks,City\r\nFirst,") + csvField +
                        QByteArray(",Pune\r\nSecond,plain,Goa\r\n"));

    // Read back, the file gives the cells the grid shows.
    QString why;
    const auto records = ReadCsv(bytes, &why);
    QVERIFY2(records, qPrintable(why));
    // Beyond the exact bytes, the strict reader must give back the grid's shown cells, the tested
    // one included.
    QCOMPARE(*records, Shown(*w.grid));
    QCOMPARE(records->at(1).at(1), cell);

    // Ctrl+C on the row copies its visible cells, tab-separated, one line.
    w.grid->setRow(1);
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    // A copied row ends with a single LF, not CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("First\t%1\tPune\n").arg(copied));
}

void TestUiGridExport::visibleColumnsAndTrimmedHeadings()
{
    // The status list: code columns 0 and 3 hidden, headings padded and
    // "<"-marked; a third column hidden after the fill.
    GridWindow w(StatusFormat, {0, 3},
                 {QStringLiteral("17\t05/01/2004\tAMC\t12\tAcme Traders\t07/01/2004\tPending\t100"),
                  QStringLiteral("18\t06/01/2004\tRepair\t13\tBeta Works\t09/01/2004\tWon\t40")});
    // Column 5 is "FollUp Date"; hiding it after the fill drops it from the next export.
    w.grid->setColWidth(5, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("status.csv"));
    QVERIFY(GridExport::ExportCsv(*w.grid, path));
    QCOMPARE(FileBytes(path), QByteArray("Origin Date,Service Type,Client,Status,%\r\n"
                                         "05/01/2004,AMC,Acme Traders,Pending,100\r\n"
                                         "06/01/2004,Repair,Beta Works,Won,40\r\n"));

    // Shown again, the column is exported again, in its place.
    w.grid->setColWidth(5, 80);
    QVERIFY(GridExport::ExportCsv(*w.grid, path));
    QString why;
    const auto records = ReadCsv(FileBytes(path), &why);
    QVERIFY2(records, qPrintable(why));
    QCOMPARE(*records, Shown(*w.grid));
    QCOMPARE(records->at(0),
             QStringList({QStringLiteral("Origin Date"), QStringLiteral("Service Type"),
                          QStringLiteral("Client"), QStringLiteral("FollUp Date"),
                          QStringLiteral("Status"), QStringLiteral("%")}));

    // Copying the second row leaves out the hidden codes too.
    w.grid->setRow(2);
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("06/01/2004\tRepair\tBeta Works\t09/01/2004\tWon\t40\n"));
}

void TestUiGridExport::emptiedGridExportsOnlyHeadings()
{
    GridWindow w(
        StatusFormat, {0, 3},
        {QStringLiteral("17\t05/01/2004\tAMC\t12\tAcme Traders\t07/01/2004\tPending\t100")});
    // Emptied as a window resets its grid: the heading row and one empty row.
    w.grid->setRows(1);
    w.grid->setRows(2);
    QCOMPARE(w.grid->rows(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.csv"));
    QVERIFY(GridExport::ExportCsv(*w.grid, path));
    // The empty data row is not written; only the heading record is.
    QCOMPARE(FileBytes(path),
             QByteArray("Origin Date,Service Type,Client,FollUp Date,Status,%\r\n"));

    // Copying the empty row leaves the clipboard alone.
    w.grid->setRow(1);
    QCOMPARE(w.grid->row(), 1);
    QTest::keyClick(w.grid, Qt::Key_C, Qt::ControlModifier);
    // The copy on an empty row leaves the clipboard untouched.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // A single row whose only value is a hidden code is a record all the same.
    w.grid->setTextMatrix(1, 0, QStringLiteral("17"));
    QVERIFY(GridExport::ExportCsv(*w.grid, path));
    QCOMPARE(FileBytes(path),
             QByteArray("Origin Date,Service Type,Client,FollUp Date,Status,%\r\n,,,,,\r\n"));
}

void TestUiGridExport::copyKeysCopySelectedRows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("severalRows");

    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << false;
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+C, two rows picked in reverse")
        << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
}

void TestUiGridExport::copyKeysCopySelectedRows()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, severalRows);

    QStringList rows;
    for (int i = 1; i <= 5; ++i)
        rows << QStringLiteral("%1\tClient %1\tCity %1").arg(i * 10);
    GridWindow w(QStringLiteral("code|Name            |City      "), {0}, rows);
    QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
    QTRY_VERIFY(w.grid->hasFocus());

    // Rows chosen by the keyboard and the mouse, as a user would.
    w.grid->setRow(1);
    // Two Down keys from row 1 reach row 3, holding Client 30.
    QTest::keyClick(w.grid, Qt::Key_Down);
    QTest::keyClick(w.grid, Qt::Key_Down);
    QCOMPARE(w.grid->row(), 3);
    QString expected = QStringLiteral("Client 30\tCity 30\n");
    if (severalRows) {
        // Extended selection lets a Ctrl+click add a row to the selection instead of replacing it.
        w.grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Model index (0, 1) is the Name cell of grid row 1, Client 10, which is picked after row
        // 3.
        const QRect first = w.grid->visualRect(w.grid->model()->index(0, 1));
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
        // The copy comes out in grid order, 10 before 30, not in the order the rows were picked.
        expected = QStringLiteral("Client 10\tCity 10\nClient 30\tCity 30\n");
    }
    // The key was stored as int in the data table and is cast back here.
    QTest::keyClick(w.grid, Qt::Key(key), modifiers);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TestUiGridExport::contextMenuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Copy") << GridExport::CopyCaption;
    QTest::newRow("Export") << GridExport::ExportCaption;
}

void TestUiGridExport::contextMenuItems()
{
    QFETCH(QString, item);

    GridWindow w(QStringLiteral("code|Name            |City      "), {0},
                 {QStringLiteral("10\tÜnal, \"Jr\"\tİzmir"), QStringLiteral("20\tBeta\tGoa")});
    QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
    w.grid->setRow(2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.csv"));
    const FileAnswer answer(path);
    MsgBox::Recorder messages;

    // The menu a right-click opens: its items, and the chosen one clicked.
    QStringList items;
    bool clicked = false;
    // Queued before the event is sent, so it runs once the menu has opened; with no active popup
    // it does nothing, and the checks on items and clicked then fail.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            items << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                clicked = true;
            }
        // Closes the menu when the click did not, so it does not stay open after the timer
        // returns.
        if (menu->isVisible())
            menu->close();
    });
    // Model row 1 is grid row 2, Beta, the row already selected, so Copy yields "Beta\tGoa\n".
    const QPoint at = w.grid->visualRect(w.grid->model()->index(1, 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w.grid->viewport(), &event);

    QCOMPARE(items, QStringList({GridExport::CopyCaption, GridExport::ExportCaption}));
    QVERIFY(clicked);
    // Neither item may show a message; on failure the recorded texts are printed.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    if (item == GridExport::CopyCaption) {
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Beta\tGoa\n"));
        // Copy neither asks for a file name nor writes a file.
        QCOMPARE(answer.asked, 0);
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(answer.asked, 1);
    // The suggested file name is the window title plus ".csv".
    QVERIFY2(answer.suggested.endsWith(QStringLiteral("/Enquiry History.csv")),
             qPrintable(answer.suggested));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // Export writes every row, not just the selected one, in UTF-8, with the comma-and-quotes cell
    // quoted and its quotes doubled.
    QCOMPARE(FileBytes(path), QStringLiteral("Name,City\r\n\"Ünal, \"\"Jr\"\"\",İzmir\r\n"
                                             "Beta,Goa\r\n")
                                  .toUtf8());
}

void TestUiGridExport::exportFailureIsReported_data()
{
    // An empty target is the cancelled dialog.
    QTest::addColumn<QString>("target"); // under a fresh temporary folder
    QTest::addColumn<bool>("reported");

    QTest::newRow("folder missing") << QStringLiteral("missing/out.csv") << true;
    QTest::newRow("a folder, not a file") << QStringLiteral("taken") << true;
    QTest::newRow("cancelled") << QString() << false;
}

void TestUiGridExport::exportFailureIsReported()
{
    QFETCH(QString, target);
    QFETCH(bool, reported);

    GridWindow w(QStringLiteral("code|Name            "), {0}, {QStringLiteral("1\tAcme")});
    QTemporaryDir dir;
    // Made up front so the "a folder, not a file" row names an existing directory.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    const QString path = target.isEmpty() ? QString() : dir.filePath(target);
    const FileAnswer answer(path);
    MsgBox::Recorder messages;

    QString error;
    if (!path.isEmpty()) {
        // Each failing target makes the direct call fail, with the path in native separators in
        // the error.
        QVERIFY(!GridExport::ExportCsv(*w.grid, path, &error));
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    }

    // The asked export gets its path from FileAnswer, once; for a failure it shows one Information
    // message with the same text as the direct call's error, and for a cancel it shows nothing.
    GridExport::ExportCsvAsked(*w.grid);
    QCOMPARE(answer.asked, 1);
    if (!reported) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgBox::Kind::Information);
        QCOMPARE(messages.last().text, error);
    }
    // Nothing written anywhere: the folder holds only what it held.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("taken")});
    QVERIFY(QDir(dir.filePath(QStringLiteral("taken"))).isEmpty());
}

QTEST_MAIN(TestUiGridExport)
#include "tst_ui_grid_export.moc"
