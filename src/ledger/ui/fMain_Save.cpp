// The save timer: every 10 seconds a database that is open and changed is saved (the automatic
// backup runs inside the save routine).

#include <QTimer>

#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "store/data.h"

void Tfrm_Main::StartSaveTimer() {
  SaveTimer->start();
}

void Tfrm_Main::SaveTimerTimer() {
  // A save can show a message box; the timer keeps running meanwhile and must not start another.
  if (saving_ || !TF || TF->Filename.isEmpty() || !TF->IsChanged)
    return;
  saving_ = true;
  SaveDataFile();
  saving_ = false;
}
