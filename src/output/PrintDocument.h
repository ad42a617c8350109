#pragma once
// The documents the program prints, each built from what it prints: the caller hands its rows (or
// its table) and the moment of the print, and the preview shows and prints what it is given.

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "output/PrintLayouts.h"
#include "rtl/DateTime.h"

class TCSVTableList;
struct SearchHit;
struct TOverviewRow;

// The account's booking list in its sort order, only the bookings dated from..to; the title names
// the moment of the print and the period.
TPrintDocument BookingListDocument(const TCSVTableList& konto, bool downSort, TDateTime from, TDateTime to,
                                   TDateTime now);
// The planned payments in their sort order; the title ends with the page's sum caption.
TPrintDocument PaymentListDocument(const TCSVTableList& payments, bool downSort, const QString& sumCaption,
                                   TDateTime now);
// The asset overview's rows as the page shows them.
TPrintDocument OverviewDocument(const std::vector<TOverviewRow>& rows, TDateTime now);
// The search window's hits, one a row; the title ends with its sum caption.
TPrintDocument SearchResultDocument(const QList<SearchHit>& hits, const QString& sumCaption, TDateTime now);
// The receipt of the booking at the record index of the account's table; none when it is gone.
std::optional<TPrintDocument> ReceiptDocument(const TCSVTableList& konto, int index, const QString& kontoName,
                                              TDateTime now);
