#pragma once

// The follow-up window filled as the enquiry status list fills it for
// enquiry 1 of the reliability fixtures (client Apex, one pending record),
// shown, with the next follow-up date typed.

#include "TypeDate.h"
#include "WindowTest.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/Grid.h"
#include "ui/Tag.h"

#include <QLineEdit>
#include <QRadioButton>

namespace reliability {

inline frmViewHistory* ShowFollowUpOfEnquiry1(WindowTest& t)
{
    auto* f = t.open<frmViewHistory>([](frmViewHistory* w) {
        w->txtClient->setText(QStringLiteral("Apex"));
        SetTag(w->txtClient, QStringLiteral("1"));
        w->txtAmount->setText(QStringLiteral("150000"));
        w->grdView->setRows(1);
        SetTag(w->grdView, QStringLiteral("1"));
        w->grdView->addItem(QStringLiteral("1\t25/01/2024\tfirst call\tPending\t40"));
        w->optPending->setChecked(true);
        w->txtPercent->setText(QStringLiteral("40"));
    });
    TypeDate(f->mskFDate2, QStringLiteral("01042024"));
    return f;
}

} // namespace reliability
