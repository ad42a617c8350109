// The save timer: every 10 seconds a database that is open and changed is saved (the automatic
// backup runs inside the save routine); and the wait for the writer before the database is closed
// or replaced.

#include <QTimer>

#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"

#include "ledger/ui/fMain.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"

void Tfrm_Main::StartSaveTimer() {
  SaveTimer->start();
}

void Tfrm_Main::SaveTimerTimer() {
  // A save can show a message box; the timer keeps running meanwhile and must not start another.
  // While a write is under way the mark is still set; its outcome decides whether to go again.
  // A change still open (a dialog inside a command) would be written half done.
  if (saving_ || !TF || TF->Filename.isEmpty() || !TF->IsChanged || SavePending() || DataChangeOpen())
    return;
  saving_ = true;
  SaveDataFile(SaveFailureReport::OncePerCause);
  saving_ = false;
}

bool Tfrm_Main::WaitForSave(QString* failure) {
  QString error;
  bool saved = false;
  {
    const TBusyCursor busy;
    saved = SaveAndWait(&error);
  }
  if (!error.isEmpty()) {
    if (failure)
      *failure = error;
    else
      Ui().ShowMessage(error);
  }
  return saved;
}

bool Tfrm_Main::SaveElsewhere(const QString& failure) {
  if (Ui().MessageDlg(failure + QStringLiteral("\n\nDamit Ihre Änderungen nicht verloren gehen: jetzt mit "
                                               "\"Speichern unter\" in eine andere Datei speichern?"),
                      MsgKind::Warning, mbYes | mbNo) != mrYes)
    return false;
  Speichernunter1Click();
  return !TF->IsChanged;
}
