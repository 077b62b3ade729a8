#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QMenu;
class QPainter;
class QValueAxis;

// A bar chart of rows and columns of values. Each row is a category along
// the horizontal axis (its label is written under its bars); each column is
// a series with a bar in every row, named in the legend. Rows and columns
// count from 1; the current row and column pick the data point that
// setData() sets and the labels that setRowLabel() and setColumnLabel() set.
//
// Besides the operations the windows call, the chart writes each bar's
// value above it, names row, column and value in a tooltip, gives counts
// whole-number ticks, colours the statuses Pending, Closed and Dropped the
// same in every chart, and has a context menu to copy the chart as an
// image, save it as PNG or PDF, and print it with a preview. It takes all
// the room its layout gives it.
//
// Changes are drawn together once control returns to the event loop, or at
// once by refresh().
class Chart : public QWidget {
    Q_OBJECT
public:
    // The chart types: 1 is two-dimensional bars, the only kind drawn.
    enum ChartType { Bar2d = 1 };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    void setChartType(int type);
    int chartType() const { return m_type; }

    // Changing a count keeps the values and labels of the rows and columns
    // that stay; new ones start at 0 with empty row labels and column
    // labels "C1", "C2", ...
    void setColumnCount(int count);
    int columnCount() const { return int(m_columnLabels.size()); }
    void setRowCount(int count);
    int rowCount() const { return int(m_rowLabels.size()); }

    // The current column and row, from 1. A number outside the chart
    // raises std::out_of_range.
    void setColumn(int column);
    int column() const { return m_column; }
    void setRow(int row);
    int row() const { return m_row; }

    // Label of the current column (the legend) or row (under its bars).
    void setColumnLabel(const QString& label);
    QString columnLabel() const;
    void setRowLabel(const QString& label);
    QString rowLabel() const;

    // Value of the current data point (current row, current column).
    void setData(double value);
    double data() const;

    // The whole data in one assignment: one entry per row, whose first cell
    // is the row's label (as text) and whose further cells are its values
    // (an empty or non-numeric cell is 0). The row count becomes the number
    // of entries and the column count the largest number of values; labels
    // of the columns that stay are kept.
    void setChartData(const QList<QVariantList>& rows);

    void setFootnoteText(const QString& text);
    QString footnoteText() const { return m_footnote; }
    void setTitleText(const QString& text);
    QString titleText() const { return m_title; }
    void setShowLegend(bool on);
    bool showLegend() const { return m_showLegend; }

    // Axis titles, as each chart is designed: the rows' axis and the
    // values' axis.
    void setAxisTitles(const QString& rows, const QString& values);
    QString rowAxisTitle() const { return m_rowAxisTitle; }
    QString valueAxisTitle() const { return m_valueAxisTitle; }

    // Draws the chart now with what was set.
    void refresh();

    // Any point, by row and column from 1 (0 outside the chart).
    double value(int row, int column) const;
    QString rowLabel(int row) const;
    QString columnLabel(int column) const;

    // What is drawn (after refresh): the series, one bar set per column,
    // and the value axis.
    QBarSeries* series() const { return m_series; }
    QValueAxis* valueAxis() const { return m_valueAxis; }
    QChart* chart() const;
    // The text written on a bar and the tooltip of a bar.
    QString valueText(int row, int column) const;
    QString toolTipText(int row, int column) const;
    // The colour of a column's bars: a status has its own colour in every
    // chart; other columns take colours from a palette by position.
    QColor columnColour(int column) const;
    static QColor StatusColour(const QString& status);

    // The chart as a picture, the size it is shown (or size when given).
    QImage image(QSize size = {}) const;
    // Saves the chart; on failure false, with the reason in error.
    bool savePng(const QString& path, QString* error = nullptr);
    bool savePdf(const QString& path, QString* error = nullptr);
    void copyImage();
    // Asks the file name and saves; a failure is shown as an information
    // message.
    void savePngAsked();
    void savePdfAsked();
    // Print preview, from which the chart is printed.
    void printPreview();

    // The context-menu items: Copy, Save as PNG, Save as PDF, Print.
    QList<QAction*> menuActions() const;

    // Asks for the name of the file to save; an empty answer means
    // cancelled. Tests replace the file dialog with a handler of their own.
    using FileNameAsker = std::function<QString(QWidget* parent, const QString& suggested,
                                                const QString& filter)>;
    static void setTestFileNameAsker(FileNameAsker asker);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void changed();
    void rebuild();
    void checkPoint() const;
    void resizeValues();
    void paintChart(QPainter& painter, const QRectF& target) const;
    QString askFileName(const QString& suffix, const QString& filter) const;
    void barHovered(bool on, int index, QBarSet* set);

    int m_type = Bar2d;
    QStringList m_rowLabels;
    QStringList m_columnLabels;
    std::vector<std::vector<double>> m_values; // [row][column]
    int m_row = 1;
    int m_column = 1;
    QString m_title;
    QString m_footnote;
    QString m_rowAxisTitle;
    QString m_valueAxisTitle;
    bool m_showLegend = false;
    bool m_rebuildPosted = false;

    QChartView* m_view = nullptr;
    QLabel* m_footnoteLabel = nullptr;
    QBarSeries* m_series = nullptr;
    QValueAxis* m_valueAxis = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_savePng = nullptr;
    QAction* m_savePdf = nullptr;
    QAction* m_print = nullptr;
};
