/*
 * Turns the choices on the page into one evaluation of an account and spreads its result over the
 * grids, the list and the chart. PageEntry() takes the account's table and fills the choices; the
 * handlers then adjust slKatWahl, the period or the colours and end in bnUpdateClick(), which
 * evaluates and redraws everything. Only "Mit Umbuchungen" goes another way: it asks the main
 * window for a rebuild, because the offered categories depend on it. The result list holds no copy
 * of the bookings but reads them from result_, so result_ must be replaced before the model is
 * reset. Rows of sgKatWahl, slKatWahl and RowSums share one index.
 */
#include "ledger/ui/EvaluationPanel.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "book/KontenDB.h"
#include "book/ListColumns.h"
#include "dialogs/ChooseKat.h"
#include "dialogs/ui/FChart.h"
#include "dialogs/ui/Fzeitber.h"
#include "dialogs/ui/fChooseKat.h"
#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/ListView.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "rtl/Money.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

// The order is shared knowledge: data() picks its field by these positions, the sum is
// right-aligned as column 4, and LayoutResultColumns() names columns 1 and 2. Moving a column
// means changing all of them.
const QStringList kHeader = {QStringLiteral("Person"), QStringLiteral("Buchungstext"),
                             QStringLiteral("Kategorie"), QStringLiteral("Datum"), QStringLiteral("Summe")};
// Used twice for the same choice: as item colours in the opened list of cbSearchType and as the
// palette of the closed box.
const QColor kIncomeColor(0x00, 0x80, 0x00);
const QColor kExpenseColor(0xFF, 0x00, 0x00);

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setContentsMargins(0, 6, 0, 0);
  return label;
}

// The flags leave out editing and user checking. A cell with a check state therefore shows a box
// that Qt does not toggle by itself; sgKatWahlMouseDown() flips the row instead, which keeps
// slKatWahl the only place where the state lives.
QTableWidgetItem* Cell(const QString& text, bool money = false) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (money)
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Starts without rows; ShowRows() and ShowPersons() set the count with each evaluation. The
// headers are hidden but still carry the column widths and resize modes that the constructor sets.
QTableWidget* SmallGrid(int columns, QWidget* parent) {
  auto* grid = new QTableWidget(0, columns, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(TListCellDelegate::kRowHeight);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setShowGrid(false);
  return grid;
}

}  // namespace

