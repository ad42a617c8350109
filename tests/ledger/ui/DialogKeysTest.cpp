// Every dialog and window of the program, as it opens: no two of its buttons (nor a button and a
// label's box) answer to the same Alt key, or the key reaches only the first of them.

#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <functional>
#include <memory>

#include "book/LedgerFixture.h"
#include "book/StatementBookings.h"
#include "dialogs/ui/FMonthCal.h"
#include "dialogs/ui/FMyMsgDlg.h"
#include "dialogs/ui/Fzeitber.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fChooseKat.h"
#include "dialogs/ui/fDrucken.h"
#include "dialogs/ui/fKontenVerw.h"
#include "dialogs/ui/fKontoProp.h"
#include "dialogs/ui/fPersonenVerw.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/fSearch.h"
#include "dialogs/ui/fSplittbuchung.h"
#include "dialogs/ui/fSuperEdit.h"
#include "dialogs/ui/fVorlage.h"
#include "dialogs/ui/fZahlung.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/ImportReport.h"
#include "ledger/ui/fMain.h"
#include "output/ui/About.h"
#include "output/ui/FAttach.h"
#include "output/ui/FFiles.h"
#include "output/ui/FImport.h"
#include "output/ui/FImportCSV.h"
#include "output/ui/FImportXLS.h"
#include "output/ui/FUpdate.h"
#include "output/ui/fExport.h"
#include "output/ui/fExportTable.h"
#include "output/ui/fMInfo.h"
#include "output/ui/fMoreInfo.h"
#include "output/ui/fPassDlg.h"
#include "output/ui/fPassw.h"
#include "output/ui/fRestore.h"
#include "output/ui/fileprop.h"
#include "output/ui/formopt.h"
#include "output/ui/frmprev.h"
#include "output/ui/uHelpTxtVCL.h"
#include "store/ChangeMark.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

using DialogKeysTest = LedgerFixture;

// The key after the accelerator "&" ("&&" is a plain "&"); empty when there is none.
QString Mnemonic(const QString& text) {
  // Stopping one short of the end keeps text[i + 1] in range: a lone "&" at the end gives no key,
  // and an empty text skips the loop.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&')
      continue;
    // Steps over both characters of "&&". In "A && &B" the pair at 2 and 3 is passed and the "&"
    // at 5 gives "b"; without the extra step the second "&" would make the blank after it the key.
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    // Lower case, so that "&Ok" and "&ohne" count as the same key. The first accelerator in the
    // text decides.
    return text[i + 1].toLower();
  }
  return {};
}

// The controls that take an Alt key and would show with the window, by key.
QMap<QString, QStringList> KeysOf(const QWidget& window) {
  // Each key maps to the texts of all controls that use it, so a list longer than one is a clash
  // and can be printed as it is.
  QMap<QString, QStringList> keys;
  // The search goes through all levels of children. isVisibleTo asks whether the button would show
  // if the window did; the test never shows the dialogs, so isVisible would not do here.
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&window) && !Mnemonic(button->text()).isEmpty())
      keys[Mnemonic(button->text())] << button->text();
  // A label passes its Alt key on to its buddy, so labels without one are left out. The rest go
  // into the same map as the buttons, which also reveals a label and a button on one key.
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy() && label->isVisibleTo(&window) && !Mnemonic(label->text()).isEmpty())
      keys[Mnemonic(label->text())] << label->text();
  return keys;
}

