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
class QVBoxLayout;
class TBookingListPanel;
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

  // Menus ("&Datei" shows as "Ablage").
  QMenu* mDatei;
  QAction* Neu1;
  QAction* mnu_Open;
  QMenu* mnu_Reopen;
  QAction* Speichern1;
  QAction* Speichernunter1;
  QAction* Schliessen1;
  QAction* EigenschaftenPassword1;
  QAction* mBeenden;
  QMenu* mBuchung;
  QMenu* mBearbeiten;
  QMenu* mAnsicht;
  QMenu* mKonten;
  QMenu* mExtras;
  QMenu* mHilfe;

  // Toolbar: one button per page, exactly one down.
  QToolBar* ToolBar;
  QActionGroup* PageButtons;
  QAction* bnBuchung;
  QAction* bnKat;
  QAction* bnEmpf;
  QAction* bnAusw;
  QAction* bnOverview;
  QAction* bnZahlungen;
  QAction* bnBezahlen;

  // The notebook; its pages are named "Buchungen", "Kategorien", "Empfaenger", "Auswertung",
  // "Uebersicht", "Zahlungen", "Faellig".
  QStackedWidget* nbAktion;
  // "Buchungen": the action panel on the left, the account panel on top, the booking list below.
  QToolButton* pnKonto;
  QMenu* PopKonten;
  QLabel* lbKontoInfo;
  // The action column, the booking list and the booking commands (BookingsPage).
  TBookingsPage* Buchungen;
  QFrame* pnFaelligInfo;  // due-payment banner, hidden until payments fall due (fMain_Due.cpp)

  // "Kategorien" and "Empfaenger" (fMain_Categories.cpp); their commands are the panels' own
  // (ManagementPanels).
  TCategoriesPanel* KategorienPanel;
  TPayeesPanel* EmpfaengerPanel;

  QStatusBar* OSB;
  QLabel* osbPanels0;  // position in the list
  QLabel* osbpanels1;  // file size
  QLabel* osbPanels2;  // file name
  QLabel* osbpanels3;

  QTimer* SaveTimer;

  // What is stored at destruction besides the data state (reopen list, list columns and rows).
  MainWindowSettings WindowSettings;

  // The caption: the program title, and the open database's name and folder.
  QString GetProgCaption() const;
  // Makes the page of that name active; the page switch sets its toolbar button down.
  void ShowPage(const QString& name);
  QString CurrentPageName() const;

  // File commands.
  bool OpenKontenDBFile(const QString& FN);
  void EnableDisableButtons(bool Enable);
  // Commands that need an open database; later pages add theirs.
  void AddDatabaseCommand(QAction* command);
  // The reopen list: FileName goes to the top.
  void HandleReopenMenu(const QString& FileName);

  // Accounts.
  bool LoadkontofileEx(const QString& AName);
  bool MakeNewKontoFile(const QString& S, bool DoSave);

  // Rebuilds the booking list after a change: store order, balance, view, rows, file size.
  void RefreshBookings();

 signals:
  // The database or the current account changed (opened, created, closed, another account
  // chosen): the booking list rebuilds its index, balance and rows.
  void CurrentKontoChanged();

 public slots:
  // After every change of the page: its toolbar button goes down and, while the window is
  // visible, the page is brought up to date.
  void nbAktionPageChanged();
  void bnAuswClick();
  void bnOverviewClick();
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
  void SaveTimerTimer();
  // Categories and payees (fMain_Categories.cpp).
  void bnKatClick();
  void bnEmpfClick();

  // Accounts (fMain_Accounts.cpp).
 public:
  QAction* Kontenverwaltung1;
  QAction* EigenschaftenaktuellesKonto1;
 public slots:
  void Kontenverwaltung1Click();
  void EigenschaftenaktuellesKonto1Click();

 private:
  void CreateAccountCommands();

  // Options and update check (fMain_Options.cpp).
 public:
  QAction* Personenverwaltung1 = nullptr;
  QAction* Optionen1 = nullptr;
  QAction* mnu_UpdateCheck = nullptr;
 public slots:
  void Personenverwaltung1Click();
  void Optionen1Click();
  void mnu_UpdateCheckClick();

 private:
  void CreateOptionsCommands();

  // Backup restore (fMain_Restore.cpp).
 public:
  QAction* Wiederherstellen1 = nullptr;
 public slots:
  void Wiederherstellen1Click();

 private:
  void CreateRestoreCommand();

  // Statement import and attachments (fMain_Import.cpp).
 public:
  QAction* Importieren1 = nullptr;
 public slots:
  void Importieren1Click();

 private:
  void CreateImportCommands();

  // Evaluation page "Auswertung" (fMain_Evaluation.cpp).
 public:
  TEvaluationPanel* Auswertung = nullptr;

 private:
  void CreateEvaluationPage();
  void EvaluationPageShown();
  void EditEvaluatedEntry(int source);

  // Payment planning page "Zahlungen" (fMain_Payments.cpp).
 public:
  TPaymentsPanel* Zahlungen = nullptr;
 signals:
  // A planned payment was added, changed or deleted (and saved): what counts due payments counts
  // again.
  void PaymentsChanged();

 private:
  void CreatePaymentsPage();
  void PaymentsPageShown();

  // The search window (fMain_Search.cpp): one instance, created on first use, not modal.
 public:
  QAction* Suchen1 = nullptr;
  QAction* sbFind = nullptr;
  Tf_Search* f_Search = nullptr;
 public slots:
  void Suchen1Click();

 private:
  void CreateSearchCommands();
  int SearchHitRecord(const SearchHit& hit);
  void EditSearchHit(const SearchHit& hit, bool deleting);

  // The asset overview "Uebersicht" (fMain_Overview.cpp).
 public:
  TOverviewPanel* Uebersicht = nullptr;

 private:
  void CreateOverviewPage();
  void OverviewPageShown();
  // Bookings or accounts changed: the overview, while shown, counts again and keeps its choices.
  void OverviewDataChanged();

  // The help menu's launchers and the bank's web addresses (fMain_Help.cpp).
 public:
  QAction* Inhalt1 = nullptr;
  QAction* WosindmeineDatengespeichert1 = nullptr;
  QAction* LetzteInformationenLiesmichtxtDatei1 = nullptr;
  QAction* InformationberVerzeichnisse1 = nullptr;
  QAction* Info1 = nullptr;
  QToolButton* bnInternet = nullptr;
  QMenu* popInternet = nullptr;
  QAction* pop_Homepage = nullptr;
  QAction* pop_Online = nullptr;
 public slots:
  void Inhalt1Click();
  void WosindmeineDatengespeichert1Click();
  void LetzteInformationenLiesmichtxtDatei1Click();
  void InformationberVerzeichnisse1Click();
  void Info1Click();
  void popInternetPopup();
  void pop_HomepageClick(QAction* item);

 private:
  void CreateHelpCommands();

  // Print commands (fMain_Print.cpp).
 public:
  QAction* mnu_PrintList = nullptr;
  QAction* DruckeBeleg1 = nullptr;
  QAction* Druckereinstellungen1 = nullptr;
  QAction* sbPrint = nullptr;
 public slots:
  void sbPrintClick();
  void Drucken1Click();
  void DruckeBeleg1Click();
  void Druckereinstellungen1Click();

 private:
  void CreatePrintCommands();

  // The plain-text export of the listed bookings (fMain_Export.cpp).
 public:
  QAction* Exportieren1 = nullptr;
 public slots:
  void Exportieren1Click();

 private:
  void CreateExportCommand();

  // Due payments: the page "Faellig" and the banner (fMain_Due.cpp).
 public:
  TDuePanel* Faellig = nullptr;
  QLabel* lbFaellig = nullptr;
  // Shows the banner while payments are due up to today, hides it otherwise.
  void CheckZahlungen();
 public slots:
  void AnstehendeZahlungen1Click();
  void bnGotoFaelligClick();
  void CloseFaelligWindowClick();

 private:
  void CreateDuePage();
  void DuePageShown();
  QPushButton* bnGotoFaellig = nullptr;
  QToolButton* CloseFaelligWindow = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // fMain.cpp
  void CreateControls();
  void CreateMenus();
  void CreatePages();
  // fMain_Start.cpp
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void RebuildReopenMenu();
  void DelayedUpdateCheck();
  // fMain_Files.cpp
  bool SaveBeforeReplacing();
  // Waits (busy cursor) for the writer and saves what is still unsaved. True when the file holds
  // the data as it is now; a failure is shown, or handed to the caller when `failure` is given.
  bool WaitForSave(QString* failure = nullptr);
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
  QString CategoriesFile() const;
  // fMain_Save.cpp
  void StartSaveTimer();
  // The booking page's commands go into the menus and the toolbar.
  void CreateBookingCommands();
  void ShowFileSize();
  // fMain_Categories.cpp
  void CreateCategoryPages();

  QList<QAction*> databaseCommands_;
  bool shown_ = false;
  QString startCreatedFile_;  // the database made at this start, when one was
  bool saving_ = false;
};
