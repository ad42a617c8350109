#pragma once
// The booking dialog: enters or changes one booking (income, expense, transfer, a due planned
// payment) or one part of a split booking. Callers set the mode (SetMode, or SetupSplitPart), the
// account (SelectKonto) and the values shown (Load), run it through Ui().ExecDialog and read the
// values (Input) and the chosen account (SelectedKonto) afterwards. Results: 1 OK, 4 stored and
// "open the next one", 2 cancelled.

#include <QDate>
#include <functional>
#include <optional>

#include "book/BookingEntry.h"
#include "dialogs/ui/EntryDialog.h"

class QHBoxLayout;
class TKonto;

// One part of a split booking. The parts share the booking's account, date and receipt number, so
// these are shown fixed; the person of the last booking is proposed.
struct BelegSplitPart {
  QString Konto;  // the split booking's account
  QDate Datum;    // the split booking's date
  // The payee belongs to the whole booking: when fixed, the part shows it and it cannot be changed.
  bool EmpfaengerFixed = false;
  QString Empfaenger;
  // A listed part is changed: OK only (no "Ok + weitere Buchung").
  bool Bearbeiten = false;
};

class Tf_Beleg : public TEntryDialog {
  Q_OBJECT
 public:
  explicit Tf_Beleg(QWidget* parent = nullptr);

  // The template picker returns the chosen template line (#1-separated), nothing when cancelled;
  // findType is "Einnahme" or "Ausgabe". The calendar returns the picked date. Without a picker
  // installed its button stays hidden (the date box has its own calendar).
  using TemplatePicker = std::function<std::optional<QString>(QWidget* owner, const QString& findType)>;
  using CalendarPicker = std::function<std::optional<QDate>(QWidget* owner, const QDate& date)>;
  static void SetTemplatePicker(TemplatePicker picker);
  static void SetCalendarPicker(CalendarPicker picker);

  // Sets the mode and what every caller of that mode shows: window caption, title and its
  // colour, booking types; a new income also gets category "Einnahmen" and payee "Selbst"; an
  // edit, a transfer and a split part lose "Ok + weitere Buchung", an edit also the account
  // choice. Callers then fill in their values.
  void SetMode(BelegKind kind, BelegSetup setup);
  // The mode set by SetMode, else the one the captions tell.
  BelegMode Mode() const;
  // Hides "Ok + weitere Buchung"; "Abbrechen" and "Hilfe" close up to its place.
  void HideMoreButton();
  // Transfer set-up: the category is the transfer word, the sub-category the partner account,
  // both chosen from lists only; the account box offers the source account alone.
  void SetupTransfer(const QString& word, const QString& partner, const QString& sourceKonto);
  // Split part set-up: the mode, the fixed account, date, receipt number and payee as `part` says.
  // The values then come with Load.
  void SetupSplitPart(const BelegSplitPart& part);
  // Selects the account the booking goes into and proposes its next receipt number.
  void SelectKonto(const QString& konto);
  // The account box: the account a new booking goes into.
  QString SelectedKonto() const;
  // Shows a booking: every box from `in`, so that Input() gives it back; a sub-category the list
  // lacks joins it. A transfer shows its word and partner account as category and sub-category
  // beside the selected account alone; an edited transfer also keeps its partner (StartKat) and
  // fixes word and account.
  void Load(const BelegInput& in);
  // Edit: the record shown, its index in the current account and its own ID.
  void SetEditRecord(int pos, const QString& recordID);
  // The record's ID: the edited one, or the one a new booking was stored under.
  QString RecordID() const;

  QLabel* lbBuchType;
  QComboBox* cbBuchType;
  QPushButton* bnMore;
  QLabel* lbDatum;
  QPushButton* bnSchablone;
  QPushButton* bnKalender;

  int DataEditPos = -1;  // edit: the record index in the current account
  TKonto* TargetKonto = nullptr;
  // Runs when OK has stored the booking, before it is saved (see BelegRequest::AfterStored).
  std::function<void()> OnStored;

  // The values of the boxes as a booking.
  BelegInput Input() const;
  // Fills text, category, payee and amount from a template line.
  void ApplyTemplateLine(const QString& line);

 public slots:
  void FormCreate();
  void cbKontoClick();
  void cbBuchTypeClick();
  void EnableOK() override;
  void bnSchabloneClick();
  void bnKalenderClick();
  void bnOKClick(QObject* sender);
  void bnHelpClick();

 protected:
  const TCSVTableList* CompletionTable() const override;
  bool OffersAccounts() const override;

 private:
  void BuildLayout();

  std::optional<BelegMode> mode_;
  QHBoxLayout* buttonRow_ = nullptr;
};
