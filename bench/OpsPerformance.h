/*
 * Times the performance analysis window for the busiest sales person over five years, filtered to
 * Closed enquiries, and checks its grid and attended count against direct reads. Statements
 * rebuilds the window's five statements in its own dialect: the list, the total count, then the
 * Pending, Closed and Dropped counts, each passed through windows::Native. RunAnalysisOperations
 * fills the window and clicks Search on each run, reading all five statements raw. It then
 * compares the last results with what the window shows.
 */
#pragma once

// The performance analysis: one sales person's enquiries of five years by
// current status, and the four counts.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/analysis/frmPerformanceAnalysis.h")
#include "screens/analysis/frmPerformanceAnalysis.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace bench {

namespace analysis {

// The period condition as the window writes it.
inline QString Period(const QDate& from, const QDate& to)
{
    // Dates are wrapped in # signs as the window writes them; Native is applied later to the whole
    // statement, not here.
    return QStringLiteral(" AND enqDate BETWEEN #") + windows::DateText(from) +
           QStringLiteral("# AND #") + windows::DateText(to) + QStringLiteral("#");
}

// The list statement, then the four counts, as the window builds them.
inline QList<QByteArray> Statements(qint16 exe, const QString& status, const QDate& from,
                                    const QDate& to)
{
    const QString code = QString::number(exe);
    const QString period = Period(from, to);
    // count joins the select head with the status table and adds the sales person, the state and
    // the period, so the three counts differ only in alias and state.
    const auto count = [&](const char* first, const char* state) {
        return QLatin1String(first) +
               QStringLiteral(" trnenquirystatus es Where er.enqcode = es.enqcode And "
                              "enqexecode =") +
               code + QStringLiteral(" and enqstatus='") + QLatin1String(state) +
               QStringLiteral("' and enqkey='F'") + period;
    };
    // The order matters: index 0 is read as the list, index 1 as the attended count, and the rest
    // are run only for timing.
    const QStringList dialect{
        QStringLiteral("SELECT ER.enqCode,enqService,enqDate,cltName,enqStatus,enqType FROM "
                       "trnEnquiryRegister ER,trnEnquiryStatus ES,mstClient WHERE "
                       "ER.enqCode=ES.enqCode AND enqCltCode=cltCode AND enqExeCode=") +
            code + QStringLiteral(" AND enqStatus='") + status +
            QStringLiteral("' AND enqKey='F'") + period +
            QStringLiteral(" ORDER BY ER.enqDate,ER.enqCode"),
        QStringLiteral(
            "SELECT COUNT(enqCode) AS NoOfCalls FROM trnEnquiryRegister WHERE enqExeCode=") +
            code + period,
        count("SELECT count(es.enqcode) as PCalls  from trnenquiryregister er,", "Pending"),
        count("SELECT count(es.enqcode) as CCalls  from trnenquiryregister er,", "Closed"),
        count("SELECT count(es.enqcode) as DCalls  from trnenquiryregister er,", "Dropped")};
    QList<QByteArray> native;
    for (const QString& sql : dialect)
        native << windows::Native(sql);
    return native;
}

} // namespace analysis

inline void RunAnalysisOperations(Harness& h)
{
    using namespace analysis;
    const int year = windows::LatestYear();
    // Year Y gives the first day of Y-4 to the last day of Y, five calendar years.
    const QDate from(year - 4, 1, 1), to(year, 12, 31);
    const QString status = QStringLiteral("Closed");

    Harness::Login(1, QStringLiteral("A"));
    const qint16 exe = windows::BusiestSalesPerson();
    const QList<QByteArray> raw = Statements(exe, status, from, to);

    Line l;
    l.operation = QStringLiteral("performance analysis, sales person, five years");
    QPointer<frmPerformanceAnalysis> w = windows::Open<frmPerformanceAnalysis>();
    w->mskFrom->setText(windows::DateText(from));
    w->mskTo->setText(windows::DateText(to));
    // The last matching item is selected, and when the code is absent the box keeps its previous
    // choice. findText below yields -1 when Closed is missing.
    for (int i = 0; i < w->cboExecutive->listCount(); ++i)
        if (w->cboExecutive->itemData(i) == exe)
            w->cboExecutive->setListIndex(i);
    w->cboOrder->setListIndex(w->cboOrder->findText(status));

    qint64 rows = 0, attended = 0;
    for (int i = 0; i < h.runs(); ++i) {
        windows::TimeAction(l, [&] { w->cmdSearch->click(); });
        l.raw.add(timeOnce([&] {
            rows = RawRead(h.handle(), raw.at(0));
            attended = RawScalar(h.handle(), raw.at(1));
            for (qsizetype q = 2; q < raw.size(); ++q)
                RawRead(h.handle(), raw.at(q));
        }));
    }
    const int listed = w->grdAnalysis->rows() - 1;
    l.note = QStringLiteral("%1 rows, %2 attended").arg(listed).arg(w->txtCalls->text());
    // A window with no rows is still expected to list one grid row, so zero raw rows compare as 1.
    // rows and attended hold the last run's values.
    if (listed != std::max<qint64>(rows, 1) || w->txtCalls->text() != QString::number(attended))
        l.failure = QStringLiteral("the window shows %1 rows and %2 attended, the queries give "
                                   "%3 and %4 (%5)")
                        .arg(listed)
                        .arg(w->txtCalls->text())
                        .arg(rows)
                        .arg(attended)
                        .arg(windows::LastMessage());
    windows::Close(w);
    h.report(std::move(l));
}

} // namespace bench

#else

namespace bench {
inline void RunAnalysisOperations(Harness& h)
{
    h.missing(QStringLiteral("performance analysis, sales person, five years"));
}
} // namespace bench

#endif
