// The main window's toolbar pictures: one per key, drawn and distinct.
// With KORVANE_ICON_SHEET=<file.png> in the environment the test also saves
// the ten icons on a toolbar and at two sizes, to look at.
#include "ui/Toolbar.h"
#include "ui/ToolbarIcons.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const QStringList Keys{QStringLiteral("EXECUTIVE"),       QStringLiteral("CHANGE LOGIN"),
                       QStringLiteral("ENQUIRY"),         QStringLiteral("ENQUIRY STATUS"),
                       QStringLiteral("ENQUIRY HISTORY"), QStringLiteral("PERFORMANCE ANALYSIS"),
                       QStringLiteral("GRAPH"),           QStringLiteral("YEARLY ANALYSIS"),
                       QStringLiteral("SALES PIPELINE"),  QStringLiteral("EXIT")};

QImage At32(const QString& key)
{
    return ToolbarIcon(key)
        .pixmap(QSize(32, 32), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestUiToolbarIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKeyIsDrawn_data();
    void everyKeyIsDrawn();
    void iconsDifferAndUnknownKeyHasNone();
    void sheet();
};

void TestUiToolbarIcons::everyKeyIsDrawn_data()
{
    QTest::addColumn<QString>("key");
    for (const QString& key : Keys)
        QTest::newRow(qPrintable(key)) << key;
}

void TestUiToolbarIcons::everyKeyIsDrawn()
{
    QFETCH(QString, key);
    const QIcon icon = ToolbarIcon(key);
    QVERIFY(!icon.isNull());
    const QImage image = At32(key);
    QCOMPARE(image.size(), QSize(32, 32));
    // A picture, not a blank or a filled square: a good share of the box is
    // drawn, some of it left clear, in more than one colour.
    int drawn = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++drawn;
                colours.insert(pixel);
            }
        }
    QVERIFY2(drawn > 32 * 32 / 8, qPrintable(QString::number(drawn)));
    QVERIFY2(drawn < 32 * 32 * 9 / 10, qPrintable(QString::number(drawn)));
    QVERIFY(colours.size() >= 2);
    // Disabled, it is still drawn (greyed by the style).
    const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), QSize(32, 32));
    QVERIFY(disabled != image);
}

void TestUiToolbarIcons::iconsDifferAndUnknownKeyHasNone()
{
    for (qsizetype i = 0; i < Keys.size(); ++i)
        for (qsizetype j = i + 1; j < Keys.size(); ++j)
            QVERIFY2(At32(Keys[i]) != At32(Keys[j]), qPrintable(Keys[i] + " = " + Keys[j]));
    QVERIFY(ToolbarIcon(QStringLiteral("NO SUCH BUTTON")).isNull());
    QVERIFY(ToolbarIcon(QStringLiteral("exit")).isNull()); // keys are matched exactly
}

void TestUiToolbarIcons::sheet()
{
    const QString file = qEnvironmentVariable("KORVANE_ICON_SHEET");
    if (file.isEmpty())
        QSKIP("KORVANE_ICON_SHEET not set");
    Toolbar bar;
    bar.setIconSize(QSize(32, 32));
    for (const QString& key : Keys) {
        const bool dropDown = key == QLatin1String("GRAPH") ||
                              key == QLatin1String("YEARLY ANALYSIS") ||
                              key == QLatin1String("SALES PIPELINE");
        ToolbarButton* button =
            bar.addButton(key, key, {}, ToolbarIcon(key),
                          dropDown ? ToolbarButton::Style::DropDown : ToolbarButton::Style::Plain);
        if (dropDown)
            button->addMenuEntry(QStringLiteral("entry"), QStringLiteral("ENTRY"));
    }
    bar.adjustSize();
    const QPixmap onBar = bar.grab();

    // The bar as drawn, then three times as large to see its pixels, then
    // each icon large, disabled at 32 and at 16 pixels.
    const int big = 96;
    const QSize zoomed = onBar.size() * 3;
    QImage sheet(qMax(zoomed.width(), int(Keys.size()) * (big + 8)) + 16,
                 onBar.height() + zoomed.height() + big + 40 + 40, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int y = 8;
    p.drawPixmap(8, y, onBar);
    y += onBar.height() + 8;
    p.drawPixmap(QRect(QPoint(8, y), zoomed), onBar);
    y += zoomed.height() + 8;
    for (int i = 0; i < int(Keys.size()); ++i) {
        const QIcon icon = ToolbarIcon(Keys[i]);
        const int x = 8 + i * (big + 8);
        p.drawPixmap(x, y, icon.pixmap(QSize(big, big), 1.0));
        p.drawPixmap(x, y + big + 8, icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled));
        p.drawPixmap(x + 40, y + big + 8, icon.pixmap(QSize(16, 16), 1.0));
    }
    p.end();
    QVERIFY(sheet.save(file));
}

QTEST_MAIN(TestUiToolbarIcons)
#include "tst_ui_toolbar_icons.moc"