// The bookings that went into the sums: read from the result when the view asks.
class TEvaluationHitModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The panel passes the same address each time, since result_ is a member. It is the reset, not
  // the pointer, that tells the view to read the rows again; it also drops the view's current row.
  void SetHits(const QList<EvaluationHit>* hits) {
    beginResetModel();
    hits_ = hits;
    endResetModel();
  }
  int rowCount(const QModelIndex& = QModelIndex()) const override { return hits_ ? hits_->size() : 0; }
  // Does not depend on the hits: the columns exist before the first evaluation, which the
  // constructor needs when it sets the resize mode of column 1.
  int columnCount(const QModelIndex& = QModelIndex()) const override { return kHeader.size(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!hits_ || !index.isValid())
      return {};
    const EvaluationHit& hit = (*hits_)[index.row()];
    if (role == Qt::TextAlignmentRole && index.column() == 4)
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip repeats the cell's text, so that a booking text cut off by its column can still
    // be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
      return {};
    switch (index.column()) {
      case 0:
        return hit.Person;
      case 1:
        return hit.Buchungstext;
      case 2:
        return hit.Kategorie;
      case 3:
        return hit.Datum;
      // Column 4, the sum.
      default:
        return hit.Amount.Text() + QStringLiteral(" €  ");
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return kHeader.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  // Not owned: points into the panel's result_. Null until the first evaluation, when the list
  // simply has no rows.
  const QList<EvaluationHit>* hits_ = nullptr;
};

// Only builds and connects the widgets; nothing is evaluated until PageEntry() supplies an
// account. Initial values are set before the connections at the end, so that they trigger no
// handler.
TEvaluationPanel::TEvaluationPanel(QWidget* parent) : QWidget(parent) {
  // Left: the choices.
  auto* actions = new QFrame(this);
  actions->setObjectName(QStringLiteral("pnAktionen"));
  actions->setFrameShape(QFrame::StyledPanel);
  actions->setFixedWidth(200);
  auto* left = new QVBoxLayout(actions);
  auto* title = new QLabel(QStringLiteral("   Aktionen"), actions);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  left->addWidget(title);
  bnUpdate = new QPushButton(QStringLiteral("Aktualisieren..."), actions);
  bnUpdate->setObjectName(QStringLiteral("bnUpdate"));
  bnUpdate->setFlat(true);
  left->addWidget(bnUpdate);
  cbTime = new QComboBox(actions);
  cbTime->setObjectName(QStringLiteral("cbTime"));
  cbTime->addItems(EvaluationTimeItems());
  // The enum value serves as the item index here, and bnUpdateClick() hands the index back to
  // PeriodOfTime(). The items of EvaluationTimeItems() must therefore stay in the order of the
  // enum.
  cbTime->setCurrentIndex(etAktuellesJahr);
  left->addWidget(Caption(QStringLiteral("Zeitraum:"), actions));
  left->addWidget(cbTime);
  cbPersons = new QComboBox(actions);
  cbPersons->setObjectName(QStringLiteral("cbPersons"));
  // Present from the start, so that PageEntry() finds a current person to keep even on the first
  // visit.
  cbPersons->addItem(QStringLiteral("Alle"));
  left->addWidget(Caption(QStringLiteral("Personen:"), actions));
  left->addWidget(cbPersons);
  cbKat = new QComboBox(actions);
  cbKat->setObjectName(QStringLiteral("cbKat"));
  cbKat->setMaxVisibleItems(15);
  left->addWidget(Caption(QStringLiteral("Kategorien:"), actions));
  left->addWidget(cbKat);
  cbUmbuchung = new QCheckBox(QStringLiteral("Mit Umbuchungen"), actions);
  cbUmbuchung->setObjectName(QStringLiteral("cbUmbuchung"));
  // Set before toggled is connected; otherwise the constructor would already emit
  // rebuildRequested().
  cbUmbuchung->setChecked(true);
  left->addSpacing(6);
  left->addWidget(cbUmbuchung);
  cbSearchType = new QComboBox(actions);
  cbSearchType->setObjectName(QStringLiteral("cbSearchType"));
  // The order matters: Income() takes index 1 as income.
  cbSearchType->addItems({QStringLiteral("Ausgaben"), QStringLiteral("Einnahmen")});
  cbSearchType->setItemData(0, kExpenseColor, Qt::ForegroundRole);
  cbSearchType->setItemData(1, kIncomeColor, Qt::ForegroundRole);
  left->addWidget(Caption(QStringLiteral("Ein / Ausgaben:"), actions));
  left->addWidget(cbSearchType);
  left->addStretch();

  // Right: header with the sum, the rows, the person sums and the result list.
  pnAuswertung = new QLabel(QStringLiteral(" Auswertungsergebnis"), this);
  pnAuswertung->setObjectName(QStringLiteral("pnAuswertung"));
  QFont big = bold;
  big.setPointSizeF(big.pointSizeF() * 1.2);
  pnAuswertung->setFont(big);
  lbAuswertungSumme = new QLabel(QStringLiteral("Summe:"), this);
  lbAuswertungSumme->setObjectName(QStringLiteral("lbAuswertungSumme"));
  lbAuswertungSumme->setFont(big);
  lbAuswertungSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbAuswertungSumme->setMinimumWidth(240);
  lbAuswertungSumme->setStyleSheet(
      QStringLiteral("QLabel { border: 1px solid palette(mid); border-radius: 6px; padding: 2px 10px; }"));
  auto* header = new QHBoxLayout;
  header->addWidget(pnAuswertung, 1);
  header->addWidget(lbAuswertungSumme);

  TabResults = new QTabWidget(this);
  TabResults->setObjectName(QStringLiteral("TabResults"));
  auto* kategorien = new QWidget(TabResults);
  auto* tab = new QVBoxLayout(kategorien);
  sgKatWahl = SmallGrid(3, kategorien);
  sgKatWahl->setObjectName(QStringLiteral("sgKatWahl"));
  sgKatWahl->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  sgKatWahl->setColumnWidth(0, 28);
  sgKatWahl->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  sgKatWahl->setColumnWidth(2, 130);
  lbPersons = SmallGrid(2, kategorien);
  lbPersons->setObjectName(QStringLiteral("lbPersons"));
  lbPersons->setFixedWidth(208);
  lbPersons->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  lbPersons->setColumnWidth(1, 100);
  auto* top = new QHBoxLayout;
  top->addWidget(sgKatWahl, 1);
  top->addWidget(lbPersons);
  lbAnzahl = new QLabel(QStringLiteral("Anzahl"), kategorien);
  lbAnzahl->setObjectName(QStringLiteral("lbAnzahl"));
  lbAnzahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sgAdvResult = new QTableView(kategorien);
  sgAdvResult->setObjectName(QStringLiteral("sgAdvResult"));
  // Owned by the view, as its parent; model_ is just a reference to it.
  model_ = new TEvaluationHitModel(sgAdvResult);
  // Must come before the header's column settings, which need existing columns, and before the
  // connection to selectionModel(), which setModel() replaces.
  sgAdvResult->setModel(model_);
  sgAdvResult->verticalHeader()->hide();
  sgAdvResult->verticalHeader()->setDefaultSectionSize(TListCellDelegate::kRowHeight);
  sgAdvResult->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgAdvResult->setSelectionMode(QAbstractItemView::SingleSelection);
  sgAdvResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgAdvResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgAdvResult->setContextMenuPolicy(Qt::CustomContextMenu);
  sgAdvResult->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Starting widths until LayoutResultColumns() measures the contents. The 0 is a placeholder for
  // the stretching column 1, which the loop leaves out.
  const int widths[] = {80, 0, 150, 90, 110};
  for (int column : {0, 2, 3, 4}) sgAdvResult->setColumnWidth(column, widths[column]);
  sgAdvResult->installEventFilter(this);
  tab->addLayout(top, 2);
  tab->addWidget(lbAnzahl);
  tab->addWidget(sgAdvResult, 3);
  TabResults->addTab(kategorien, QStringLiteral("Kategorien"));

  auto* diagramm = new QWidget(TabResults);
  diagramm->setObjectName(QStringLiteral("Diagramm"));
  bnChartKopie = new QPushButton(QStringLiteral("Kopieren"), diagramm);
  bnChartKopie->setObjectName(QStringLiteral("bnChartKopie"));
  bnChartKopie->setFlat(true);
  bnChartKopie->setToolTip(QStringLiteral("Grafik in Zwischenablage kopieren"));
  auto* tools = new QHBoxLayout;
  tools->addStretch();
  tools->addWidget(bnChartKopie);
  F_Chart = new TF_Chart(diagramm);
  auto* chartTab = new QVBoxLayout(diagramm);
  chartTab->setContentsMargins(0, 2, 0, 0);
  chartTab->addLayout(tools);
  chartTab->addWidget(F_Chart, 1);
  TabResults->addTab(diagramm, QStringLiteral("Diagramm"));

  PopAuswertung = new QMenu(this);
  PopAuswertung->setObjectName(QStringLiteral("PopAuswertung"));
  Eintragbearbeiten1 = PopAuswertung->addAction(QStringLiteral("Eintrag bearbeiten"));
  GehezuEintrag1 = PopAuswertung->addAction(QStringLiteral("Gehe zum Eintrag"));

  auto* right = new QVBoxLayout;
  right->addLayout(header);
  right->addWidget(TabResults, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(actions);
  layout->addLayout(right, 1);

  connect(bnUpdate, &QPushButton::clicked, this, &TEvaluationPanel::bnUpdateClick);
  // activated reports choices of the user only, so PageEntry() can clear and refill the boxes
  // without starting evaluations halfway. It also fires when the current entry is chosen again,
  // which lets the user reopen the dialog behind "KatAuswahl".
  connect(cbTime, &QComboBox::activated, this, &TEvaluationPanel::cbTimeClick);
  connect(cbPersons, &QComboBox::activated, this, &TEvaluationPanel::bnUpdateClick);
  connect(cbKat, &QComboBox::activated, this, &TEvaluationPanel::cbKatClick);
  // No evaluation here: the transfer entries of cbKat and the main category rows have to be built
  // anew first, which PageEntry() does.
  connect(cbUmbuchung, &QCheckBox::toggled, this, &TEvaluationPanel::rebuildRequested);
  connect(cbSearchType, &QComboBox::activated, this, [this] {
    cbSearchTypeExit();
    bnUpdateClick();
  });
  connect(bnChartKopie, &QPushButton::clicked, this, &TEvaluationPanel::bnChartKopieClick);
  connect(sgKatWahl, &QTableWidget::cellClicked, this, &TEvaluationPanel::sgKatWahlMouseDown);
  // Follows the current row, so moving with the keys updates the position text just as a click
  // does.
  connect(sgAdvResult->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TEvaluationPanel::sgAdvResultClick);
  // Goes through the menu action, so that double click and menu share the check for a selected
  // row.
  connect(sgAdvResult, &QTableView::doubleClicked, this, [this] { Eintragbearbeiten1->trigger(); });
  connect(sgAdvResult, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopAuswertung->popup(sgAdvResult->viewport()->mapToGlobal(at)); });
  connect(Eintragbearbeiten1, &QAction::triggered, this, [this] {
    if (SelectedSource() >= 0)
      emit editRequested(SelectedSource());
  });
  connect(GehezuEintrag1, &QAction::triggered, this, [this] {
    if (SelectedSource() >= 0)
      emit gotoRequested(SelectedSource());
  });
  // Colours the closed box for the initial choice; later calls come with each new choice.
  cbSearchTypeExit();
}

bool TEvaluationPanel::Income() const {
  return cbSearchType->currentIndex() == 1;
}

// Works in a fixed order: table, categories and persons first, then the boxes filled from them,
// then the rows, and last a single evaluation, whichever branch is taken. The earlier person and
// category are put back where possible, so changing the account keeps the user's choices.
void TEvaluationPanel::PageEntry(const TDataState& data) {
  table_ = data.CurrentKontoTable;
  kategorien_ = EvaluationCategories(data.KategorieList, table_);
  persons_ = EvaluationPersons(SplitItems(SepPerson, data.PersonenNamen), table_);
  pnAuswertung->setText(QStringLiteral(" Auswertung für: ") +
                        (data.CurrentKonto ? data.CurrentKonto->KontoName : QString()));
  // The persons of this account's bookings, known to the settings or not; the choice stays.
  const QString person = cbPersons->currentText();
  // Clearing also loses the current text, which is why it was read before.
  cbPersons->clear();
  cbPersons->addItem(QStringLiteral("Alle"));
  cbPersons->addItems(persons_);
  // A person without bookings in this account is added again rather than replaced by "Alle";
  // otherwise the page would silently switch to the sums of everybody.
  if (cbPersons->findText(person) < 0)
    cbPersons->addItem(person);
  cbPersons->setCurrentIndex(cbPersons->findText(person));
  const bool withTransfers = cbUmbuchung->isChecked();
  cbKat->clear();
  cbKat->addItem(KatAlleHauptkategorien);
  cbKat->addItem(KatAuswahl);
  if (withTransfers)
    cbKat->addItems({KatUmbuchungNach, KatUmbuchungVon});
  cbKat->addItems(MainCategoriesOf(kategorien_));
  // These rows fit entry 0 and stay in use when no category is remembered or the remembered one is
  // not offered here.
  slKatWahl = MainCategoryRows(kategorien_, withTransfers);
  if (oldKat.isEmpty())
    TabResults->setCurrentIndex(1);  // the first visit of a run shows the chart
  // -1 stands for both "nothing remembered" and "not offered by this account". In either case the
  // box shows entry 0, while oldKat keeps its value: a category missing here is chosen again on
  // entering an account that has it.
  const int old = oldKat.isEmpty() ? -1 : cbKat->findText(oldKat);
  cbKat->setCurrentIndex(old < 0 ? 0 : old);
  if (oldKat == KatAuswahl) {
    // The remembered choice again, without asking: the rows of every main category would be
    // matched exactly and miss every booking with a sub category.
    slKatWahl.clear();
    // cbKatClick() would open the dialog for this entry, so the rows are built here from the
    // stored choice, limited by the categories that exist now.
    for (const QString& entry : ChosenOfKatWahl(KategorieEntries(), data.KatWahl))
      slKatWahl << KatWahlRow{true, entry, {}};
    bnUpdateClick();
  } else if (old > 0) {
    // Reads the category from the box, so the index must be set by now. It builds the sub category
    // rows and evaluates by itself.
    cbKatClick();
  } else {
    bnUpdateClick();
  }
}

QStringList TEvaluationPanel::KategorieEntries() const {
  return kategorien_.ToQStringList();
}

// Replaces slKatWahl according to the chosen entry: the ticked categories of the dialog, all main
// categories, or the sub categories of one. The new rows have no sums yet; bnUpdateClick() fills
// them.
void TEvaluationPanel::cbKatClick() {
  const QString kat = cbKat->currentText();
  if (kat == KatAuswahl) {
    Tf_ChooseKat dlg(this);
    // The box already shows the new entry when this runs, so a cancelled dialog has to set it
    // back. oldKat still holds the previous choice because it is written only after this point.
    if (Ui().ExecDialog(dlg) != mrOk) {
      // A cancelled choice changes nothing: the previous entry and its rows stay.
      const int previous = cbKat->findText(oldKat);
      cbKat->setCurrentIndex(previous < 0 ? 0 : previous);
      bnUpdateClick();
      return;
    }
    slKatWahl.clear();
    for (const QString& entry : dlg.Ticked()) slKatWahl << KatWahlRow{true, entry, {}};
  } else if (kat == KatAlleHauptkategorien) {
    slKatWahl = MainCategoryRows(kategorien_, cbUmbuchung->isChecked());
  } else {
    slKatWahl = SubCategoryRows(kategorien_, kat);
  }
  oldKat = kat;
  bnUpdateClick();
}

// The limits must be in vonZeit and bisZeit before the evaluation, which reads the period from
// them and from the box's index.
void TEvaluationPanel::cbTimeClick() {
  AskFreeTimeRange(*cbTime, vonZeit, bisZeit, this);
  bnUpdateClick();
}

// Only the check column switches a row on or off; a click on name or sum just selects. The grid
// row is the index into slKatWahl because ShowRows() fills them in the same order.
void TEvaluationPanel::sgKatWahlMouseDown(int row, int column) {
  if (column != 0 || row < 0 || row >= slKatWahl.size())
    return;
  slKatWahl[row].Included = !slKatWahl[row].Included;
  bnUpdateClick();
}

// The one place where result_ is computed and shown. The steps build on each other: the sums go
// into slKatWahl before the rows and the chart read them, and the total's label is set before the
// chart copies its text.
void TEvaluationPanel::bnUpdateClick() {
  const TBusyCursor busy;
  EvaluationOptions options;
  // An empty or unreadable limit counts as date 0.
  options.Period =
      PeriodOfTime(cbTime->currentIndex(), Now(), StrToDateDef(vonZeit, 0), StrToDateDef(bisZeit, 0), table_);
  options.Person = cbPersons->currentText();
  options.Kat = cbKat->currentText();
  options.Income = Income();
  options.Persons = persons_;
  if (table_) {
    // Computed in full before anything is shown: a booking with a broken date leaves the page as it was.
    result_ = EvaluateAccount(*table_, slKatWahl, options);
  } else {
    // Without an account the old figures must not stay on the page: no hits, no persons, and a
    // zero sum for each row.
    result_ = EvaluationResult();
    result_.RowSums.fill(TMoney(), slKatWahl.size());
  }
  // value() yields a zero amount should there be fewer sums than rows.
  for (int i = 0; i < slKatWahl.size(); ++i) slKatWahl[i].Sum = result_.RowSums.value(i);
  ShowRows();
  lbAuswertungSumme->setText(EvaluationSumText(result_.Total));
  model_->SetHits(&result_.Hits);
  // After the reset, because the widths are measured from the new contents.
  LayoutResultColumns();
  // Replaces a position text such as "3 von 12" by the plain count, since the reset has dropped
  // the current row without a signal.
  lbAnzahl->setText(QString::number(result_.Hits.size()));
  ShowPersons();
  ShowChart(options);
}

// One bar per included row with a sum; the heading names the choice, the period and the total.
void TEvaluationPanel::ShowChart(const EvaluationOptions& options) {
  // Works on slKatWahl, not on result_, as only the rows know their name and whether they are
  // included. The sums must have been copied there already.
  QList<QPair<QString, QString>> rows;
  for (const KatWahlRow& row : slKatWahl)
    if (row.Included && row.Sum != TMoney())
      rows << qMakePair(row.Name, row.Sum.Text(TMoney::Style::Short));
  F_Chart->RandomColor = true;
  F_Chart->SetData(rows);
  F_Chart->UpdateChart();
  F_Chart->ChartHeader->setText(cbSearchType->currentText() + QStringLiteral(" für: ") + options.Kat +
                                QStringLiteral(" ( ") + DateToStr(options.Period.From) +
                                QStringLiteral(" - ") + DateToStr(options.Period.To) +
                                QStringLiteral(" )\n") + lbAuswertungSumme->text());
}

void TEvaluationPanel::bnChartKopieClick() {
  Ui().ShowMessage(QStringLiteral(
      "Derzeit funktioniert leider nur folgender Work-Around: Kopieren Sie das ganze Fenster in die "
      "Zwischenablage und fügen die Grafik in ein Bildbearbeitungsprogramm ein und schneiden Sie dort das "
      "Chart zur weiteren Verwendung heraus."));
}

// Person, date and sum get their full content width; what is left is divided between the two text
// columns. With contents of 80, 300, 200, 90 and 110 and a room of 680, the fixed three take 280,
// and 400 remain to be shared according to 300 and 200.
void TEvaluationPanel::LayoutResultColumns() {
  constexpr int kText = 1, kKategorie = 2;
  const QVector<int> content = ContentWidths(sgAdvResult);
  // Measured from the view itself: its viewport follows only after the view's own resize.
  int room = sgAdvResult->width() - 2 * sgAdvResult->frameWidth() -
             sgAdvResult->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgAdvResult);
  for (int c = 0; c < content.size(); ++c)
    if (c != kText && c != kKategorie) {
      // Also replaces the starting widths given in the constructor.
      sgAdvResult->setColumnWidth(c, content[c]);
      room -= content[c];
    }
  // "Buchungstext" stretches into what "Kategorie" leaves.
  const QVector<int> shares = ShareByContent({content[kText], content[kKategorie]}, room, 0);
  // Only "Kategorie" is set; a width for column 1 would have no effect while the header stretches
  // it.
  sgAdvResult->setColumnWidth(kKategorie, shares[1]);
}

