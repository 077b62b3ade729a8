#pragma once

#include "app/ModAdmin.h"
#include "data/Connection.h"
#include "ui/BusyCursor.h"
#include "ui/ErrorReport.h"

#include <utility>

class QWidget;

// The work of a chart window's OK: empties and refills its scratch table,
// then reads it back into the chart. It runs under the busy pointer as one
// write transaction, so that another program working on the same file
// cannot refill the table between the refill and the read-back. (On a
// server the table is the connection's own: the transaction need not wait
// for other desks' saves.) A failure
// undoes the refill and is shown as an information message (with the
// normal pointer); the chart then keeps whatever was set before it.
template <class F> bool RefillAndDraw(QWidget* window, F&& work)
{
    return ErrorReport(window, [&] {
        BusyCursor busy;
        data::Transaction tx(modAdmin::DbConnection, data::Writes::Scratch);
        std::forward<F>(work)();
        tx.commit();
    });
}
