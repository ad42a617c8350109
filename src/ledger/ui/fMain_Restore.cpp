// The restore command of the file menu: the restore window borrows the main window's close and
// open commands, so the open database is saved before a copy replaces it.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "book/Persons.h"
#include "ledger/ui/fMain.h"
#include "output/ui/fRestore.h"
#include "platform/UiServices.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

void Tfrm_Main::CreateRestoreCommand() {
  Wiederherstellen1 = new QAction(QStringLiteral("Wiederherstellen..."), this);
  Wiederherstellen1->setObjectName(QStringLiteral("Wiederherstellen1"));
  connect(Wiederherstellen1, &QAction::triggered, this, &Tfrm_Main::Wiederherstellen1Click);
  mDatei->insertAction(EigenschaftenPassword1, Wiederherstellen1);
}

void Tfrm_Main::Wiederherstellen1Click() {
  TRestoreHost host;
  host.OpenFileName = [this] { return TF->Filename; };
  host.CloseDatabase = [this] {
    Schliessen1Click();
    return TF->Filename.isEmpty();
  };
  host.OpenDatabase = [this](const QString& fileName, const QString& password) {
    return OpenKontenDBFile(fileName, password);
  };
  host.ChooseFile = [this] {
    const TDataState& data = Data();
    QString folder = QvTools().ProgDataDir;
    if (!TF->Filename.isEmpty())
      folder = QFileInfo(TF->Filename).absolutePath();
    else if (!data.LastKontenDBFile.isEmpty() && QFileInfo(data.LastKontenDBFile).absoluteDir().exists())
      folder = QFileInfo(data.LastKontenDBFile).absolutePath();
    return Ui().OpenFileName(QStringLiteral("Öffnen"), folder,
                             QStringLiteral("Kontendateien (*.dbKonto);;Alle Dateien (*)"));
  };
  // Whether the database the copy replaces was protected, known while it is open.
  const QString before = TF->Filename;
  const bool hadPassword = !TF->PassWord.isEmpty();
  Tf_Restore dialog(std::move(host), this);
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  // The bookings of the copy may name persons the shared list lost since.
  AddUsedPersons(Data());
  if (hadPassword && TF->Filename == before && TF->PassWord.isEmpty() &&
      Ui().MessageDlg(
          QStringLiteral("Die wiederhergestellte Kontendatei ist nicht mit einem Passwort geschützt; "
                         "die ersetzte Datei war es.\r\n\r\nWollen Sie jetzt wieder ein Passwort "
                         "festlegen?"),
          MsgKind::Confirmation, mbYes | mbNo) == mrYes)
    EigenschaftenPassword1Click();
}
