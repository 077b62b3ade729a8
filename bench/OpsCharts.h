#pragma once

// The chart windows: the sales pipeline of one month for a sales person and
// for the firm, the sales-person status graph, the yearly sales-person
// graph and the yearly status graph, each an OK that refills its scratch
// table and draws it. The baseline is the very statement sequence the
// window ran (recorded from the engine in an untimed first run: its
// transaction, counts, refill and read-back), replayed through the C API.

#include "bench/WindowOps.h"

#if KORVANE_BENCH_HAS_UI &&                                                                        \
    __has_include(                                                                                 \
        "screens/analysis/frmSalesPipeLine.h") &&                                                  \
        __has_include("screens/analysis/frmGraphExecutive.h") &&                                   \
                      __has_include("screens/analysis/frmExeGraph.h") &&                           \
                                    __has_include("screens/analysis/frmGraphStatusYear.h")
#include "app/Modes.h"
#include "screens/analysis/frmExeGraph.h"
#include "screens/analysis/frmGraphExecutive.h"
#include "screens/analysis/frmGraphStatusYear.h"
#include "screens/analysis/frmSalesPipeLine.h"
#include "ui/ComboBox.h"

#include <QPushButton>
#include <QRadioButton>

namespace bench {

namespace charts {

// The statements the engine starts on a connection while it lives, as
// prepared (the dialect already translated); on a server, as sent.
class Recorder {
public:
    explicit Recorder(const RawDb& db) : m_db(db.file)
    {
        if (m_db) {
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Recorder::record, this);
        } else if (data::PgConnection* server = modAdmin::DbConnection.server()) {
            server->setTrace([this](const QString& sql) {
                m_statements << sql.toUtf8();
                server::MarkRendered(m_statements.last());
            });
        }
    }
    ~Recorder()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        else if (data::PgConnection* server = modAdmin::DbConnection.server())
            server->setTrace({});
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const QList<QByteArray>& statements() const { return m_statements; }

private:
    static int record(unsigned type, void* context, void*, void* text)
    {
        if (type == SQLITE_TRACE_STMT && text) {
            const QByteArray sql(static_cast<const char*>(text));
            if (!sql.startsWith("--"))
                static_cast<Recorder*>(context)->m_statements << sql;
        }
        return 0;
    }
    sqlite3* m_db;
    QList<QByteArray> m_statements;
};

inline void Replay(const RawDb& db, const QList<QByteArray>& statements)
{
    for (const QByteArray& sql : statements)
        RawRead(db, sql);
}

inline void SelectCode(ComboBox* box, qint32 code)
{
    for (int i = 0; i < box->listCount(); ++i)
        if (box->itemData(i) == code)
            box->setListIndex(i);
}

// Runs the window's OK once untimed while recording its statements, then
// times it against the replay; the scratch table must hold rows rows.
inline void TimeOk(Harness& h, Line& l, QPushButton* ok, const QString& scratch, qint64 rows)
{
    QList<QByteArray> statements;
    {
        Recorder recorder(h.handle());
        ok->click();
        windows::Settle();
        statements = recorder.statements();
    }
    for (int i = 0; i < h.runs(); ++i) {
        windows::TimeAction(l, [&] { ok->click(); });
        l.raw.add(timeOnce([&] { Replay(h.handle(), statements); }));
    }
    const qint64 found = windows::LayerScalar(QStringLiteral("SELECT COUNT(*) FROM ") + scratch);
    l.note = QStringLiteral("%1 statements, %2 rows in %3")
                 .arg(statements.size())
                 .arg(found)
                 .arg(scratch);
    if (found != rows || !windows::LastMessage().isEmpty())
        l.failure = QStringLiteral("%1 holds %2 rows, expected %3 (%4)")
                        .arg(scratch)
                        .arg(found)
                        .arg(rows)
                        .arg(windows::LastMessage());
}

} // namespace charts

inline void RunChartOperations(Harness& h)
{
    using namespace charts;
    Harness::Login(1, QStringLiteral("A"));
    const qint16 exe = windows::BusiestSalesPerson();
    const qint64 salesPersons = windows::LayerScalar(
        QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeRole<>'A'"));

    for (const QString& mode : {Mode::ExecutiveWise, Mode::Firm}) {
        Line l;
        l.operation =
            QStringLiteral("sales pipeline OK, %1, one month")
                .arg(mode == Mode::Firm ? QStringLiteral("firm") : QStringLiteral("sales person"));
        l.targetMs = 300;
        QPointer<frmSalesPipeLine> w = windows::Open<frmSalesPipeLine>(
            [&](frmSalesPipeLine* p) { p->strPipeLineMode = mode; });
        w->cboMonth->setListIndex(2); // March
        SelectCode(w->cboExecutive, exe);
        TimeOk(h, l, w->cmdOK, QStringLiteral("rptSalesPipeLine"), 4);
        windows::Close(w);
        h.report(std::move(l));
    }
    {
        Line l;
        l.operation = QStringLiteral("sales-person status graph OK");
        l.targetMs = 300;
        QPointer<frmGraphExecutive> w = windows::Open<frmGraphExecutive>();
        SelectCode(w->cboExecutive, exe);
        TimeOk(h, l, w->cmdOK, QStringLiteral("rptGraph"), 12);
        windows::Close(w);
        h.report(std::move(l));
    }
    {
        Line l;
        l.operation =
            QStringLiteral("yearly sales-person graph OK, %1 sales persons").arg(salesPersons);
        l.targetMs = 500;
        QPointer<frmExeGraph> w = windows::Open<frmExeGraph>();
        w->optClosed->setChecked(true);
        TimeOk(h, l, w->cmdOK, QStringLiteral("rptGraph"), salesPersons);
        windows::Close(w);
        h.report(std::move(l));
    }
    {
        Line l;
        l.operation = QStringLiteral("yearly status graph View");
        l.targetMs = 300;
        QPointer<frmGraphStatusYear> w = windows::Open<frmGraphStatusYear>();
        TimeOk(h, l, w->cmdOK, QStringLiteral("rptGraph"), 3);
        windows::Close(w);
        h.report(std::move(l));
    }
}

} // namespace bench

#else

namespace bench {
inline void RunChartOperations(Harness& h)
{
    for (const char* line : {"sales pipeline OK, sales person, one month",
                             "sales pipeline OK, firm, one month", "sales-person status graph OK",
                             "yearly sales-person graph OK", "yearly status graph View"})
        h.missing(QLatin1String(line));
}
} // namespace bench

#endif
