// The print commands of the main window: the booking list of a period ("&Drucke Liste" and the
// toolbar's "Drucken"), the receipt of the selected booking ("Drucke Beleg...") and the printer
// set-up. Each builds its own document. The "Drucken" of the pages "Zahlungen" and "Uebersicht"
// are their panels' own; the search window's print is answered in fMain_Search.cpp.

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "dialogs/ui/fDrucken.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/PrintDocument.h"
#include "output/ui/frmprev.h"
#include "platform/UiServices.h"
#include "platform/ui/Printers.h"
#include "store/QV_Table.h"
#include "store/data.h"

// Both print commands take the same path: check that there is something to print, call
// SelectActivePrinter, then hand ShowPrintPreview a function that supplies the document. The list
// is built inside that function from the shared data state; the receipt is built beforehand, so
// that a vanished booking ends in a message instead of a preview. CreatePrintCommands needs
// mDatei, EigenschaftenPassword1 and ToolBar to exist already.
void Tfrm_Main::CreatePrintCommands() {
  RestorePrinterSettings();
  auto add = [this](const char* name, const QString& caption, void (Tfrm_Main::*handler)(),
                    QKeySequence key) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, handler);
    // Each action lands directly before EigenschaftenPassword1 and so behind the one added before
    // it; the order of the add calls is the order in the menu.
    mDatei->insertAction(EigenschaftenPassword1, action);
    return action;
  };
  mnu_PrintList = add("mnu_PrintList", QStringLiteral("&Drucke Liste"), &Tfrm_Main::sbPrintClick,
                      QKeySequence(Qt::CTRL | Qt::Key_P));
  DruckeBeleg1 = add("DruckeBeleg1", QStringLiteral("Drucke Beleg..."), &Tfrm_Main::DruckeBeleg1Click,
                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
  Druckereinstellungen1 = add("Druckereinstellungen1", QStringLiteral("Drucker&einstellungen..."),
                              &Tfrm_Main::Druckereinstellungen1Click, QKeySequence());
  mDatei->insertSeparator(EigenschaftenPassword1);
  AddDatabaseCommand(mnu_PrintList);
  AddDatabaseCommand(DruckeBeleg1);

  sbPrint = ToolBar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Drucken"),
                               this, &Tfrm_Main::sbPrintClick);
  sbPrint->setObjectName(QStringLiteral("sbPrint"));
  sbPrint->setToolTip(QStringLiteral("Buchungsliste drucken"));
  AddDatabaseCommand(sbPrint);
}

void Tfrm_Main::sbPrintClick() {
  Tf_Drucken dialog(this);
  dialog.setWindowTitle(QStringLiteral("Buchungsliste drucken..."));
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  const TCSVTableList* table = Data().CurrentKontoTable;
  // Checked only after the dialog is confirmed: a missing account table or an empty sorted list
  // ends the command without a message.
  if (!table || table->SortList().Count() == 0)
    return;
  SelectActivePrinter();
  // The table pointer is copied into the function, while DownSort, the period and the time are
  // read when it runs.
  ShowPrintPreview(this, [table] {
    const TDataState& d = Data();
    return BookingListDocument(*table, d.DownSort, d.PrintFrom, d.PrintTo, Now());
  });
}

void Tfrm_Main::DruckeBeleg1Click() {
  if (!Buchungen->HasSelectedBooking())
    return;
  const int index = Buchungen->BookingList->GetBillDataPos();
  SelectActivePrinter();
  const TDataState& d = Data();
  const QString kontoName = d.CurrentKonto ? d.CurrentKonto->FileName : QString();
  // Stays empty without a current account table or when ReceiptDocument yields nothing for the
  // index; both cases end in the message below.
  std::optional<TPrintDocument> receipt;
  if (d.CurrentKontoTable)
    receipt = ReceiptDocument(*d.CurrentKontoTable, index, kontoName, Now());
  if (!receipt) {
    Ui().ShowMessage(QStringLiteral("Die Buchung ist nicht mehr vorhanden; es wird nichts gedruckt."));
    return;
  }
  // The document is moved out, so the function can supply it only once, and the captured reference
  // ties that call to the lifetime of this method.
  ShowPrintPreview(this, [&receipt] { return std::move(*receipt); });
}

void Tfrm_Main::Druckereinstellungen1Click() {
  ShowPrinterSetup(this);
}
