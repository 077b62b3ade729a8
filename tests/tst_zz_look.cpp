/*
 * Draws a twelve-month chart with three status columns, titles, a footnote and a legend, then
 * writes it twice under /tmp: once through the chart's own painting and once grabbed from the
 * shown widget.
 */
#include "ui/Chart.h"
#include <QtTest>
class TestLook : public QObject { Q_OBJECT private Q_SLOTS: void shot() {
    Chart c; c.resize(700,450);
    QList<QVariantList> rows; const char* m[]={"Jan","Feb","Mar","Apr","May","June","July","Aug","Sep","Oct","Nov","Dec"};
    for (int i=0;i<12;++i) rows << QVariantList{QString::fromLatin1(m[i]), i%4, (i*3)%5, i%2};
    c.setChartData(rows);
    // Columns are 1-based, so column i gets o[i-1]; these names pick the chart's status colours.
    QStringList o{"Pending","Closed","Dropped"}; for(int i=1;i<=3;++i){c.setColumn(i);c.setColumnLabel(o[i-1]);}
    c.setTitleText("Enquiry Analysis for Anna"); c.setAxisTitles("Month","Enquiry"); c.setFootnoteText("Pending"); c.setShowLegend(true);
    c.savePng("/tmp/look_chart.png"); c.show(); QTest::qWait(100); c.grab().save("/tmp/look_chart_grab.png");
}};
QTEST_MAIN(TestLook)
#include "tst_zz_look.moc"
