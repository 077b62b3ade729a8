// The chart control: its operations as drawn (bars, labels, legend, title,
// footnote), the one-assignment data, value labels and tooltips, whole
// ticks for counts, status colours, and saving the chart as PNG and PDF.
#include "ui/Chart.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

using Script = std::function<void(Chart&)>;

// What the chart draws, as one line: categories, then each bar set with its
// values, then title, footnote and legend.
QString Drawn(Chart& chart)
{
    // Refresh first, since the series and axes are read below and must reflect the chart's current
    // data and labels.
    chart.refresh();
    QStringList parts;
    QStringList categories;
    // Row labels come from the category axis and are trimmed, so expected strings compare on their
    // text alone; a chart with two unlabelled rows gives "rows=,".
    for (QAbstractAxis* axis : chart.chart()->axes(Qt::Horizontal))
        if (auto* rows = qobject_cast<QBarCategoryAxis*>(axis))
            for (const QString& c : rows->categories())
                categories << c.trimmed();
    parts << QStringLiteral("rows=") + categories.join(u',');
    // Each bar set is one column: its label, a colon, then one value per row. Two columns of three
    // rows read like "C1:2.5,0,0|C2:0,0,7".
    for (QBarSet* set : chart.series()->barSets()) {
        QStringList values;
        for (int i = 0; i < set->count(); ++i)
            values << QString::number(set->at(i));
        parts << set->label() + QLatin1Char(':') + values.join(u',');
    }
    if (!chart.chart()->title().isEmpty())
        parts << QStringLiteral("title=") + chart.chart()->title();
    // The footnote is a child label named lblFootnote and counts only while shown, so an emptied
    // footnote has to be hidden to drop out.
    auto* foot = chart.findChild<QLabel*>(QStringLiteral("lblFootnote"));
    if (foot && !foot->isHidden())
        parts << QStringLiteral("foot=") + foot->text();
    if (chart.chart()->legend()->isVisible())
        parts << QStringLiteral("legend");
    return parts.join(u'|');
}

// A count of pixels of about the colour.
int PixelsOf(const QImage& image, const QColor& colour)
{
    int n = 0;
    // Only every second pixel in each direction is sampled, so a 600×400 image gives 300×200 =
    // 60000 samples, and counts run about a quarter of the true pixel count.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // A pixel matches when each of red, green and blue lies within 5 of the colour; alpha
            // is ignored.
            if (std::abs(c.red() - colour.red()) < 6 && std::abs(c.green() - colour.green()) < 6 &&
                std::abs(c.blue() - colour.blue()) < 6)
                ++n;
        }
    return n;
}

} // namespace

// Lets the std::function alias serve as a QTest data column.
Q_DECLARE_METATYPE(Script)

class TestUiChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data();
    void operations();
    void pointOutsideChartIsRefused();
    void valueLabelsAndToolTip_data();
    void valueLabelsAndToolTip();
    void crowdedBarsLeaveValuesToToolTips();
    void countsGetWholeTicks_data();
    void countsGetWholeTicks();
    void statusKeepsItsColour();
    void drawsBarsInTheirColours();
    void savesPngAndPdf();
    void saveFailureIsReported();
    void contextMenuCopiesAndSaves();
};

