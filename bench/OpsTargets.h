/*
 * Times the target window's save and modify look-up and the target versus achieved chart, each
 * against direct reads and writes of the statements behind them. Saves use FreeSlot so that no
 * insert meets an existing target. Each run lets the window save one slot and then inserts another
 * through the raw handle, and the look-up loads the slot the window saved last. The chart runs
 * once over all months and once over month 6. RawTargetVsActuals rebuilds rptTarget as the window
 * does, so its closed total can be compared with the chart's.
 */
#pragma once

// Monthly targets (saving one, the look-up of modify mode) and target
// versus achieved for all months and for one.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/masters/frmTarget.h") &&                        \
                                          __has_include("screens/analysis/frmTargetVSAcheived.h")
#include "app/CurrentDate.h"
#include "screens/analysis/frmTargetVSAcheived.h"
#include "screens/masters/frmTarget.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace bench {

namespace targets {

// A sales person code and a month from 1 to 12.
struct Slot {
    qint32 exe = 0;
    int month = 0;
};

// A sales person and a month without a target in that year, so that the
// benchmark's saves never meet an existing target, also in a reused file.
inline Slot FreeSlot(int year)
{
    data::Recordset rs(
        QStringLiteral("SELECT exeCode FROM mstExecutive WHERE exeRole<>'A' ORDER BY exeCode"),
        modAdmin::DbConnection);
    // Sales persons are tried in code order and months 1 to 12 within each, and the first free
    // pair is returned. Once that pair is saved, the next call moves on to a later month or
    // person.
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 exe = qint32(rs.field(0).toLongLong());
        for (int month = 1; month <= 12; ++month)
            if (windows::LayerScalar(QStringLiteral("SELECT count(*) FROM trnTarget WHERE "
                                                    "exeCode=%1 AND trMonth=%2 AND trYear=%3")
                                         .arg(exe)
                                         .arg(month)
                                         .arg(year)) == 0)
                return {exe, month};
    }
    // Running out of free pairs throws rather than returning a slot that would collide.
    throw data::DbError(QStringLiteral("no sales person without a target left in %1").arg(year));
}

inline int IndexOfData(const ComboBox* box, qint32 data)
{
    for (int i = 0; i < box->listCount(); ++i)
        if (box->itemData(i) == data)
            return i;
    // -1 means the code is not in the box; callers pass it to setListIndex unchecked.
    return -1;
}

// Target and closed-amount statements of one month, as the chart window
// builds them.
inline QByteArray TargetQuery(qint32 exe, int month, int year)
{
    return windows::Native(QStringLiteral("SELECT trTarget FROM trnTarget WHERE exeCode=%1 AND "
                                          "trMonth=%2 AND trYear=%3")
                               .arg(exe)
                               .arg(month)
                               .arg(year));
}

inline QByteArray ClosedQuery(qint32 exe, int month, int year)
{
    return windows::Native(
        QStringLiteral("SELECT SUM(ES.enqAmount)AS Amount FROM trnEnquiryRegister "
                       "ER,trnEnquiryStatus ES WHERE ER.enqCode=ES.enqCode AND ER.enqExeCode=%1 "
                       "AND enqStatus='Closed' AND MONTH(ER.enqDate)=%2 AND YEAR(ER.enqDate)=%3")
            .arg(exe)
            .arg(month)
            .arg(year));
}

// The chart's refill and read-back through the C API: one transaction.
inline double RawTargetVsActuals(const RawDb& db, qint32 exe, int first, int last, int year)
{
    // All months are written and read back inside one BEGIN IMMEDIATE transaction, and only the
    // closed amounts are summed. With first 1 and last 12, that is twelve inserts after rptTarget
    // is cleared.
    double closedTotal = 0;
    RawExec(db, "BEGIN IMMEDIATE");
    RawExec(db, "DELETE FROM rptTarget");
    for (int m = first; m <= last; ++m) {
        const qint64 target = RawScalar(db, TargetQuery(exe, m, year));
        const qint64 closed = RawScalar(db, ClosedQuery(exe, m, year));
        closedTotal += double(closed);
        RawExec(db, "INSERT INTO rptTarget(Month,ExeCode,Traget,Actuals)VALUES(" +
                        QByteArray::number(m) + ',' + QByteArray::number(exe) + ',' +
                        QByteArray::number(target) + ',' + QByteArray::number(closed) + ')');
    }
    RawRead(db, "SELECT * FROM rptTarget ");
    RawExec(db, "COMMIT");
    return closedTotal;
}

