// The statement import of the main window. Imported rows go through the core's plan, the user's
// confirmation and one commit; then the list refreshes once and the database is saved once.

#include <QAction>
#include <QMenu>
#include <QProgressDialog>
#include <QToolBar>
#include <memory>

#include "book/DataCommands.h"
#include "book/StatementBookings.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/ImportReport.h"
#include "ledger/ui/fMain.h"
#include "output/ui/FImport.h"
#include "output/ui/ImportGrid.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/ProgressDialog.h"
#include "store/QV_Table.h"
#include "store/data.h"
#include "store/uDT.h"

void Tfrm_Main::CreateImportCommands() {
  Importieren1 = new QAction(QStringLiteral("Importieren..."), this);
  Importieren1->setObjectName(QStringLiteral("Importieren1"));
  connect(Importieren1, &QAction::triggered, this, &Tfrm_Main::Importieren1Click);
  mDatei->insertAction(EigenschaftenPassword1, Importieren1);
  AddDatabaseCommand(Importieren1);

  // The booking page's "Anlagen" sits on the toolbar too.
  ToolBar->addSeparator();
  ToolBar->addAction(Buchungen->bnAttach);
  AddDatabaseCommand(Buchungen->bnAttach);
}

void Tfrm_Main::Importieren1Click() {
  TDataState& data = Data();
  if (!TF || TF->Filename.isEmpty() || !data.CurrentKonto || !data.CurrentKontoTable)
    return;
  TImportResult result;
  if (!RunStatementImport(result, this))
    return;
  TCSVTableList& konto = *data.CurrentKontoTable;
  // A long statement takes seconds to read and to book: it shows how far it is. Reading may be
  // cancelled (nothing is booked yet); booking, once confirmed, runs to its end.
  const bool longStatement = result.Grid.RowCount() > 5000;
  const QString title = QStringLiteral("Importieren");
  TStatementPlan plan;
  std::unique_ptr<TF_ImportReport> report;
  {
    TBusyCursor busy;
    std::unique_ptr<QProgressDialog> window;
    if (longStatement)
      window = NewProgressDialog(this, title, QString(), QStringLiteral("Abbrechen"));
    plan = PlanStatementBookings(
        result.Grid, result.Person, konto, CurrentYear(),
        window ? ProgressOf(*window, QStringLiteral("Buchungen werden geprüft... (Zeile %1 von %2)"))
               : TProgress());
    window.reset();
    if (plan.Cancelled)
      return;
    if (!plan.Rows.isEmpty())
      report = std::make_unique<TF_ImportReport>(plan, data.CurrentKonto->KontoName, this);
  }
  if (!report) {
    Ui().ShowMessage(
        QStringLiteral("Die Datei enthält keine Zeilen, die als Buchungen übernommen werden können."));
    return;
  }
  if (Ui().ExecDialog(*report) != mrOk)
    return;
  int appended = 0;
  {
    TBusyCursor busy;
    std::unique_ptr<QProgressDialog> window;
    if (longStatement)
      window = NewProgressDialog(this, title, QString());
    appended = CommitStatementBookingsCommand(
        data, konto, report->Plan(),
        window ? ProgressOf(*window, QStringLiteral("Buchungen werden gebucht... (Zeile %1 von %2)"))
               : TProgress());
    if (appended < 0)
      Ui().ShowMessage(BelegNrExhaustedError);
    if (appended <= 0)
      return;
  }
  RefreshBookings();
}