TEST_F(DialogKeysTest, NoWindowHasTwoControlsOnOneAltKey) {
  Tfrm_Main window;
  TCSVTableList* konto = Data().CurrentKontoTable;
  // Two of the entries below dereference konto, so the test has to stop here if there is no
  // current account.
  ASSERT_TRUE(konto);
  // These locals are captured by reference in the entries below and must outlive the loop that
  // calls them.
  QString password;
  TChangeMark changed;
  const TStatementPlan plan;
  // Fixed answers are enough, as the test builds the dialog but presses nothing in it.
  const TRestoreHost host{[] { return QString(); }, [] { return true; },
                          [](const QString&, const QString&) { return false; }, [] { return QString(); }};
  // Returns a function that builds the dialog, not the dialog itself. Kind and setup are captured
  // by value because that function runs after this call has returned. The mode is set before the
  // keys are read, so each combination in the table is checked on its own.
  const auto beleg = [](BelegKind kind, BelegSetup setup) {
    return [kind, setup]() -> std::unique_ptr<QWidget> {
      auto dialog = std::make_unique<Tf_Beleg>();
      dialog->SetMode(kind, setup);
      return dialog;
    };
  };
  // Holds functions instead of finished dialogs, so each one is built only when its turn comes.
  // std::function gives the different lambdas one type and turns their pointers into pointers to
  // QWidget. A dialog is checked only if it has an entry here; the name serves the failure
  // message.
  const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
      {"Einnahme", beleg(BelegKind::Einnahme, BelegSetup::Neu)},
      {"Ausgabe", beleg(BelegKind::Ausgabe, BelegSetup::Neu)},
      {"Umbuchung", beleg(BelegKind::Umbuchung, BelegSetup::Neu)},
      {"Buchung bearbeiten", beleg(BelegKind::Ausgabe, BelegSetup::Bearbeiten)},
      {"Splitteil", beleg(BelegKind::Ausgabe, BelegSetup::Splitteil)},
      {"Zahlung", [] { return std::make_unique<Tf_Zahlung>(); }},
      {"Splittbuchung", [] { return std::make_unique<Tf_Splittbuchung>(); }},
      {"Suchen", [] { return std::make_unique<Tf_Search>(); }},
      {"Konditionales Ändern",
       [&] { return std::make_unique<Tf_SuperEdit>(*konto, "Girokonto", QList<SuperEditTarget>{}); }},
      {"Kontoname ändern", [] { return std::make_unique<Tf_RenameKonto>(); }},
      {"Zeitbereich", [] { return std::make_unique<Tf_Zeitbereich>(); }},
      {"Drucken", [] { return std::make_unique<Tf_Drucken>(); }},
      {"Nachricht", [] { return std::make_unique<TF_MyMsgDlg>(); }},
      {"Kategorien auswählen", [] { return std::make_unique<Tf_ChooseKat>(); }},
      {"Eingabe", [] { return std::make_unique<TqvInput>(); }},
      {"Vorlage", [] { return std::make_unique<Tf_Vorlage>(); }},
      {"Personen", [] { return std::make_unique<Tf_Personen>(); }},
      {"Kontoeigenschaften", [] { return std::make_unique<Tf_KontoProp>(); }},
      {"Kontenverwaltung", [] { return std::make_unique<Tf_Konten>(KontenVerwHooks{}); }},
      {"Datum wählen", [] { return std::make_unique<TF_MonthCal>(); }},
      {"Tabelle exportieren",
       [] {
         return std::make_unique<TF_ExportTable>(QStringList{"Beleg", "Betrag"});
       }},
      {"Datensätze exportieren", [&] { return std::make_unique<Tf_Export>(*konto, QList<int>{}); }},
      {"Anlagen", [] { return std::make_unique<TF_Attach>(); }},
      {"Anlagen verwalten", [] { return std::make_unique<TF_Files>(); }},
      {"Info über", [] { return std::make_unique<Tf_About>(); }},
      {"Update-Prüfung", [] { return std::make_unique<TF_Update>(); }},
      {"Seitenvorschau", [] { return std::make_unique<Tf_Preview>(TPrintDocument()); }},
      {"Eigenschaften der Datei",
       [&] {
         return std::make_unique<Tf_fileprop>(FilePasswordAccess{password, changed});
       }},
      {"Passwort festlegen",
       [&] {
         return std::make_unique<Tf_Passw>(FilePasswordAccess{password, changed});
       }},
      {"Passwort", [] { return std::make_unique<TPasswordDlg>(); }},
      {"Hilfe", [] { return std::make_unique<THelpForm>("Hilfe", TALLIBO_HELP_CONTAINER); }},
      {"Importieren", [] { return std::make_unique<TF_Import>(); }},
      {"CSV-Import", [] { return std::make_unique<TF_ImportCSV>(); }},
      {"Excel-Import", [] { return std::make_unique<TF_ImportXLS>(); }},
      {"Importbericht", [&] { return std::make_unique<TF_ImportReport>(plan, "Girokonto"); }},
      {"Informationen",
       [] { return std::make_unique<Tf_MInfo>(QStringList{"a"}, QStringLiteral("Beleg 1")); }},
      {"Weitere Informationen", [] { return std::make_unique<Tf_MoreInfo>(); }},
      {"Optionen", [] { return std::make_unique<Tfrm_Options>(); }},
      {"Wiederherstellen", [&] { return std::make_unique<Tf_Restore>(host); }},
  };
  for (const auto& [name, make] : windows) {
    // Owned for one pass, so each dialog is destroyed before the next is built.
    const std::unique_ptr<QWidget> shown = make();
    // The map is a temporary, but asKeyValueRange takes it over when called on one, so it lasts
    // for the whole loop. With "&Ok" and "&Ohne" in one window, the entry "o" holds two texts and
    // fails. EXPECT lets the loop go on, so one run reports the clashes of all windows.
    for (const auto& [key, controls] : KeysOf(*shown).asKeyValueRange())
      EXPECT_EQ(controls.size(), 1) << name << ": Alt+" << key.toStdString() << " for \""
                                    << controls.join("\", \"").toStdString() << "\"";
  }
}

}  // namespace