void TestUiChart::operations_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("drawn");

    // A new chart has one unlabelled row and one column named C1 holding 0. Default column labels
    // run C1, C2 and so on.
    QTest::newRow("new chart") << Script([](Chart&) {}) << QStringLiteral("rows=|C1:0");
    QTest::newRow("counts") << Script([](Chart& c) {
        c.setColumnCount(3);
        c.setRowCount(2);
    }) << QStringLiteral("rows=,|C1:0,0|C2:0,0|C3:0,0");
    // Row and column are 1-based and select the point setData writes: row 3, column 2 gets 7, and
    // row 1, column 1 gets 2.5.
    QTest::newRow("current point") << Script([](Chart& c) {
        c.setColumnCount(2);
        c.setRowCount(3);
        c.setRow(3);
        c.setColumn(2);
        c.setData(7);
        c.setRow(1);
        c.setColumn(1);
        c.setData(2.5);
    }) << QStringLiteral("rows=,,|C1:2.5,0,0|C2:0,0,7");
    QTest::newRow("labels of current row and column") << Script([](Chart& c) {
        c.setColumnCount(2);
        c.setRowCount(2);
        c.setRow(2);
        c.setRowLabel(QStringLiteral("Feb"));
        c.setColumn(2);
        c.setColumnLabel(QStringLiteral("Closed"));
        c.setRow(1);
        c.setRowLabel(QStringLiteral("Jan"));
    }) << QStringLiteral("rows=Jan,Feb|C1:0,0|Closed:0,0");
    // Each inner list is a row label followed by that row's values. The longest row sets three
    // columns, and a null, a text value or a missing cell all read as 0.
    QTest::newRow("one assignment") << Script([](Chart& c) {
        c.setChartData({{QStringLiteral("Jan"), 1, 2, 3},
                        {QStringLiteral("Feb"), 4, QVariant(), 6},
                        {QStringLiteral("Mar"), QStringLiteral("x"), 8}});
    }) << QStringLiteral("rows=Jan,Feb,Mar|C1:1,4,0|C2:2,0,8|C3:3,6,0");
    // The data replaces the column count set before, so two values give two columns, but the label
    // already set on column 1 survives.
    QTest::newRow("one assignment keeps column labels") << Script([](Chart& c) {
        c.setColumnCount(3);
        c.setColumn(1);
        c.setColumnLabel(QStringLiteral("Pending"));
        c.setChartData({{QStringLiteral("Jan"), 1, 2}});
        c.setColumn(2);
        c.setColumnLabel(QStringLiteral("Closed"));
    }) << QStringLiteral("rows=Jan|Pending:1|Closed:2");
    // Shrinking drops row B and growing adds column C3 at 0, while the remaining cells keep their
    // values.
    QTest::newRow("shrinking keeps what stays") << Script([](Chart& c) {
        c.setChartData({{QStringLiteral("A"), 1, 2}, {QStringLiteral("B"), 3, 4}});
        c.setRowCount(1);
        c.setColumnCount(3);
    }) << QStringLiteral("rows=A|C1:1|C2:2|C3:0");
    QTest::newRow("title footnote legend") << Script([](Chart& c) {
        c.setChartType(Chart::Bar2d);
        c.setTitleText(QStringLiteral("Enquiry Analysis for Anna"));
        c.setFootnoteText(QStringLiteral("Pending"));
        c.setShowLegend(true);
    }) << QStringLiteral("rows=|C1:0|title=Enquiry Analysis for Anna|foot=Pending|legend");
    // After a refresh has shown it, emptying the footnote takes it out of the drawing again.
    QTest::newRow("footnote removed") << Script([](Chart& c) {
        c.setFootnoteText(QStringLiteral("Closed"));
        c.refresh();
        c.setFootnoteText(QString());
    }) << QStringLiteral("rows=|C1:0");
}

void TestUiChart::operations()
{
    QFETCH(Script, script);
    QFETCH(QString, drawn);
    Chart chart;
    script(chart);
    QCOMPARE(Drawn(chart), drawn);
}

void TestUiChart::pointOutsideChartIsRefused()
{
    Chart chart;
    chart.setRowCount(2);
    chart.setColumnCount(2);
    // Indexes are 1-based and bounded by the counts: 3 exceeds two rows and 0 lies below the first
    // column, so both throw std::out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.setRow(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.setColumn(0));
    QCOMPARE(chart.row(), 1);
    // A count that drops the current row moves it to the last row.
    chart.setRow(2);
    chart.setRowCount(1);
    QCOMPARE(chart.row(), 1);
    chart.setData(5);
    QCOMPARE(chart.value(1, 1), 5.0);
}

void TestUiChart::valueLabelsAndToolTip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Whole values print without decimals, however large, while a fraction prints with two
    // decimals, so 1250.5 gives 1250.50.
    QTest::newRow("count") << 3.0 << QStringLiteral("3");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("large amount") << 12345678.0 << QStringLiteral("12345678");
    QTest::newRow("fraction") << 1250.5 << QStringLiteral("1250.50");
}

void TestUiChart::valueLabelsAndToolTip()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    Chart chart;
    // The value goes in column 2 of the single row Jan, after a 1 in column 1.
    chart.setChartData({{QStringLiteral("Jan"), 1, value}});
    chart.setColumn(2);
    chart.setColumnLabel(QStringLiteral("Closed"));
    chart.refresh();
    QVERIFY(chart.series()->isLabelsVisible());
    QCOMPARE(chart.series()->labelsPosition(), QAbstractBarSeries::LabelsOutsideEnd);
    // A large whole amount is written in full, not in exponent form.
    QVERIFY(chart.series()->labelsPrecision() >= 12);
    QCOMPARE(chart.valueText(1, 2), text);
    // A tooltip reads row label, comma, column label, colon, then the same text as the value
    // label.
    QCOMPARE(chart.toolTipText(1, 2), QStringLiteral("Jan, Closed: ") + text);
}

