// The search window in the main window: menu "Bearbeiten", "&Suchen" and the toolbar's "Suchen"
// show the one window; its hits are edited, deleted and shown through the main window's booking
// commands, after switching to the hit's account when another one became current meanwhile, and
// printed and exported through the output windows.

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "dialogs/ui/fSearch.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/PrintDocument.h"
#include "output/ui/fExportTable.h"
#include "output/ui/frmprev.h"
#include "platform/UiServices.h"
#include "platform/ui/Printers.h"
#include "store/QV_Table.h"
#include "store/data.h"

void Tfrm_Main::CreateSearchCommands() {
  mBearbeiten->addSeparator();
  Suchen1 = mBearbeiten->addAction(QStringLiteral("&Suchen"), this, &Tfrm_Main::Suchen1Click);
  Suchen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  AddDatabaseCommand(Suchen1);
  ToolBar->addSeparator();
  sbFind = ToolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              QStringLiteral("Suchen"), this, &Tfrm_Main::Suchen1Click);
  sbFind->setObjectName(QStringLiteral("sbFind"));
  sbFind->setToolTip(QStringLiteral("Buchungen suchen und ändern"));
  AddDatabaseCommand(sbFind);
}

void Tfrm_Main::Suchen1Click() {
  if (!f_Search) {
    f_Search = new Tf_Search(this);
    connect(f_Search, &Tf_Search::editRequested, this,
            [this](const SearchHit& hit) { EditSearchHit(hit, false); });
    connect(f_Search, &Tf_Search::deleteRequested, this,
            [this](const SearchHit& hit) { EditSearchHit(hit, true); });
    connect(f_Search, &Tf_Search::gotoRequested, this, [this](const SearchHit& hit) {
      const int P = SearchHitRecord(hit);
      if (P < 0)
        return;
      ShowPage(QStringLiteral("Buchungen"));
      Buchungen->BookingList->SelectRecord(P);
    });
    // The edit saved itself.
    connect(f_Search, &Tf_Search::bookingsChanged, this, [this] { RefreshBookings(); });
    connect(f_Search, &Tf_Search::printRequested, this,
            [this](const QList<SearchHit>& hits, const QString& sumCaption) {
              SelectActivePrinter();
              ShowPrintPreview(f_Search, [&] { return SearchResultDocument(hits, sumCaption, Now()); });
            });
    connect(f_Search, &Tf_Search::exportRequested, this,
            [this](const QList<SearchHit>& hits) { ExportSearchHits(hits, f_Search); });
  }
  if (f_Search->isMinimized())
    f_Search->showNormal();
  f_Search->show();
  f_Search->raise();
  f_Search->activateWindow();
}

// The hit's record index in the current account, which becomes the hit's account; -1 when the
// account or the booking is gone.
int Tfrm_Main::SearchHitRecord(const SearchHit& hit) {
  const QString account = f_Search->KontoName();
  if (!Data().CurrentKonto || Data().CurrentKonto->KontoName != account) {
    if (!LoadkontofileEx(account)) {
      Ui().ShowMessage(QStringLiteral("Das Konto \"%1\" ist nicht mehr vorhanden.").arg(account));
      return -1;
    }
  }
  const int P = Data().CurrentKontoTable->RecordIndexOfID(hit.RecordID);
  if (P < 0)
    Ui().ShowMessage(QStringLiteral("Die Buchung ist nicht mehr vorhanden."));
  return P;
}

void Tfrm_Main::EditSearchHit(const SearchHit& hit, bool deleting) {
  const int row = f_Search->SelectedRow();
  const int P = SearchHitRecord(hit);
  if (P >= 0) {
    if (deleting)
      Buchungen->DeleteEntry(P);
    else
      Buchungen->DoEditEntry(P, f_Search);
  }
  f_Search->bnStartClick();
  f_Search->SelectRow(row);
}
