#pragma once

#include "ui/Window.h"

#include <QPointer>
#include <QString>

class Grid;
class QPushButton;

// A read-only list of master records, by its mode strViewMode (set by the
// opener before the window is shown): "CLIENT" lists every client by name,
// "MARKETING EXECUTIVE" every sales person who is not an administrator. A
// double-click (or Enter) on a row opens that record in its own window for
// change; when that window closes, saved or not, the list is built again.
class frmView : public ui::Window {
    Q_OBJECT
public:
    explicit frmView(QWidget* parent = nullptr);

    QString strViewMode;

    Grid* grdView;
    QPushButton* cmdClose;

    // Builds the list again for the mode (caption, headings and rows). A
    // failure is the caller's to report.
    void FillRecordList();

public Q_SLOTS:
    // Opens the record of the current row in its window and returns that
    // window while it is open; nothing (null) on a row without a record.
    QPointer<QDialog> grdView_DblClick();

protected:
    void Form_Load() override;

private:
    // The headings of the list (the code column hidden).
    void SetLayout(const QString& format);
    void FillClients();
    void FillExecutives();
    QDialog* OpenClient(qint32 code);
    QDialog* OpenExecutive(qint32 code);
    // After a rebuild, the row of the record last opened is the current one.
    void SelectCode(const QString& code);
    void FitToColumns();
};
