#pragma once
// The main window: menus, the toolbar of page buttons, the notebook of pages, the status bar and
// the save timer. It owns the open account database (the table file and its tables) for the whole
// run. The work lives in the core (book/DatabaseFiles, ledger/MainSettings, ledger/ReopenList,
// store/AutoBackup); the handlers here read the controls, call it and show the result.
//
// One class in several files: fMain.cpp (controls, page switching, the booking page's commands in
// the menus), fMain_Start.cpp (start-up, showing, closing, destruction, caption, reopen list),
// fMain_Files.cpp (the file and account commands), fMain_Save.cpp (save timer and automatic
// backup), fMain_Accounts.cpp (account management and account properties), and one file per page
// that places its panel (fMain_<page>.cpp). The pages' commands live in their panels: the booking
// page in BookingsPage, the categories and payees in ManagementPanels, the due payments in
// DuePanel, the payment plan in PaymentsPanel, the overview in OverviewPanel.

#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>

#include "ledger/MainSettings.h"

class QAction;
class QFrame;
class QActionGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QPushButton;
class TBookingsPage;
class TCategoriesPanel;
class TEvaluationPanel;
class TOverviewPanel;
class TCSVTableFile;
class TDuePanel;
class TPayeesPanel;
class TPaymentsPanel;
class Tf_Search;
struct SearchHit;

