// The pages "Kategorien" and "Empfaenger": the window creates them and shows what their commands
// changed. The commands themselves are the panels' own (ManagementPanels); every change is saved
// once and ends in the booking list's refresh, since renamed categories show there.

#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

#include "book/Categories.h"
#include "ledger/ui/ManagementPanels.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/fMain.h"
#include "store/data.h"

namespace {

const QString kKategorienPage = QStringLiteral("Kategorien");
const QString kEmpfaengerPage = QStringLiteral("Empfaenger");

}  // namespace

void Tfrm_Main::CreateCategoryPages() {
  KategorienPanel = EmbedPanel<TCategoriesPanel>(nbAktion, kKategorienPage);
  // The change saved itself (once, when a table changed); renamed categories then show in the
  // booking list, a payee list's change only in the file size.
  connect(KategorienPanel, &TCategoriesPanel::categoriesChanged, this, &Tfrm_Main::RefreshBookings);

  EmpfaengerPanel = EmbedPanel<TPayeesPanel>(nbAktion, kEmpfaengerPage);
  connect(EmpfaengerPanel, &TPayeesPanel::payeesChanged, this, &Tfrm_Main::ShowFileSize);
  // The status bar is made after the pages.
  connect(EmpfaengerPanel, &TPayeesPanel::positionTextChanged, this,
          [this](const QString& text) { ShowPositionText(kEmpfaengerPage, text); });

  // Another database: its categories join the list, and the tree is built anew the next time it
  // is shown, so it never shows a closed database's categories. Another account of the same
  // database changes neither: its categories were collected with the database's, and a booking
  // teaches its own when it is stored.
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, [this] {
    if (categoriesCollected_)
      return;
    categoriesCollected_ = true;
    CollectUsedCategories(Data());
    KategorienPanel->TVKat->clear();
  });
}