// The filter sees the resize before the view handles it, and passes it on, so the view still lays
// itself out.
bool TEvaluationPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sgAdvResult && event->type() == QEvent::Resize)
    LayoutResultColumns();
  return QWidget::eventFilter(watched, event);
}

// Creates new cells on each call; the grid owns them and deletes those they replace. Rows beyond
// the new count disappear with setRowCount().
void TEvaluationPanel::ShowRows() {
  sgKatWahl->setRowCount(slKatWahl.size());
  for (int i = 0; i < slKatWahl.size(); ++i) {
    const KatWahlRow& row = slKatWahl[i];
    auto* flag = Cell(QString());
    flag->setData(Qt::CheckStateRole, row.Included ? Qt::Checked : Qt::Unchecked);
    sgKatWahl->setItem(i, 0, flag);
    sgKatWahl->setItem(i, 1, Cell(row.Name));
    sgKatWahl->setItem(i, 2, Cell(EvaluationMoney(row.Sum) + QStringLiteral("  "), true));
  }
}

// Shows the sums in the order of the result, with the same money format as the category rows.
void TEvaluationPanel::ShowPersons() {
  lbPersons->setRowCount(result_.Persons.size());
  for (int i = 0; i < result_.Persons.size(); ++i) {
    lbPersons->setItem(i, 0, Cell(result_.Persons[i].Name));
    lbPersons->setItem(i, 1, Cell(EvaluationMoney(result_.Persons[i].Sum) + QStringLiteral("  "), true));
  }
}