// Sums one column over chart rows 1 to rowCount.
inline double ChartTotal(const Chart* chart, int column)
{
    double total = 0;
    for (int r = 1; r <= chart->rowCount(); ++r)
        total += chart->value(r, column);
    return total;
}

} // namespace targets

inline void RunTargetOperations(Harness& h)
{
    using namespace windows;
    using namespace targets;
    Harness::Login(1, QStringLiteral("A"));
    // Saves and the look-up use today's year, separate from the latest data year the chart uses.
    const int year = modAdmin::Today().year();
    const QByteArray yearText = QByteArray::number(year);

    // Saving a new target: the checks, the insert under the write lock and
    // the reset (next code, the sales person list).
    Slot looked;
    {
        Line l;
        l.operation = QStringLiteral("save a target (check, insert, reset)");
        QPointer<frmTarget> w =
            Open<frmTarget>([](frmTarget* f) { f->strTargetMode = QStringLiteral("CREATE"); });
        auto* cboMonth = Child<ComboBox>(w, "cboMonth");
        auto* cboExecutive = Child<ComboBox>(w, "cboExecutive");
        auto* txtTarget = Child<QLineEdit>(w, "txtTarget");
        const qint64 before = LayerScalar(QStringLiteral("SELECT count(*) FROM trnTarget"));
        for (int i = 0; i < h.runs(); ++i) {
            // The window's slot is fetched before the save and the raw slot after it, so the two
            // inserts of a run never share a pair.
            const Slot slot = FreeSlot(year);
            looked = slot;
            // Month m sits at index m-1 in the box.
            cboMonth->setListIndex(slot.month - 1);
            cboExecutive->setListIndex(IndexOfData(cboExecutive, slot.exe));
            txtTarget->setText(QStringLiteral("125000"));
            Settle();
            TimeAction(l, [&] { Child<QPushButton>(w, "cmdOK")->click(); });
            const Slot raw = FreeSlot(year);
            const QByteArray exe = QByteArray::number(raw.exe);
            const QByteArray month = QByteArray::number(raw.month);
            const QByteArray where =
                " WHERE trMonth=" + month + " AND exeCode=" + exe + " AND trYear=" + yearText;
            // The raw side replays the window's save: the duplicate check, the write lock, the
            // next trNo as MAX plus one, the check again and the insert. It then runs the reset's
            // reads.
            l.raw.add(timeOnce([&] {
                RawRead(h.handle(), "SELECT * FROM trnTarget" + where);
                RawExec(h.handle(), "BEGIN IMMEDIATE");
                const QByteArray code = QByteArray::number(
                    RawScalar(h.handle(), "SELECT MAX(trNo) FROM trnTarget") + 1);
                RawRead(h.handle(), "SELECT * FROM trnTarget" + where);
                RawExec(h.handle(),
                        "INSERT INTO trnTarget(trNo,trMonth,exeCode,trTarget,trYear)VALUES(" +
                            code + ',' + month + ',' + exe + ",125000," + yearText + ')');
                RawExec(h.handle(), "COMMIT");
                RawScalar(h.handle(), "SELECT MAX(trNo) FROM trnTarget");
                RawRead(h.handle(), "SELECT exeCode,exeName FROM mstExecutive WHERE exeRole<>'A'");
            }));
        }
        const qint64 saved = LayerScalar(QStringLiteral("SELECT count(*) FROM trnTarget")) - before;
        // Each run adds two rows, one by the window and one raw, and saved minus runs is reported
        // as the window's share. With 5 runs, 10 new rows pass, while 9 report 4 of 5.
        if (saved != 2 * h.runs())
            l.failure = QStringLiteral("the window saved %1 of %2 (%3)")
                            .arg(saved - h.runs())
                            .arg(h.runs())
                            .arg(LastMessage());
        Close(w);
        h.report(std::move(l));
    }

    // The look-up of modify mode: Enter in the sales person box loads the
    // target saved last.
    {
        Line l;
        l.operation = QStringLiteral("target look-up (modify)");
        QPointer<frmTarget> w =
            Open<frmTarget>([](frmTarget* f) { f->strTargetMode = QStringLiteral("MODIFY"); });
        auto* cboMonth = Child<ComboBox>(w, "cboMonth");
        auto* cboExecutive = Child<ComboBox>(w, "cboExecutive");
        auto* txtTarget = Child<QLineEdit>(w, "txtTarget");
        const QByteArray raw =
            Native(QStringLiteral("SELECT * FROM trnTarget WHERE exeCode=%1 AND trMonth=%2 AND "
                                  "trYear=%3")
                       .arg(looked.exe)
                       .arg(looked.month)
                       .arg(year));
        for (int i = 0; i < h.runs(); ++i) {
            // A fresh preparation between runs (untimed) re-enables the boxes.
            Child<QAction>(w, "mnuModify")->trigger();
            cboMonth->setListIndex(looked.month - 1);
            cboExecutive->setListIndex(IndexOfData(cboExecutive, looked.exe));
            cboExecutive->setFocus();
            Settle();
            TimeAction(l, [&] { Enter(cboExecutive); });
            l.raw.add(timeOnce([&] { RawRead(h.handle(), raw); }));
        }
        // The look-up must show the amount saved above and leave the sales person box disabled;
        // only the last run's state is checked.
        if (txtTarget->text() != QLatin1String("125000") || cboExecutive->isEnabled())
            l.failure =
                QStringLiteral("the look-up shows '%1' (%2)").arg(txtTarget->text(), LastMessage());
        Close(w);
        h.report(std::move(l));
    }

    // Target versus achieved for the busiest sales person in the latest
    // year of data (the window's year field names the year compared).
    const int dataYear = LatestYear();
    const qint16 exe = BusiestSalesPerson();
    const auto chartLine = [&](const QString& name, int month) {
        Line l;
        l.operation = name;
        QPointer<frmTargetVSAcheived> w = Open<frmTargetVSAcheived>();
        w->txtYear->setText(QString::number(dataYear));
        w->cboExecutive->setListIndex(IndexOfData(w->cboExecutive, exe));
        w->cboMonth->setListIndex(month);
        Settle();
        // Month 0 stands for all months, first 1 and last 12, expecting 12 chart rows; month 6
        // gives first and last 6 and one row.
        const int first = month == 0 ? 1 : month;
        const int last = month == 0 ? 12 : month;
        double closed = 0;
        for (int i = 0; i < h.runs(); ++i) {
            TimeAction(l, [&] { w->cmdOK->click(); });
            l.raw.add(timeOnce(
                [&] { closed = RawTargetVsActuals(h.handle(), exe, first, last, dataYear); }));
        }
        // Column 2 is compared with the closed total from the last raw run.
        const double shown = ChartTotal(w->chtTarget, 2);
        l.note = QStringLiteral("%1 rows, closed %2").arg(w->chtTarget->rowCount()).arg(shown);
        if (w->chtTarget->rowCount() != last - first + 1 || shown != closed)
            l.failure = QStringLiteral("the chart shows %1 rows closing %2, the queries give %3 "
                                       "(%4)")
                            .arg(w->chtTarget->rowCount())
                            .arg(shown)
                            .arg(closed)
                            .arg(LastMessage());
        Close(w);
        h.report(std::move(l));
    };
    chartLine(QStringLiteral("target versus achieved, all months"), 0);
    chartLine(QStringLiteral("target versus achieved, one month"), 6);
}

} // namespace bench

#else

namespace bench {
inline void RunTargetOperations(Harness& h)
{
    h.missing(QStringLiteral("targets"));
}
} // namespace bench

#endif
