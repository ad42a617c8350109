/*
 * Pairs each kind of printout with its print mode and the layout built for it. The moment of
 * printing is handed in and turned into text here, so the pages of one document carry the same
 * date.
 */
#include "output/PrintDocument.h"

TPrintDocument BookingListDocument(const TCSVTableList& konto, bool downSort, TDateTime from, TDateTime to,
                                   TDateTime now) {
  return {pmBuchungsListe,
          BookingListLayout(konto, downSort, from, to, PrintHeaderLine(pmBuchungsListe, now, from, to))};
}

TPrintDocument PaymentListDocument(const TCSVTableList& payments, bool downSort, const QString& sumCaption,
                                   TDateTime now) {
  return {pmZahlungsListe, PaymentListLayout(payments, downSort, DateToStr(now), sumCaption)};
}

TPrintDocument OverviewDocument(const std::vector<TOverviewRow>& rows, TDateTime now) {
  return {pmVermoegensuebersicht, OverviewLayout(rows, DateToStr(now))};
}

TPrintDocument SearchResultDocument(const QList<SearchHit>& hits, const QString& sumCaption, TDateTime now) {
  // The zeros stand in for a period, which PrintHeaderLine leaves out in this mode.
  return {pmGefundenListe, SearchResultLayout(hits, PrintHeaderLine(pmGefundenListe, now, 0, 0), sumCaption)};
}

std::optional<TPrintDocument> ReceiptDocument(const TCSVTableList& konto, int index, const QString& kontoName,
                                              TDateTime now) {
  // A booking that no longer exists yields no document rather than an empty page.
  std::optional<TReceipt> receipt = ReceiptOf(konto, index, kontoName);
  if (!receipt)
    return std::nullopt;
  return TPrintDocument(std::move(*receipt), DateToStr(now));
}
