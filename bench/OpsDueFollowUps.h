#pragma once

// The follow-ups due on the main window: the list read and filled for a
// sales person and for the administrator, and the login that ends with the
// main window shown with its list.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/session/DueFollowUps.h")
#include "screens/session/DueFollowUps.h"
#include "screens/session/frmLogin.h"
#include "screens/session/frmMain.h"
#include "ui/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bench {

namespace due {

// The list read again, as after a window of the main window closes, against
// the same statement through the C API.
inline Line TimeList(Harness& h, const QString& name, double targetMs, const QDate& today)
{
    Line l;
    l.operation = name;
    l.targetMs = targetMs;
    const bool admin = modAdmin::CurrentRole == QLatin1String("A");
    const QByteArray raw =
        windows::Native(DueFollowUps::Statement(admin, modAdmin::CurrentExeCode, today));
    auto* list = new DueFollowUps; // a top-level widget of its own, deleted below
    list->setToday(today);
    list->resize(900, 480);
    list->show(); // the first reading
    windows::Settle();
    qint64 rows = 0;
    for (int i = 0; i < h.runs(); ++i) {
        windows::TimeAction(l, [&] { list->ShowDueFollowUps(); });
        l.raw.add(timeOnce([&] { rows = RawRead(h.handle(), raw); }));
    }
    const int listed = list->grdDue->rows() - 1;
    l.note = QStringLiteral("%1 rows: %2 due today, %3 overdue")
                 .arg(listed)
                 .arg(list->dueToday())
                 .arg(list->overdue());
    if (listed != rows || rows == 0)
        l.failure = QStringLiteral("the list holds %1 rows, the query returns %2 (%3)")
                        .arg(listed)
                        .arg(rows)
                        .arg(windows::LastMessage());
    delete list;
    windows::Settle();
    return l;
}

// OK on the login window until the main window is shown with its list
// read (today from the clock) and painted.
inline Line TimeLogin(Harness& h, const QString& name, qint16 exeCode)
{
    Line l;
    l.operation = name;
    l.targetMs = 300;
    l.ratioTarget = false;
    QString uid, password;
    {
        data::Recordset rs(
            QStringLiteral("SELECT exeUID,exePassword FROM mstExecutive WHERE exeCode=") +
                QString::number(exeCode),
            modAdmin::DbConnection);
        if (!rs.eof()) {
            uid = rs.text(0);
            password = rs.text(1);
        }
    }
    for (int i = 0; i < h.runs(); ++i) {
        QPointer<frmLogin> login = windows::Open<frmLogin>();
        windows::Child<QLineEdit>(login, "txtUID")->setText(uid);
        windows::Child<QLineEdit>(login, "txtPassword")->setText(password);
        auto* ok = windows::Child<QPushButton>(login, "cmdOK");
        QWidget* before = LastShownModal();
        windows::TimeAction(l, [&] { ok->click(); });
        QPointer<frmMain> main =
            LastShownModal() != before ? qobject_cast<frmMain*>(LastShownModal()) : nullptr;
        if (!main || !main->isVisible()) {
            l.failure = QStringLiteral("no main window (%1)").arg(windows::LastMessage());
        } else {
            const int rows = main->dueFollowUps()->grdDue->rows() - 1;
            l.note = QStringLiteral("%1 follow-ups listed").arg(rows);
            if (main->dueFollowUps()->lblDue->text().isEmpty())
                l.failure = QStringLiteral("the list was not read");
        }
        windows::Close(main);
        windows::Close(login);
    }
    return l;
}

} // namespace due

inline void RunDueFollowUpOperations(Harness& h)
{
    using namespace due;
    // Today as at the end of the data: the enquiries of the latest years
    // are due in the coming weeks, thousands of earlier ones are overdue.
    const QDate today(windows::LatestYear(), 12, 31);
    const qint16 user = windows::BusiestSalesPerson();
    Harness::Login(user, QStringLiteral("U"));
    h.report(TimeList(h, QStringLiteral("follow-ups due, sales person"), 50, today));
    Harness::Login(1, QStringLiteral("A"));
    h.report(TimeList(h, QStringLiteral("follow-ups due, administrator"), 200, today));

    // The modal login ends the program when its main window closes; here
    // the benchmark goes on.
    modAdmin::SetEndHandler([](int) {});
    h.report(TimeLogin(h, QStringLiteral("login to main window, sales person"), user));
    h.report(TimeLogin(h, QStringLiteral("login to main window, administrator"), 1));
    modAdmin::SetEndHandler({});
}

} // namespace bench

#else

namespace bench {
inline void RunDueFollowUpOperations(Harness& h)
{
    h.missing(QStringLiteral("follow-ups due (sales person, administrator), login"));
}
} // namespace bench

#endif
