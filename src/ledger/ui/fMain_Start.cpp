// Start-up, first showing, closing and destruction of the main window; its caption and the
// reopen list.

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "book/DatabaseFiles.h"
#include "ledger/ReopenList.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/IniFile.h"
#include "store/AutoBackup.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"
#include "store/ui/Qv_toolsWindowPos.h"

void Tfrm_Main::FormCreate() {
  TDataState& data = Data();
  data.LastBackupTime = Now();
  mDatei->setTitle(QStringLiteral("Ablage"));
  setWindowTitle(ProgTitle);
  data.ReleasingTables = [this] { ReleaseTables(); };
  data.SaveAs = [this] {
    // Only while the work is still unsaved in the file another program changed.
    if (TF && !TF->Filename.isEmpty() && TF->IsChanged)
      Speichernunter1Click();
  };
  data.TablesPutBack = [this] { TablesPutBack(); };

  const QStringList oldKontoFiles = OldKontoFiles(data.Datapath);
  TF = std::make_unique<TCSVTableFile>();
  TF->Filename.clear();
  data.TF = TF.get();
  TMemIniFile ini(QvTools().IniPath);
  ReadDatabaseSettings(ini, data);
  const StartupOpen opened = OpenDatabaseAtStart(*TF, data, CategoriesFile(), Date());

  const int year = TheClock().today().year();
  data.PrintFrom = EncodeDate(year, 1, 1);
  data.PrintTo = EncodeDate(year, 12, 31);
  ShowPage(QStringLiteral("Buchungen"));
  data.LastDate = Now();

  if (!LoadWindowPos(*this, QStringLiteral("Main")))
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // Centred, and on a small screen no larger than the screen.
      const QRect area = screen->availableGeometry();
      resize(std::min(width(), area.width()), std::min(height(), area.height() - 30));
      move(area.center() - rect().center());
    }

  ReadMainSettings(ini, data, WindowSettings);
  WindowSettings.SelectedRow = data.LastLine;
  WindowSettings.TopRow = data.LastTopLine;
  Buchungen->BookingList->SetColumnWidths(WindowSettings.BookingColumnWidths);
  // The database opened or created at start is the latest one opened, like one chosen by hand; one
  // that failed to open (Abbrechen at the password) stays in the list for a later try.
  // After a deliberate close nothing is open, and the reopen list is as the user left it.
  const bool closed = opened == StartupOpen::Failed || opened == StartupOpen::Closed;
  if (!closed)
    HandleReopen(WindowSettings.ReopenFiles, TF->Filename);
  else if (opened == StartupOpen::Failed && !data.LastKontenDBFile.isEmpty() &&
           QFileInfo::exists(data.LastKontenDBFile))
    HandleReopen(WindowSettings.ReopenFiles, data.LastKontenDBFile);
  RebuildReopenMenu();
  if (!closed)
    SelectStartKonto(data, WindowSettings.LastFile, oldKontoFiles);

  // A database made at start is written at once; converted data counts as converted only once it
  // is safely on disk.
  if (opened == StartupOpen::Created) {
    startCreatedFile_ = TF->Filename;
    SaveDataFile();
  } else if (opened == StartupOpen::Converted && SaveAndWait())
    data.IsConvertedToVersion3 = true;

  if (closed) {
    ShowClosedState();
    return;
  }
  ShowOpenDatabase();
  StartSaveTimer();
}

void Tfrm_Main::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void Tfrm_Main::FormShow() {
  TDataState& data = Data();
  TBookingListPanel* list = Buchungen->BookingList;
  list->ShowNewest();
  if (const auto row =
          RestoredBookingRow(data.RestoreLastLine, WindowSettings.SelectedRow, list->RowCount())) {
    list->SetTopRow(WindowSettings.TopRow);
    list->SelectRow(*row);
  }
  osbPanels0->setText(list->PositionText());
  list->LayoutColumns();
  // The list shows its text in grey while it has no focus.
  if (CurrentPageName() == QStringLiteral("Buchungen"))
    list->sgBill->setFocus();
  if (data.GotoFaelligPage && !pnFaelligInfo->isHidden())
    ShowPage(QStringLiteral("Faellig"));
  data.UpdateInterval = IniReadInteger(QStringLiteral("Updates"), QStringLiteral("Interval"), 0);
  if (data.UpdateInterval != 0)
    QTimer::singleShot(10000, this, &Tfrm_Main::DelayedUpdateCheck);
}

void Tfrm_Main::closeEvent(QCloseEvent* event) {
  // The write under way finishes and what is unsaved is written; when that fails, the work may go
  // into another file, or the user decides whether to close all the same.
  SaveTimer->stop();
  QString failure;
  if (TF && !WaitForSave(&failure) && !failure.isEmpty() && !SaveElsewhere(failure) &&
      Ui().MessageDlg(QStringLiteral("Die letzten Änderungen sind nicht gespeichert und gehen beim Beenden "
                                     "verloren. Trotzdem beenden?"),
                      MsgKind::Confirmation, mbYes | mbNo) != mrYes) {
    event->ignore();
    if (!TF->Filename.isEmpty())
      StartSaveTimer();
    return;
  }
  event->accept();
}

void Tfrm_Main::FormDestroy() {
  SaveTimer->stop();
  SaveWindowPos(*this, QStringLiteral("Main"));
  TDataState& data = Data();
  const TBookingListPanel* list = Buchungen->BookingList;
  WindowSettings.BookingColumnWidths = list->ColumnWidths();
  WindowSettings.SelectedRow = std::max(list->SelectedRow(), 0);
  WindowSettings.TopRow = list->TopRow();
  TMemIniFile ini(QvTools().IniPath);
  WriteMainSettings(ini, data, WindowSettings, TF ? TF->Filename : QString());
  SaveSettingsFile(ini);
  if (TF)
    ReleaseDatabase(*TF, data);
  data.ReleasingTables = nullptr;
  data.SaveAs = nullptr;
  data.TablesPutBack = nullptr;
  if (data.TF == TF.get())
    data.TF = nullptr;
}

void Tfrm_Main::mBeendenClick() {
  close();
}

QString Tfrm_Main::GetProgCaption() const {
  if (!TF || TF->Filename.isEmpty())
    return ProgTitle;
  const QFileInfo file(TF->Filename);
  return ProgTitle + " - [ " + file.fileName() + "] in " + IncludeTrailingSlash(file.absolutePath());
}

void Tfrm_Main::HandleReopenMenu(const QString& FileName) {
  HandleReopen(WindowSettings.ReopenFiles, FileName);
  RebuildReopenMenu();
}

void Tfrm_Main::RebuildReopenMenu() {
  mnu_Reopen->clear();
  for (int i = 0; i < WindowSettings.ReopenFiles.size(); ++i) {
    QAction* entry = mnu_Reopen->addAction(ReopenCaption(i + 1, WindowSettings.ReopenFiles[i]));
    entry->setData(WindowSettings.ReopenFiles[i]);
    entry->setCheckable(true);
  }
}

void Tfrm_Main::mnu_ReopenClick(QAction* entry) {
  OpenKontenDBFile(entry->data().toString());
}

void Tfrm_Main::mnu_doReopenClick() {
  const QString open = TF ? TF->Filename : QString();
  for (QAction* entry : mnu_Reopen->actions()) entry->setChecked(entry->data().toString() == open);
}

void Tfrm_Main::mDateiClick() {
  mnu_Reopen->setEnabled(!mnu_Reopen->actions().isEmpty());
}
