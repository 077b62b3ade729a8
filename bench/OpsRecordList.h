/*
 * Times opening the client list window, and its rebuild after a client opened from it is closed,
 * against direct reads of the same ordered client query. Each run first builds and shows a window
 * with no mode to time the window alone. It then opens one in client mode and compares its grid
 * rows with the raw row count. A row is double-clicked and the opened client window closed, timing
 * the close along with the list's refill. The build median is reported as excluded time for the
 * open line.
 */
#pragma once

// The record list: opening the client list and rebuilding it after the
// client window closes.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/masters/frmView.h")
#include "screens/masters/frmView.h"
#include "ui/Grid.h"

namespace bench {

inline void RunRecordListOperations(Harness& h)
{
    using namespace windows;
    Harness::Login(1, QStringLiteral("A"));
    const QByteArray raw = Native(QStringLiteral("SELECT * FROM mstClient ORDER BY cltName"));
    const auto client = [](frmView* w) { w->strViewMode = QStringLiteral("CLIENT"); };

    // build carries no target and no ratio target; its median is subtracted from open as
    // excludedMs.
    Line open, build, refill;
    open.operation = QStringLiteral("open the client list (query and grid fill)");
    build.operation = QStringLiteral("  of which: building and showing the window");
    build.targetMs = 0;
    build.ratioTarget = false;
    refill.operation = QStringLiteral("client list rebuilt after the client window closes");
    qint64 rows = 0;
    for (int i = 0; i < h.runs(); ++i) {
        // The same window without a mode lists nothing: its building alone.
        QPointer<frmView> empty;
        TimeAction(build, [&] {
            empty = new frmView(); // deletes itself on close
            empty->show();
        });
        Close(empty);

        QPointer<frmView> w;
        TimeAction(open, [&] {
            w = new frmView();
            client(w);
            w->show();
        });
        open.raw.add(timeOnce([&] { rows = RawRead(h.handle(), raw); }));
        // A window already gone counts as zero listed rows; row 0 is not counted.
        const int listed = w ? w->grdView->rows() - 1 : 0;
        if (listed != rows)
            open.failure = QStringLiteral("the list holds %1 rows, the query returns %2 (%3)")
                               .arg(listed)
                               .arg(rows)
                               .arg(LastMessage());

        // A client opened by a double-click and closed without saving.
        if (w && listed > 0) {
            // The row spread matches the other benches: with 12 clients, run 2 gives 15838 % 12 =
            // 10, so row 11.
            w->grdView->setRow(1 + int(qint64(i) * 7919 % listed));
            QPointer<QDialog> opened = w->grdView_DblClick();
            Settle();
            if (!opened) {
                refill.failure = QStringLiteral("no client window opened (%1)").arg(LastMessage());
            } else {
                // Closing the client window triggers the rebuild, so the close itself is the timed
                // action and the raw side repeats the full list read.
                TimeAction(refill, [&] { opened->close(); });
                refill.raw.add(timeOnce([&] { RawRead(h.handle(), raw); }));
                if (w->grdView->rows() - 1 != rows)
                    refill.failure = QStringLiteral("the rebuilt list holds %1 rows, not %2")
                                         .arg(w->grdView->rows() - 1)
                                         .arg(rows);
            }
        }
        Close(w);
    }
    open.excludedMs = build.work.median();
    open.note = QStringLiteral("%1 clients; ratio without building the window, %2 ms")
                    .arg(rows)
                    .arg(FormatMs(open.excludedMs));
    refill.note = QStringLiteral("%1 clients").arg(rows);
    h.report(std::move(open));
    h.report(std::move(build));
    h.report(std::move(refill));
}

} // namespace bench

#else

namespace bench {
inline void RunRecordListOperations(Harness& h)
{
    h.missing(QStringLiteral("open the client list / rebuild after the client window"));
}
} // namespace bench

#endif
