/*
 * Times the enquiry history window against direct reads of the same SQL: a one-year search with
 * every filter at its first entry, a five-year search for the busiest sales person, and the
 * double-click that opens one listed enquiry view-only. OpenFor fills the filters. TimeSearch
 * clicks Search on each run and reads the window's own statement through the raw handle. The
 * double-click block replays the two statements behind the follow-up window. Each measurement
 * becomes a Line handed to the harness, and without the window headers only a missing entry is
 * reported.
 */
#pragma once

// The enquiry history: a search over every sales person for one year, a
// search for one sales person over five years, and the double-click that
// opens an enquiry view-only.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/enquiry/frmEnquiryHistory.h")
#include "screens/enquiry/frmEnquiryHistory.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace bench {

namespace history {

// The window with "<ALL>" chosen everywhere, or one sales person, and the
// period typed.
inline QPointer<frmEnquiryHistory> OpenFor(const QDate& from, const QDate& to,
                                           qint16 salesPerson = 0)
{
    QPointer<frmEnquiryHistory> w = windows::Open<frmEnquiryHistory>();
    w->cboDivision->setListIndex(0);
    // Index 0 stays chosen when salesPerson is 0 or not in the box. The search starts at 1, so
    // index 0 is never matched, and with duplicate codes the last match wins.
    int chosen = 0;
    for (int i = 1; salesPerson && i < w->cboExecutive->listCount(); ++i)
        if (w->cboExecutive->itemData(i) == salesPerson)
            chosen = i;
    w->cboExecutive->setListIndex(chosen);
    w->cboSegment->setListIndex(0);
    w->cboService->setListIndex(0);
    w->mskFrom->setText(windows::DateText(from));
    w->mskTo->setText(windows::DateText(to));
    return w;
}

// Search as the user presses it, until the grid is painted; the baseline
// runs the statement the window builds.
inline Line TimeSearch(Harness& h, const QString& name, double targetMs,
                       QPointer<frmEnquiryHistory> w)
{
    Line l;
    l.operation = name;
    l.targetMs = targetMs;
    // The statement is taken once, after OpenFor filled the filters, so every raw read repeats the
    // query for the window's current criteria.
    const QByteArray raw = windows::Native(w->SearchStatement());
    qint64 rows = 0;
    for (int i = 0; i < h.runs(); ++i) {
        windows::TimeAction(l, [&] { w->cmdSearch->click(); });
        l.raw.add(timeOnce([&] { rows = RawRead(h.handle(), raw); }));
    }
    // rows() minus one is taken as the data rows, so row 0 is not counted; both shown and rows
    // come from the last run only.
    const int shown = w->grdEnquiry->rows() - 1;
    l.note = QStringLiteral("%1 rows").arg(shown);
    // An empty result counts as a failure even when the grid agrees, so a period without data
    // never passes.
    if (rows == 0 || shown != rows)
        l.failure = QStringLiteral("the list holds %1 rows, the query returns %2 (%3)")
                        .arg(shown)
                        .arg(rows)
                        .arg(windows::LastMessage());
    return l;
}

} // namespace history

inline void RunHistoryOperations(Harness& h)
{
    using namespace history;
    Harness::Login(1, QStringLiteral("A"));
    const int year = windows::LatestYear();
    const QDate from(year, 1, 1), to(year, 12, 31);

    QPointer<frmEnquiryHistory> all = OpenFor(from, to);
    h.report(TimeSearch(h, QStringLiteral("history search, <ALL>, one year"), 200, all));
    windows::Close(all);

    const qint16 person = windows::BusiestSalesPerson();
    QPointer<frmEnquiryHistory> one = OpenFor(from.addYears(-4), to, person);
    // OpenFor leaves index 0 selected when the busiest sales person is absent from the box. The
    // selected item's data is therefore checked, and a mismatch is reported as missing instead of
    // timing an all-persons search.
    if (one->cboExecutive->itemData(one->cboExecutive->listIndex()) != person)
        h.missing(QStringLiteral("history search for one sales person (not in the list)"));
    else
        h.report(TimeSearch(h, QStringLiteral("history search, one sales person, five years"), 100,
                            one));
    windows::Close(one);

    // The double-click on listed enquiries of the one-year list.
    {
        Line fill, build;
        fill.operation = QStringLiteral("history double-click: view-only follow-up window");
        build.operation = QStringLiteral("  of which: building and showing the window");
        build.targetMs = 0;
        build.ratioTarget = false;
        QPointer<frmEnquiryHistory> w = OpenFor(from, to);
        w->cmdSearch->click();
        windows::Settle();
        const int rows = w->grdEnquiry->rows() - 1;
        for (int i = 0; i < h.runs() && rows > 0; ++i) {
            // The step 7919 spreads runs over the list and is widened to 64 bits before
            // multiplying. With 10 rows, run 3 gives 23757 % 10 = 7, so row 8; the added one skips
            // row 0.
            const int row = 1 + int(qint64(i) * 7919 % rows);
            w->grdEnquiry->setRow(row);
            const QString code = w->grdEnquiry->textMatrix(row, 0);
            const QString client = w->grdEnquiry->textMatrix(row, 1);
            // Each run first times the bare follow-up window into build, then the double-click
            // into fill.
            windows::TimeEmptyFollowUp(build, w);
            QPointer<frmViewHistory> shown;
            windows::TimeAction(fill, [&] { shown = w->grdEnquiry_DblClick(); });
            // q1 and q2 repeat the two reads behind the view-only window, keyed by the row's code
            // in column 0 and client in column 1. Both are timed together as one raw sample.
            const QByteArray q1 = windows::Native(
                QStringLiteral("SELECT CL.*,enqDate,enqFollowDate,enqDate,enqAction,enqRequirment "
                               "FROM  mstClient CL,trnEnquiryRegister ER WHERE enqCode=") +
                code + QStringLiteral(" AND enqCltCode=cltCode  AND enqCltCode=") + client);
            const QByteArray q2 = windows::Native(
                QStringLiteral("SELECT * FROM trnEnquiryStatus WHERE enqCode=") + code);
            fill.raw.add(timeOnce([&] {
                RawRead(h.handle(), q1);
                RawRead(h.handle(), q2);
            }));
            // The window must exist, show a client and keep OK disabled; a disabled OK is what
            // marks it as view-only here.
            if (!shown || shown->txtClient->text().isEmpty() || shown->cmdOK->isEnabled())
                fill.failure = QStringLiteral("no view-only window for enquiry %1 (%2)")
                                   .arg(code, windows::LastMessage());
            if (shown)
                shown->close();
            windows::Settle();
        }
        windows::Close(w);
        windows::ReportDoubleClick(h, std::move(fill), std::move(build));
    }
}

} // namespace bench

#else

namespace bench {
inline void RunHistoryOperations(Harness& h)
{
    h.missing(QStringLiteral("history search (<ALL>, one sales person), double-click"));
}
} // namespace bench

#endif