void TestUiChart::crowdedBarsLeaveValuesToToolTips()
{
    Chart chart;
    chart.setRowCount(1);
    // With 48 bars in one row, the value labels still show.
    chart.setColumnCount(12 * 4);
    chart.refresh();
    QVERIFY(chart.series()->isLabelsVisible());
    chart.setColumnCount(200);
    chart.setColumn(200);
    chart.setColumnLabel(QStringLiteral("Zacharia Raman"));
    chart.setData(17);
    chart.refresh();
    // At 200 bars the labels are hidden, and the values stay reachable by tooltip.
    QVERIFY(!chart.series()->isLabelsVisible());
    // With an empty row label, the tooltip drops the row part and starts at the column label.
    QCOMPARE(chart.toolTipText(1, 200), QStringLiteral("Zacharia Raman: 17"));
}

void TestUiChart::countsGetWholeTicks_data()
{
    QTest::addColumn<double>("highest");
    for (const double v : {0.0, 1.0, 2.0, 3.0, 7.0, 12.0, 95.0, 1234.0})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestUiChart::countsGetWholeTicks()
{
    QFETCH(double, highest);
    Chart chart;
    chart.setChartData({{QStringLiteral("a"), highest}, {QStringLiteral("b"), 0}});
    chart.refresh();
    const QValueAxis* axis = chart.valueAxis();
    QCOMPARE(axis->min(), 0.0);
    QVERIFY2(axis->max() > highest, "room above the highest bar for its value");
    QVERIFY(axis->tickCount() >= 2 && axis->tickCount() <= 12);
    // The step is the range over the gaps between ticks: 0 to 8 with 5 ticks gives 8 / 4 = 2 and
    // passes, while 0 to 7 with 5 ticks gives 1.75 and fails.
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    QVERIFY2(step >= 1 && step == std::floor(step), qPrintable(QString::number(step)));
    // Tick labels show no decimals: the format holds no point, or is exactly %.0f.
    QVERIFY(!axis->labelFormat().contains(u'.') || axis->labelFormat() == QLatin1String("%.0f"));
}

void TestUiChart::statusKeepsItsColour()
{
    // The same status in another column of another chart has the same colour.
    Chart first;
    // The first chart labels its columns in status order and the second in reverse, so Pending
    // sits in column 1 of one and column 3 of the other.
    first.setChartData({{QStringLiteral("Jan"), 1, 2, 3}});
    const QStringList order{QStringLiteral("Pending"), QStringLiteral("Closed"),
                            QStringLiteral("Dropped")};
    Chart second;
    second.setColumnCount(3);
    for (int c = 1; c <= 3; ++c) {
        first.setColumn(c);
        first.setColumnLabel(order[c - 1]);
        second.setColumn(4 - c);
        second.setColumnLabel(order[c - 1]);
    }
    first.refresh();
    second.refresh();
    for (int c = 1; c <= 3; ++c) {
        // The colour follows the label through StatusColour, matches across both charts, and is
        // the colour the bar set actually draws with.
        QCOMPARE(first.columnColour(c), Chart::StatusColour(order[c - 1]));
        QCOMPARE(second.columnColour(4 - c), first.columnColour(c));
        QCOMPARE(first.series()->barSets().at(c - 1)->color(), first.columnColour(c));
    }
    QVERIFY(first.columnColour(1) != first.columnColour(2));
    QVERIFY(first.columnColour(2) != first.columnColour(3));
    // Other columns never take a status colour.
    Chart names;
    // Each of twelve default-labelled columns is checked against all three status colours.
    names.setColumnCount(12);
    for (int c = 1; c <= 12; ++c)
        for (const QString& status : order)
            QVERIFY(names.columnColour(c) != Chart::StatusColour(status));
}

void TestUiChart::drawsBarsInTheirColours()
{
    Chart chart;
    chart.setChartData({{QStringLiteral("Jan"), 5, 0, 2}});
    const QStringList order{QStringLiteral("Pending"), QStringLiteral("Closed"),
                            QStringLiteral("Dropped")};
    for (int c = 1; c <= 3; ++c) {
        chart.setColumn(c);
        chart.setColumnLabel(order[c - 1]);
    }
    const QImage image = chart.image(QSize(600, 400));
    QCOMPARE(image.size(), QSize(600, 400));
    // On the sampled grid, the bar of 5 must give over 200 matches and the bar of 2 over 50. The
    // legend is off by default, as the new-chart row shows, so only bars add to these counts.
    QVERIFY(PixelsOf(image, Chart::StatusColour(QStringLiteral("Pending"))) > 200);
    QVERIFY(PixelsOf(image, Chart::StatusColour(QStringLiteral("Dropped"))) > 50);
    // A bar of 0 is not drawn.
    QCOMPARE(PixelsOf(image, Chart::StatusColour(QStringLiteral("Closed"))), 0);
}

void TestUiChart::savesPngAndPdf()
{
    QTemporaryDir dir;
    Chart chart;
    chart.setChartData({{QStringLiteral("Jan"), 3, 1}, {QStringLiteral("Feb"), 2, 4}});
    chart.setTitleText(QStringLiteral("Enquiry Analysis"));
    chart.setFootnoteText(QStringLiteral("Pending"));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    QString error;
    QVERIFY2(chart.savePng(png, &error), qPrintable(error));
    QImage read(png);
    QVERIFY(!read.isNull());
    // The saved PNG is at least 320 by 220 and contains the first column's colour.
    QVERIFY(read.width() >= 320 && read.height() >= 220);
    QVERIFY(PixelsOf(read, chart.columnColour(1)) > 100);

    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    QVERIFY2(chart.savePdf(pdf, &error), qPrintable(error));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The PDF must start with the %PDF- signature, hold a page object, end with the %%EOF marker
    // and exceed 2000 bytes.
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.contains("/Page"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    QVERIFY(bytes.size() > 2000);
    // No file with a .part suffix may remain beside the saved PDF.
    QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
}

void TestUiChart::saveFailureIsReported()
{
    QTemporaryDir dir;
    // An existing file in the folder lets the test check that a failed save touches nothing around
    // it.
    QFile old(dir.filePath(QStringLiteral("old.png")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Chart chart;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/chart.png"));
    QString error;
    // A path into missing folders makes both saves return false with a nonempty error.
    QVERIFY(!chart.savePng(missing, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!chart.savePdf(dir.filePath(QStringLiteral("no/such/chart.pdf")), &error));
    QVERIFY(!error.isEmpty());

    // Through the menu the failure is a message, and nothing else changes:
    // no file is left in the folder.
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    MsgBox::Recorder messages;
    // The stub hands the bad path to Save as PNG, second in the menu, without a dialog. Clearing
    // it afterwards keeps the stub out of later tests.
    Chart::setTestFileNameAsker([&](QWidget*, const QString&, const QString&) { return missing; });
    chart.menuActions().at(1)->trigger();
    Chart::setTestFileNameAsker({});
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, MsgBox::Kind::Information);
    // The folder listing, hidden entries included, must match the one taken before, and old.png
    // keeps its bytes.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             before);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void TestUiChart::contextMenuCopiesAndSaves()
{
    QTemporaryDir dir;
    Chart chart;
    chart.setChartData({{QStringLiteral("Jan"), 3}});
    const QList<QAction*> actions = chart.menuActions();
    // The four actions come in a fixed order (copy, PNG, PDF, print), and the tests reach them by
    // index.
    QCOMPARE(actions.size(), 4);
    QStringList captions;
    for (QAction* a : actions)
        captions << a->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("Copy"), QStringLiteral("Save as PNG..."),
                                    QStringLiteral("Save as PDF..."), QStringLiteral("Print...")}));

    QApplication::clipboard()->clear();
    actions.at(0)->trigger();
    QVERIFY(!QApplication::clipboard()->image().isNull());

    QString suggestedFilter;
    // The stub records the filter offered and keeps the suggested file name inside the temporary
    // folder, so the saved names show what the chart suggests.
    Chart::setTestFileNameAsker([&](QWidget*, const QString& suggested, const QString& filter) {
        suggestedFilter = filter;
        return dir.filePath(QFileInfo(suggested).fileName());
    });
    // The suggested name is the title plus the extension, as the file list below shows.
    chart.setTitleText(QStringLiteral("Sales PipeLine for the Month of - March"));
    actions.at(1)->trigger();
    QVERIFY(suggestedFilter.contains(QLatin1String("*.png")));
    actions.at(2)->trigger();
    QVERIFY(suggestedFilter.contains(QLatin1String("*.pdf")));
    // A cancelled question saves nothing.
    Chart::setTestFileNameAsker([](QWidget*, const QString&, const QString&) { return QString(); });
    actions.at(1)->trigger();
    Chart::setTestFileNameAsker({});
    // Sorted by name, the PDF comes before the PNG, so index 1 is the PNG that must load as an
    // image.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{QStringLiteral("Sales PipeLine for the Month of - March.pdf"),
                                 QStringLiteral("Sales PipeLine for the Month of - March.png")}));
    QVERIFY(!QImage(dir.filePath(files.at(1))).isNull());

    // Print shows the print preview of the chart.
    Modal::Recorder windows;
    actions.at(3)->trigger();
    auto* preview = windows.last<QPrintPreviewDialog>();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    preview->close();
}

// Widgets, the clipboard and rendering need a full QApplication rather than the guiless main.
QTEST_MAIN(TestUiChart)
#include "tst_ui_chart.moc"
