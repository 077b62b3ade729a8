/*
 * Times the enquiry status window against raw reads of the same statements: Show for the
 * administrator and for a sales person, the double-click that fills the follow-up window, saving a
 * follow-up, and the printout to PDF. Each operation opens the window through OpenFor, times the
 * window's action with windows::TimeAction and adds a baseline in the raw timings of the same
 * Line, then checks the result and reports it. The administrator and the sales person are logged
 * in through Harness::Login before each group, so the queries the window builds depend on that
 * order. The printout's baseline refills rptEnquiryStatus, the same scratch table the window
 * fills, so the count read after the loop covers both.
 */
#pragma once

// The enquiry status list, its printout and the follow-up window.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/enquiry/frmEnquiryStatus.h") &&                 \
                                          __has_include("screens/enquiry/frmViewHistory.h")
#include "screens/enquiry/frmEnquiryStatus.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"
#include "ui/ReportControl.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

namespace bench {

namespace windows {
// Times building and showing an empty follow-up window as a double-click
// does it, and closes it: its cost is set apart from the queries and the
// filling of a double-click.
inline void TimeEmptyFollowUp(Line& build, QWidget* opener)
{
    // The timed lambda builds the window and shows it modally; the double-click's column-0 width
    // setting is repeated so that the build costs the same.
    TimeAction(build, [&] {
        auto* empty = new frmViewHistory(opener);
        empty->grdView->setColWidth(0, 0);
        ShowModal(empty);
    });
    // The window is found through LastShownModal rather than the local pointer, so nothing is
    // closed if no modal was recorded.
    if (QWidget* empty = LastShownModal())
        empty->close();
    Settle();
}

// Reports a double-click and, under it, the building of its window, whose
// time the double-click's ratio leaves out.
inline void ReportDoubleClick(Harness& h, Line fill, Line build)
{
    // The median of the build runs is subtracted from the double-click's ratio, so it must be
    // filled before fill is reported.
    fill.excludedMs = build.work.median();
    fill.note =
        QStringLiteral("ratio without building the window, %1 ms").arg(FormatMs(fill.excludedMs));
    // The build line is reported right after the fill line, which its indented name depends on to
    // read as a part of it.
    h.report(std::move(fill));
    h.report(std::move(build));
}
} // namespace windows

namespace status {

// The administrator's list query (origin dates), as the window builds it.
inline QString AdminOriginQuery(const QString& from, const QString& to)
{
    // Every enquiry whose current follow-up (enqKey 'F') is still Pending and whose origin date is
    // in the period, joined to its client and sales person, oldest first; column 1 is enqDate,
    // which the printout's period search reads.
    return QStringLiteral(
               "SELECT ER.enqCode,enqDate,ER.enqPercentage,enqService,cltName,cltCode,exeName,"
               "enqFollDate,enqStatus FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient "
               "CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' "
               "AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND ER.enqDate BETWEEN #") +
           from + QStringLiteral("# AND #") + to + QStringLiteral("# ORDER BY ER.enqDate");
}

// The same list limited to one sales person's enquiries, without the sales person's name and with
// service and percentage swapped in the column order.
inline QString UserOriginQuery(const QString& from, const QString& to, qint16 user)
{
    return QStringLiteral(
               "SELECT ER.enqCode,enqDate,enqService,ER.enqPercentage,cltName,cltCode,enqFollDate,"
               "enqStatus FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL WHERE "
               "enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND "
               "ER.enqCode=ES.enqCode AND enqExeCode=") +
           QString::number(user) + QStringLiteral(" AND ER.enqDate BETWEEN #") + from +
           QStringLiteral("# AND #") + to + QStringLiteral("# ORDER BY ER.enqDate");
}

// Column order is enqDate, enqRequirment, enqService, cltName, cltAddress, cltCity, cltPhone,
// exeName, enqFollDate, enqStatus, enqAction; both refills map those indices onto the scratch
// table's columns.
inline QString AdminPrintQuery(const QString& from, const QString& to)
{
    return QStringLiteral(
               "SELECT "
               "enqDate,enqRequirment,enqService,cltName,cltAddress,cltCity,cltPhone,exeName,"
               "enqFollDate,enqStatus,ES.enqAction FROM trnEnquiryRegister ER ,trnEnquiryStatus "
               "ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and "
               "enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND "
               "ER.enqDate BETWEEN #") +
           from + QStringLiteral("# AND #") + to + QStringLiteral("# ORDER BY ER.enqDate");
}

// Literal of the window's period condition.
inline QString Literal(const QDate& d)
{
    // The English locale keeps the month name fixed whatever the system locale is; 2023-01-01
    // gives "01/Jan/23".
    return QLocale(QLocale::English).toString(d, QStringLiteral("dd/MMM/yy"));
}

// Opens the window with the origin-date option chosen and the period typed into both date fields;
// nothing is read until Show is clicked.
inline QPointer<frmEnquiryStatus> OpenFor(const QDate& from, const QDate& to)
{
    QPointer<frmEnquiryStatus> w = windows::Open<frmEnquiryStatus>();
    w->optOrigin->setChecked(true);
    w->mskFrom->setText(windows::DateText(from));
    w->mskTo->setText(windows::DateText(to));
    return w;
}

// The printout's baseline on a server: the selection read, the scratch
// table emptied and refilled by one prepared insert in one transaction, and
// read back, through libpq.
inline void ServerRefill(const RawDb& db, const QByteArray& printQuery)
{
    // Emptying and refilling the scratch table in one transaction matches what the window does for
    // each printout.
    RawExec(db, "BEGIN IMMEDIATE");
    RawExec(db, "DELETE FROM rptEnquiryStatus");
    // The selection is read whole into one result before the inserts start.
    const server::Result sel = server::Run(db.server, printQuery);
    // An unnamed prepared statement is replaced by the next unnamed one, so preparing it again on
    // each call is allowed.
    const server::Result prepared(
        PQprepare(db.server, "",
                  "INSERT INTO rptEnquiryStatus(No,Origin,Service,Client,Address,City,"
                  "Requirment,Phone,Follow,Status,Action) VALUES "
                  "($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11)",
                  11, nullptr));
    // A failed prepare or insert throws, which ends the timed lambda without the COMMIT.
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        throw data::DbError(QStringLiteral("Baseline insert not prepared: %1")
                                .arg(QString::fromUtf8(PQerrorMessage(db.server))));
    // Scratch column k+1 takes selection column map[k]: Origin from enqDate, Requirment from
    // enqRequirment at index 1, and so on; column 7, exeName, is not stored.
    const int map[] = {0, 2, 3, 4, 5, 1, 6, 8, 9, 10};
    const int rows = PQntuples(sel.get());
    for (int r = 0; r < rows; ++r) {
        // No numbers the rows from 1 in the selection's order, which the read-back orders by.
        const QByteArray no = QByteArray::number(r + 1);
        const char* values[11];
        values[0] = no.constData();
        for (int k = 0; k < 10; ++k)
            values[k + 1] =
                PQgetisnull(sel.get(), r, map[k]) ? nullptr : PQgetvalue(sel.get(), r, map[k]);
        const server::Result ins(PQexecPrepared(db.server, "", 11, values, nullptr, nullptr, 0));
        if (PQresultStatus(ins.get()) != PGRES_COMMAND_OK)
            throw data::DbError(QStringLiteral("Baseline insert failed: %1")
                                    .arg(QString::fromUtf8(PQerrorMessage(db.server))));
    }
    RawExec(db, "COMMIT");
    RawRead(db, "SELECT * FROM rptEnquiryStatus ORDER BY No");
}

// Show as the user presses it, until the grid is painted.
inline Line TimeShow(Harness& h, const QString& name, const QDate& from, const QDate& to,
                     const QByteArray& raw)
{
    Line l;
    l.operation = name;
    QPointer<frmEnquiryStatus> w = OpenFor(from, to);
    qint64 rows = 0;
    for (int i = 0; i < h.runs(); ++i) {
        // Each run clicks Show on the same open window, so the list is replaced rather than
        // appended.
        windows::TimeAction(l, [&] { w->cmdShow->click(); });
        l.raw.add(timeOnce([&] { rows = RawRead(h.handle(), raw); }));
    }
    l.note = QStringLiteral("%1 rows").arg(w->grdStatus->rows() - 1);
    // The check counts only when the raw query found rows, so an empty year is not a failure; both
    // counts come from the last run.
    if (rows > 0 && w->grdStatus->rows() - 1 != rows)
        l.failure = QStringLiteral("the list holds %1 rows, the query returns %2 (%3)")
                        .arg(w->grdStatus->rows() - 1)
                        .arg(rows)
                        .arg(windows::LastMessage());
    windows::Close(w);
    return l;
}

} // namespace status

inline void RunStatusOperations(Harness& h)
{
    using namespace status;
    // The period is the whole latest year of the data, for both Show lines and the double-click.
    const int year = windows::LatestYear();
    const QDate from(year, 1, 1), to(year, 12, 31);

    Harness::Login(1, QStringLiteral("A"));
    h.report(TimeShow(h, QStringLiteral("Show status list, one year, administrator"), from, to,
                      windows::Native(AdminOriginQuery(Literal(from), Literal(to)))));
    const qint16 user = windows::BusiestSalesPerson();
    Harness::Login(user, QStringLiteral("U"));
    h.report(TimeShow(h, QStringLiteral("Show status list, one year, sales person"), from, to,
                      windows::Native(UserOriginQuery(Literal(from), Literal(to), user))));

    // Double-click on a listed enquiry, then saving its follow-up (still
    // Pending, so that the list stays the same from run to run).
    Harness::Login(1, QStringLiteral("A"));
    {
        Line fill, build, save;
        fill.operation = QStringLiteral("double-click: fill the follow-up window");
        build.operation = QStringLiteral("  of which: building and showing the window");
        // No target and no ratio: the line only shows how much of the fill time goes to building
        // the window.
        build.targetMs = 0;
        build.ratioTarget = false;
        save.operation = QStringLiteral("save a follow-up");
        QPointer<frmEnquiryStatus> w = OpenFor(from, to);
        w->cmdShow->click();
        windows::Settle();
        // The grid's first row is its header, so the listed enquiries are rows 1 to rows.
        const int rows = w->grdStatus->rows() - 1;
        const QString next = windows::DateText(to.addDays(14));
        for (int i = 0; i < h.runs() && rows > 0; ++i) {
            // A stride of 7919 spreads the picks over the list: with 100 rows, run 1 gives 1 +
            // 7919 % 100 = row 20.
            const int row = 1 + int(qint64(i) * 7919 % rows);
            w->grdStatus->setRow(row);
            // Column 0 holds the enquiry code and column 3 the client code the window's queries
            // need.
            const QString code = w->grdStatus->textMatrix(row, 0);
            const QString client = w->grdStatus->textMatrix(row, 3);
            // The empty window is timed first so that its build time is measured in the same run
            // as the double-click.
            windows::TimeEmptyFollowUp(build, w);
            QWidget* before = LastShownModal();
            windows::TimeAction(fill, [&] { w->grdStatus_DblClick(); });
            frmViewHistory* shown = LastShownModal() != before
                                        ? qobject_cast<frmViewHistory*>(LastShownModal())
                                        : nullptr;
            // q1 and q2 are the two reads the double-click makes, client with enquiry and then its
            // status history.
            const QByteArray q1 = windows::Native(
                QStringLiteral(
                    "SELECT CL.*,enqDate,enqFollowDate,enqDate,enqAction,enqAmount,enqPercentage,"
                    "enqRequirment FROM  mstClient CL,trnEnquiryRegister ER WHERE enqCode=") +
                code + QStringLiteral(" AND enqCltCode=cltCode  AND enqCltCode=") + client);
            const QByteArray q2 = windows::Native(
                QStringLiteral("SELECT * FROM trnEnquiryStatus WHERE enqCode=") + code);
            fill.raw.add(timeOnce([&] {
                RawRead(h.handle(), q1);
                RawRead(h.handle(), q2);
            }));
            QPointer<frmViewHistory> fv = shown;
            // A window that did not open or shows no client means the fill failed; the save is
            // skipped for that run.
            if (!fv || fv->txtClient->text().isEmpty()) {
                fill.failure = QStringLiteral("no filled follow-up window for enquiry %1 (%2)")
                                   .arg(code, windows::LastMessage());
                if (fv)
                    fv->close();
                continue;
            }
            // The follow-up stays Pending with a new date, so the enquiry stays in the list for
            // the next runs.
            fv->optPending->setChecked(true);
            fv->mskFDate2->setText(next);
            fv->txtReason->setText(QStringLiteral("Called, demo next week"));
            const QString count =
                QStringLiteral("SELECT count(*) FROM trnEnquiryStatus WHERE enqCode=") + code;
            // Saving adds exactly one status record for the enquiry, which the count after the
            // click checks.
            const qint64 records = windows::LayerScalar(count);
            windows::TimeAction(save, [&] { fv->cmdOK->click(); });
            if (windows::LayerScalar(count) != records + 1)
                save.failure = QStringLiteral("follow-up of enquiry %1 not stored (%2)")
                                   .arg(code, windows::LastMessage());
            // The QPointer is checked again because the window may delete itself when OK is
            // pressed.
            if (fv)
                fv->close();
            windows::Settle();
            // The same two statements in one transaction through the C API,
            // on an enquiry of the same size (the next code of the list).
            const QByteArray other = w->grdStatus->textMatrix(1 + (row % rows), 0).toUtf8();
            save.raw.add(timeOnce([&] {
                RawExec(h.handle(), "BEGIN IMMEDIATE");
                // The old current follow-up is marked 'P' before the new one is inserted as 'F',
                // so one 'F' record stays per enquiry.
                RawExec(h.handle(),
                        "UPDATE trnEnquiryStatus SET enqKey='P' WHERE enqCode=" + other);
                RawExec(h.handle(),
                        "INSERT INTO trnEnquiryStatus(enqCode,enqFollDate,enqStatus,enqReason,"
                        "enqKey,enqPercentage,enqAmount)VALUES(" +
                            other + ",'" + to.addDays(14).toString(Qt::ISODate).toUtf8() +
                            "','Pending','Called, demo next week','F',50,100000)");
                RawExec(h.handle(), "COMMIT");
            }));
        }
        windows::Close(w);
        windows::ReportDoubleClick(h, std::move(fill), std::move(build));
        h.report(std::move(save));
    }

    // The printout of about 5,000 rows: the period that ends with the year
    // and holds 5,000 open enquiries.
    {
        // The start is the 5,000th newest origin date among the open enquiries up to the year's
        // end; with fewer than 5,000 it falls back to 1900-01-01 and the whole list is printed.
        const QDate printFrom = [&] {
            if (h.onServer()) {
                // The layer's own read: the dates in order, the 5,000th from the end.
                std::vector<QDate> dates;
                // On a server the layer's recordset reads every date in ascending order, and the
                // 5,000th from the end is picked in memory.
                for (data::Recordset rs(AdminOriginQuery(Literal(QDate(1900, 1, 1)), Literal(to)),
                                        modAdmin::DbConnection);
                     !rs.eof(); rs.moveNext())
                    dates.push_back(rs.field(1).toDate());
                return dates.size() >= 5000 ? dates[dates.size() - 5000] : QDate(1900, 1, 1);
            }
            const QByteArray q =
                windows::Native(AdminOriginQuery(Literal(QDate(1900, 1, 1)), Literal(to)));
            // In SQLite the same date comes from the list ordered newest first, skipping 4,999
            // rows.
            RawStatement s(h.handle(), "SELECT enqDate FROM (" + q +
                                           ") ORDER BY enqDate DESC LIMIT 1 OFFSET 4999");
            if (sqlite3_step(s.get()) == SQLITE_ROW)
                return QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(
                                             sqlite3_column_text(s.get(), 0))),
                                         Qt::ISODate);
            return QDate(1900, 1, 1);
        }();
        Line l, render;
        l.operation = QStringLiteral("printout ~5,000 rows to PDF (no preview)");
        l.targetMs = 2000;
        l.ratioTarget = false; // the rendering has no counterpart in the C API
        render.operation = QStringLiteral("  of which: report rendering to PDF");
        render.targetMs = 0;
        render.ratioTarget = false;
        // The PDF lives in a temporary directory removed when pdfDir goes out of scope.
        QTemporaryDir pdfDir;
        const QString pdf = pdfDir.path() + QStringLiteral("/status.pdf");
        QPointer<frmEnquiryStatus> w = OpenFor(printFrom, to);
        const QByteArray printQuery =
            windows::Native(AdminPrintQuery(Literal(printFrom), Literal(to)));
        bool ok = true;
        for (int i = 0; i < h.runs(); ++i) {
            // PrintToPdf is called before ok is tested, so every run prints even after a failure,
            // and one failure keeps ok false.
            windows::TimeAction(l, [&] { ok = w->PrintToPdf(pdf) && ok; });
            // The rendering alone is timed again outside the window's action, on the table the
            // print just filled.
            render.layer.add(timeOnce([&] {
                try {
                    w->rptEnquiryStatus->renderToPdf(pdf);
                } catch (const ReportError& e) {
                    render.failure = e.description();
                }
            }));
            // Baseline: the selection read, and the scratch table emptied,
            // refilled in one transaction and read back, through the C API.
            if (h.onServer()) {
                // The server's baseline uses libpq through ServerRefill; the SQLite one follows.
                l.raw.add(timeOnce([&] { status::ServerRefill(h.handle(), printQuery); }));
                continue;
            }
            l.raw.add(timeOnce([&] {
                RawExec(h.handle(), "BEGIN IMMEDIATE");
                RawExec(h.handle(), "DELETE FROM rptEnquiryStatus");
                // The insert is prepared once and reset after each row, so one prepared statement
                // serves the whole selection.
                RawStatement ins(
                    h.handle(),
                    "INSERT INTO rptEnquiryStatus(No,Origin,Service,Client,Address,City,"
                    "Requirment,Phone,Follow,Status,Action) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
                RawStatement sel(h.handle(), printQuery);
                int no = 0;
                while (sqlite3_step(sel.get()) == SQLITE_ROW) {
                    sqlite3_bind_int(ins.get(), 1, ++no);
                    const int map[] = {0, 2, 3, 4, 5, 1, 6, 8, 9, 10};
                    for (int k = 0; k < 10; ++k)
                        sqlite3_bind_text(
                            ins.get(), k + 2,
                            reinterpret_cast<const char*>(sqlite3_column_text(sel.get(), map[k])),
                            sqlite3_column_bytes(sel.get(), map[k]), SQLITE_TRANSIENT);
                    sqlite3_step(ins.get());
                    sqlite3_reset(ins.get());
                }
                RawExec(h.handle(), "COMMIT");
                RawRead(h.handle(), "SELECT * FROM rptEnquiryStatus ORDER BY No");
            }));
        }
        // The count shows what the last refill left, the window's or the baseline's, which fill
        // the table from the same query.
        const qint64 printed =
            windows::LayerScalar(QStringLiteral("SELECT count(*) FROM rptEnquiryStatus"));
        l.note = QStringLiteral("%1 rows, %2 KB; raw = query + scratch refill + read back")
                     .arg(printed)
                     .arg(QFileInfo(pdf).size() / 1024);
        // A print that fails or leaves the table empty marks the line as failed.
        if (!ok || printed == 0)
            l.failure = QStringLiteral("no printout: ") + windows::LastMessage();
        windows::Close(w);
        h.report(std::move(l));
        h.report(std::move(render));
    }
}

} // namespace bench

#else

namespace bench {
// Without the windows, the three groups of operations are each reported as missing.
inline void RunStatusOperations(Harness& h)
{
    h.missing(QStringLiteral("Show status list (administrator, sales person)"));
    h.missing(QStringLiteral("double-click fill / save a follow-up"));
    h.missing(QStringLiteral("printout of 5,000 rows"));
}
} // namespace bench

#endif