class Tfrm_Main : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the start-up: reads the settings, opens (or creates, or converts) the database.
  explicit Tfrm_Main(QWidget* parent = nullptr);
  // Writes the settings back and frees the database.
  ~Tfrm_Main() override;

  // The open account database; no file name while none is open.
  std::unique_ptr<TCSVTableFile> TF;
  // What is stored at destruction besides the data state (reopen list, list columns and rows).
  MainWindowSettings WindowSettings;

  // The pages of the notebook nbAktion, named "Buchungen", "Kategorien", "Empfaenger",
  // "Auswertung", "Uebersicht", "Zahlungen", "Faellig"; each runs its own commands.
  QStackedWidget* nbAktion;
  TBookingsPage* Buchungen;
  TCategoriesPanel* KategorienPanel;
  TPayeesPanel* EmpfaengerPanel;
  TEvaluationPanel* Auswertung = nullptr;
  TOverviewPanel* Uebersicht = nullptr;
  TPaymentsPanel* Zahlungen = nullptr;
  TDuePanel* Faellig = nullptr;
  // The search window: one instance, created on first use, not modal.
  Tf_Search* f_Search = nullptr;

  // The window's own commands, as the user reaches them.
  // Menus ("&Datei" shows as "Ablage").
  QMenu* mDatei;
  QAction* Neu1;
  QAction* mnu_Open;
  QMenu* mnu_Reopen;
  QAction* Speichern1;
  QAction* Speichernunter1;
  QAction* Schliessen1;
  QAction* Importieren1 = nullptr;
  QAction* Exportieren1 = nullptr;
  QAction* mnu_PrintList = nullptr;
  QAction* DruckeBeleg1 = nullptr;
  QMenu* mBuchung;
  QMenu* mAnsicht;
  QMenu* mKonten;
  QAction* Kontenverwaltung1;
  QAction* Personenverwaltung1 = nullptr;
  QAction* Optionen1 = nullptr;
  QAction* Wiederherstellen1 = nullptr;
  QAction* Suchen1 = nullptr;
  QMenu* mHilfe;
  QAction* Inhalt1 = nullptr;
  QAction* WosindmeineDatengespeichert1 = nullptr;
  QAction* LetzteInformationenLiesmichtxtDatei1 = nullptr;
  QAction* InformationberVerzeichnisse1 = nullptr;
  QAction* Info1 = nullptr;
  QAction* mnu_UpdateCheck = nullptr;
  // Toolbar: one button per page, exactly one down, and the list's print.
  QAction* bnBuchung;
  QAction* bnKat;
  QAction* bnAusw;
  QAction* bnOverview;
  QAction* bnBezahlen;
  QAction* sbPrint = nullptr;
  // Above the booking list: the current account (its menu chooses another) and the bank's web
  // addresses.
  QToolButton* pnKonto;
  QMenu* PopKonten;
  QToolButton* bnInternet = nullptr;
  QMenu* popInternet = nullptr;
  QAction* pop_Online = nullptr;
  // The due-payment banner below the pages, hidden until payments fall due, and its count.
  QFrame* pnFaelligInfo;
  QLabel* lbFaellig = nullptr;
  // The status bar's position in the list and file name.
  QLabel* osbPanels0;
  QLabel* osbPanels2;
  QTimer* SaveTimer;

  // Makes the page of that name active; the page switch sets its toolbar button down.
  void ShowPage(const QString& name);
  QString CurrentPageName() const;
  // The position text of the list on the page shown, and a page's text shown when it is that page.
  QString PagePositionText() const;
  void ShowPositionText(const QString& page, const QString& text);
  bool OpenKontenDBFile(const QString& FN, const QString& password = QString());
  // Accounts.
  bool LoadkontofileEx(const QString& AName);
  bool MakeNewKontoFile(const QString& S, bool DoSave);
  // Rebuilds the booking list after a change: store order, balance, view, rows, file size.
  void RefreshBookings();
  void TablesPutBack();
  // Shows the banner while payments are due up to today, hides it otherwise.
  void CheckZahlungen();

 signals:
  // The database or the current account changed (opened, created, closed, another account
  // chosen): the booking list rebuilds its index, balance and rows.
  void CurrentKontoChanged();
  // A planned payment was added, changed or deleted (and saved): what counts due payments counts
  // again.
  void PaymentsChanged();

 public slots:
  // Saves what changed; the timer calls it every ten seconds.
  void SaveTimerTimer();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  // After every change of the page: its toolbar button goes down and, while the window is
  // visible, the page is brought up to date.
  void nbAktionPageChanged();
  // File commands (fMain_Files.cpp).
  void mBeendenClick();
  void mnu_OpenClick();
  void Neu1Click();
  void Speichern1Click();
  void Speichernunter1Click();
  void Schliessen1Click();
  void EigenschaftenPassword1Click();
  void mnu_ReopenClick(QAction* entry);
  void mnu_doReopenClick();
  void mDateiClick();
  void pnKontoMouseUp();
  // Accounts (fMain_Accounts.cpp).
  void Kontenverwaltung1Click();
  void EigenschaftenaktuellesKonto1Click();
  // Options and update check (fMain_Options.cpp).
  void Personenverwaltung1Click();
  void Optionen1Click();
  void mnu_UpdateCheckClick();
  // Backup restore (fMain_Restore.cpp).
  void Wiederherstellen1Click();
  // Statement import (fMain_Import.cpp).
  void Importieren1Click();
  // The search window (fMain_Search.cpp).
  void Suchen1Click();
  // The help menu's launchers and the bank's web addresses (fMain_Help.cpp).
  void Inhalt1Click();
  void WosindmeineDatengespeichert1Click();
  void LetzteInformationenLiesmichtxtDatei1Click();
  void InformationberVerzeichnisse1Click();
  void Info1Click();
  void popInternetPopup();
  void pop_HomepageClick(QAction* item);
  // Print commands (fMain_Print.cpp).
  void sbPrintClick();
  void DruckeBeleg1Click();
  void Druckereinstellungen1Click();
  // The plain-text export of the listed bookings (fMain_Export.cpp).
  void Exportieren1Click();
  // The due-payment banner (fMain_Due.cpp).
  void bnGotoFaelligClick();
  void CloseFaelligWindowClick();

 private:
  QAction* EigenschaftenPassword1;
  QAction* mBeenden;
  QMenu* mBearbeiten;
  QMenu* mExtras;
  QToolBar* ToolBar;
  QActionGroup* PageButtons;
  QAction* bnEmpf;
  QAction* bnZahlungen;
  QLabel* lbKontoInfo;
  QAction* EigenschaftenaktuellesKonto1;
  QAction* Druckereinstellungen1 = nullptr;
  QAction* sbFind = nullptr;
  QAction* pop_Homepage = nullptr;
  QPushButton* bnGotoFaellig = nullptr;
  QToolButton* CloseFaelligWindow = nullptr;
  QStatusBar* OSB;
  QLabel* osbpanels1;  // file size
  QLabel* osbpanels3;

  // fMain.cpp
  void CreateControls();
  void CreateMenus();
  void CreatePages();
  // The booking page's commands go into the menus (its "Anlagen" joins the toolbar with the import).
  void CreateBookingCommands();
  // Commands that need an open database.
  void AddDatabaseCommand(QAction* command);
  void EnableDisableButtons(bool Enable);
  // fMain_Start.cpp
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void RebuildReopenMenu();
  void DelayedUpdateCheck();
  // The caption: the program title, and the open database's name and folder.
  QString GetProgCaption() const;
  // fMain_Files.cpp
  bool SaveBeforeReplacing();
  // Waits (busy cursor) for the writer and saves what is still unsaved. True when the file holds
  // the data as it is now; a failure is shown, or handed to the caller when `failure` is given.
  bool WaitForSave(QString* failure = nullptr);
  // The save before a close or a replacement failed: says why and offers "Speichern unter", so the
  // work gets a file of its own. True when it was saved there.
  bool SaveElsewhere(const QString& failure);
  void ShowOpenDatabase();
  void ShowDatabaseFile();
  void ShowClosedState();
  void ForgetUnusedStartDatabase();
  void ShowCurrentKonto();
  // Every page lets go of the database's tables (they are about to be freed); the new ones are
  // bound when ShowCurrentKonto tells the pages.
  void ReleaseTables();
  // The status bar's " Datei: " and the open database file.
  void ShowFileLine();
  void ShowLoadedHint();
  void ShowFileSize();
  QString CategoriesFile() const;
  // The reopen list: FileName goes to the top.
  void HandleReopenMenu(const QString& FileName);
  // fMain_Save.cpp
  void StartSaveTimer();
  // fMain_Accounts.cpp, fMain_Options.cpp, fMain_Restore.cpp, fMain_Import.cpp, fMain_Search.cpp,
  // fMain_Help.cpp, fMain_Print.cpp, fMain_Export.cpp: each adds its commands.
  void CreateAccountCommands();
  void CreateOptionsCommands();
  void CreateRestoreCommand();
  void CreateImportCommands();
  void CreateSearchCommands();
  void CreateHelpCommands();
  void CreatePrintCommands();
  void CreateExportCommand();
  // The pages (fMain_<page>.cpp): each places its panel and brings it up to date when shown.
  void CreateCategoryPages();
  void CreateEvaluationPage();
  void EvaluationPageShown();
  void EditEvaluatedEntry(int source);
  void CreatePaymentsPage();
  void PaymentsPageShown();
  void CreateOverviewPage();
  void OverviewPageShown();
  // Bookings or accounts changed: the overview, while shown, counts again and keeps its choices.
  void OverviewDataChanged();
  void CreateDuePage();
  void DuePageShown();
  int SearchHitRecord(const SearchHit& hit);
  void EditSearchHit(const SearchHit& hit, bool deleting);

  QList<QAction*> databaseCommands_;
  bool shown_ = false;
  QString startCreatedFile_;  // the database made at this start, when one was
  bool saving_ = false;
  // The open database's categories joined the list; another account of it brings none new.
  bool categoriesCollected_ = false;
};
