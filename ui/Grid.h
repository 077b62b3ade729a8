#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <vector>

// The cells of a Grid: one heading row (shown as the horizontal header) and
// data rows, each held as its tab-separated line: a grid of thousands of
// rows is filled without a text per cell, and a cell is cut out of its line
// only when it is shown or read.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Align { General, Left, Center, Right };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int dataRows() const { return int(m_rows.size()); }
    // The data rows as stored: one tab-separated line each.
    const QStringList& lines() const { return m_rows; }
    int cols() const { return m_cols; }
    void setCols(int cols);
    void setDataRows(int rows);
    void setHeadings(const QStringList& headings, const std::vector<Align>& aligns);
    // Rows as tab-separated lines; cells beyond the column count are dropped.
    void appendRows(QStringList lines, int at = -1);
    QString cell(int dataRow, int col) const;
    void setCell(int dataRow, int col, const QString& text);
    QString heading(int col) const;
    void setHeading(int col, const QString& text);

private:
    int m_cols = 0;
    QStringList m_headings;
    std::vector<Align> m_aligns;
    QString fitted(QString line) const;
    QStringList m_rows; // tab-separated lines of at most m_cols cells
};

// Grid with one heading row. Rows are counted with the heading row: row 0
// is the heading, rows 1..rows()-1 the data rows. A column of width 0 is
// hidden but keeps its cells. Whole rows are selected.
//
// The grid fills its width: when the viewport is wider than the columns, the
// widest visible text column (by the width the code gave it) takes the spare
// room; when it is narrower, the columns keep their widths and the grid
// scrolls. A column whose values are all numbers is widened to its longest
// value. Columns can still be resized by hand.
//
// The context menu copies the selected rows (also the copy keys) and
// exports all rows to a CSV file, both as shown (see GridExport).
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    // "|"-separated headings: sets the column count, the heading texts and
    // each column's width from its heading's length, blanks included. A
    // heading starting with "<" left-aligns its column (">" right, "^"
    // centre); the sign is not shown. Other columns align text left and
    // numbers right.
    void setFormatString(const QString& format);
    QString formatString() const { return m_format; }

    // 1 drops every data row; more adds empty rows or drops rows at the end.
    void setRows(int rows);
    int rows() const { return m_model->dataRows() + 1; }
    void setCols(int cols);
    int cols() const { return m_model->cols(); }

    // Width in pixels; 0 hides the column. colWidth() is the column's own
    // width (as set, resized by hand or widened to its numbers), without the
    // spare room a filling column is drawn with; columnWidth() gives that.
    void setColWidth(int col, int width);
    int colWidth(int col) const;

    // Appends a row (or inserts it as grid row index, 1 being the first
    // data row) whose cells are the tab-separated parts of the text.
    void addItem(const QString& tabSeparated, int index = -1);
    // Appends many rows in one model update.
    void addItems(const QStringList& tabSeparatedRows);

    // Row 0 is the heading row; a cell outside the grid reads as "".
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // Current (last clicked) row; 0 when none.
    int row() const;
    void setRow(int row);
    int col() const;

signals:
    // A double-click on a cell; row() is then the clicked row.
    void dblClick();
    // A row chosen by a double-click on a cell or by Enter on the current
    // row; row() is then the chosen row.
    void rowChosen();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Column {
        int width = 0;        // as set or resized by hand; 0 hides the column
        int givenWidth = 0;   // as set by code: picks the column that fills
        int numberWidth = 0;  // what the longest number needs; 0 when none
        bool hasText = false; // a value that is not a number was seen
        QString longestNumber;
        bool remeasure = false;
    };

    int widthForHeading(const QString& heading) const;
    void setColumn(int col, int width);
    bool isNumberColumn(int col) const;
    int shownWidth(int col) const;
    int fillingColumn() const;
    // Notes which columns hold only numbers and their longest value; looks
    // at the visible columns that have shown no text yet (or at one column).
    void noteValues(const QStringList& lines, int onlyCol = -1);
    void noteValue(int col, QStringView value);
    void forgetValues();
    void fitNumbers();
    void layoutColumns();
    void sectionResizedByHand(int col, int newWidth);

    GridModel* m_model;
    QString m_format;
    std::vector<Column> m_columns;
    bool m_layingOut = false;
    bool m_layoutAgain = false;
};