// Translates the row of the list into the record index of the account's table, which is what the
// edit and goto requests carry. The two differ, as the list holds only the hits.
int TEvaluationPanel::SelectedSource() const {
  const QModelIndex current = sgAdvResult->currentIndex();
  return current.isValid() && current.row() < result_.Hits.size() ? result_.Hits[current.row()].Source : -1;
}

void TEvaluationPanel::SelectRecordID(const QString& id) {
  if (!table_ || id.isEmpty())
    return;
  for (int row = 0; row < result_.Hits.size(); ++row) {
    const int source = result_.Hits[row].Source;
    // The table may have become shorter since the evaluation, so an index past its end is skipped.
    // Comparing record IDs instead of indexes finds the booking even if it has moved to another
    // hit row.
    if (source < table_->DataList.Count() && table_->RecordID(table_->DataList[source]) == id) {
      // Changes the current row, which also updates the position text through sgAdvResultClick().
      sgAdvResult->selectRow(row);
      return;
    }
  }
}

// Rows count from 0, the text from 1: row 2 of 12 hits reads "3 von 12". Without a current row the
// label keeps its text.
void TEvaluationPanel::sgAdvResultClick() {
  const int row = sgAdvResult->currentIndex().row();
  if (row >= 0)
    lbAnzahl->setText(QStringLiteral("%1 von %2").arg(row + 1).arg(result_.Hits.size()));
}

// The choice shows expenses in red and income in green.
void TEvaluationPanel::cbSearchTypeExit() {
  QPalette colours = cbSearchType->palette();
  // Both roles are set because it depends on the style which of them draws the text of a closed
  // combo box.
  colours.setColor(QPalette::ButtonText, Income() ? kIncomeColor : kExpenseColor);
  colours.setColor(QPalette::Text, Income() ? kIncomeColor : kExpenseColor);
  cbSearchType->setPalette(colours);
}
