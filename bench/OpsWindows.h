#pragma once

// Building and showing each window as its opener does: constructed, mode
// set, shown with its load step, painted. A user waits for this on every
// opening; it has no counterpart in the C API.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI && __has_include("screens/session/frmMain.h")
#include "screens/analysis/frmPerformanceAnalysis.h"
#include "screens/enquiry/frmEnquiryHistory.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/enquiry/frmEnquiryStatus.h"
#include "screens/enquiry/frmViewHistory.h"
#include "screens/masters/frmClient.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/masters/frmServices.h"
#include "screens/session/frmLogin.h"
#include "screens/session/frmMain.h"

namespace bench {

namespace windows {

// Times building and showing a window, then closes it untimed.
template <class W>
void TimeOpening(Harness& h, const QString& name, const std::function<void(W*)>& setMode = {},
                 double targetMs = 16)
{
    Line l;
    l.operation = QStringLiteral("open ") + name;
    l.targetMs = targetMs;
    l.ratioTarget = false;
    for (int i = 0; i < h.runs(); ++i) {
        QPointer<W> w;
        TimeAction(l, [&] {
            w = new W(); // deletes itself on close
            if (setMode)
                setMode(w);
            w->show();
        });
        if (!w || !w->isVisible())
            l.failure = QStringLiteral("the window did not open");
        Close(w);
    }
    h.report(std::move(l));
}

} // namespace windows

inline void RunOpeningOperations(Harness& h)
{
    using namespace windows;
    Harness::Login(1, QStringLiteral("A"));
    // The main window reads the follow-ups due as it is shown.
    TimeOpening<frmMain>(h, QStringLiteral("main window (administrator)"), {}, 300);
    TimeOpening<frmLogin>(h, QStringLiteral("login window"));
    TimeOpening<frmEnquiryRegister>(h, QStringLiteral("enquiry register"));
    TimeOpening<frmEnquiryStatus>(h, QStringLiteral("enquiry status list"));
    TimeOpening<frmViewHistory>(h, QStringLiteral("follow-up window (empty)"));
    TimeOpening<frmEnquiryHistory>(h, QStringLiteral("enquiry history"));
    TimeOpening<frmPerformanceAnalysis>(h, QStringLiteral("performance analysis"));
    TimeOpening<frmMstMarketingExecutive>(
        h, QStringLiteral("sales person window"),
        [](frmMstMarketingExecutive* f) { f->strFormMode = QStringLiteral("CREATE"); });
    TimeOpening<frmClient>(h, QStringLiteral("client window"),
                           [](frmClient* f) { f->strCltFormMode = QStringLiteral("CREATE"); });
    TimeOpening<frmServices>(h, QStringLiteral("service window"),
                             [](frmServices* f) { f->strServices = QStringLiteral("SERVICE"); });
}

} // namespace bench

#else
namespace bench {
inline void RunOpeningOperations(Harness& h)
{
    h.missing(QStringLiteral("windows"));
}
} // namespace bench
#endif
