#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>

class Grid;
class QLabel;
class frmViewHistory;

// The follow-ups due: the pending enquiries (current status record Pending)
// whose follow-up date is today or earlier, the user's own, or everyone's
// with the sales person's name for an administrator; overdue ones first,
// the oldest first. A heading line counts those due today and those
// overdue, or says that nothing is due. A double-click or Enter on a row
// opens the follow-up window for its enquiry, and the list is read again
// when that window closes.
//
// The list is read when it is first shown and again by ShowDueFollowUps.
class DueFollowUps : public QWidget {
    Q_OBJECT
public:
    explicit DueFollowUps(QWidget* parent = nullptr);

    // The day the list counts from; an invalid date (the default) is the
    // clock's date. A list already read is read again.
    void setToday(const QDate& day);
    QDate today() const;

    // The statement of the list: the pending current records with a
    // follow-up date on or before today, of every sales person (with the
    // sales person's name) for an administrator, else only those of user.
    static QString Statement(bool administrator, qint32 user, const QDate& today);

    // How many rows were due on the day itself and how many earlier, at the
    // last reading.
    int dueToday() const { return m_dueToday; }
    int overdue() const { return m_overdue; }

    QLabel* lblDue = nullptr;
    Grid* grdDue = nullptr;

public Q_SLOTS:
    // Reads the list again; the enquiry of the current row stays current
    // while it is listed. A database failure is reported as a message.
    void ShowDueFollowUps();
    // Opens the follow-up window for the enquiry of the current row;
    // nothing on a row without one. Returns the window while it is still
    // open (under a test's modal recorder), else null.
    QPointer<frmViewHistory> grdDue_RowChosen();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void ShowCounts();

    QDate m_today;
    bool m_read = false;
    int m_dueToday = 0;
    int m_overdue = 0;
};
