/*
 * Searches the bookings of the current account and shows the hits in a table with their count and
 * sum. Options turns the input fields into search options, bnStartClick runs the search and hands
 * the hits to the model, and the other commands work on the hits held there. Editing, deleting,
 * showing, exporting and printing are only requested by signals; replacing opens its own dialog
 * here. kontoName_ records which account the hits came from, as the current account may change
 * while the window stays open.
 */
#include "dialogs/ui/fSearch.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "book/KontenDB.h"
#include "book/SuperEdit.h"
#include "dialogs/ui/Fzeitber.h"
#include "dialogs/ui/fSuperEdit.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "rtl/DateTime.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {

const QString kWindowName = QStringLiteral("f_Search");
constexpr int kAmountColumn = SearchAmountColumn;

// Line breaks as blanks; the amount right-aligned.
class TSearchCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base class fills in the text first, so the changes must follow it. They affect the
  // painting only; the model's data keeps its line separators.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text.replace(SepLine, QLatin1Char(' '));
    if (index.column() == kAmountColumn)
      option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }
};

}  // namespace

// The grid's cells, read from the hits when the view asks.
class TSearchHitModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  QList<SearchHit> Hits;

  // The reset tells the view to drop its indexes and selection. Replacing Hits without it would
  // leave the view with rows that no longer exist, and data() indexes Hits without a range check.
  void SetHits(QList<SearchHit> hits) {
    beginResetModel();
    Hits = std::move(hits);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A table has no child rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : Hits.size();
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : SearchColumnTitles().size();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || role != Qt::DisplayRole)
      return {};
    return SearchCellDisplay(Hits[index.row()], index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Titles are given for the horizontal header only. The amount title is aligned to the right
    // like the cells below it.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return SearchColumnTitles().value(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == kAmountColumn)
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
  }
};

Tf_Search::Tf_Search(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("Suchen..."));
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(12);
  setFont(arial);
  resize(859, 507);

  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
  auto* prompt = new QLabel(QStringLiteral("Bitte geben Sie den zu suchenden Text ein."), this);
  QFont bold = font();
  bold.setBold(true);
  prompt->setFont(bold);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(prompt, 1);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  edFind = new QLineEdit(this);
  named(edFind, "edFind");
  // Room for a term of two common words, whatever the buttons beside it take.
  edFind->setMinimumWidth(
      edFind->fontMetrics().horizontalAdvance(QStringLiteral("Wocheneinkauf Supermarkt")) + 12);
  auto* lbFind = new QLabel(QStringLiteral("S&uche:"), this);
  lbFind->setBuddy(edFind);
  cbTime = new QComboBox(this);
  named(cbTime, "cbTime");
  cbTime->addItems(EvaluationTimeItems());
  // The starting choices here and in cbSearchType are set before the signals are connected, so
  // building the window starts no search.
  cbTime->setCurrentIndex(etGanzerZeitraum);
  bnZeitraum = new QPushButton(QStringLiteral("..."), this);
  named(bnZeitraum, "bnZeitraum");
  bnZeitraum->setFixedWidth(28);
  bnZeitraum->setToolTip(QStringLiteral("Zeitraum wählen"));
  cbSearchType = new QComboBox(this);
  named(cbSearchType, "cbSearchType");
  cbSearchType->addItems({QStringLiteral("Einnahmen"), QStringLiteral("Ausgaben")});
  cbSearchType->setCurrentIndex(1);
  bnStart = new QPushButton(QStringLiteral("&Start"), this);
  named(bnStart, "bnStart");
  bnReset = new QPushButton(QStringLiteral("&Zurücksetzen"), this);
  named(bnReset, "bnReset");
  bnPrintListe = new QPushButton(QStringLiteral("&Drucken"), this);
  named(bnPrintListe, "bnPrintListe");
  bnReplace = new QPushButton(QStringLiteral("E&rsetzen"), this);
  named(bnReplace, "bnReplace");
  bnReplace->setToolTip(QStringLiteral("Die gefundenen Buchungen unter Bedingungen ändern"));
  auto* bar = new QHBoxLayout;
  bar->addWidget(lbFind);
  bar->addWidget(edFind, 1);
  bar->addWidget(cbTime);
  bar->addWidget(bnZeitraum);
  bar->addSpacing(8);
  bar->addWidget(new QLabel(QStringLiteral("In:"), this));
  bar->addWidget(cbSearchType);
  bar->addSpacing(8);
  bar->addWidget(bnStart);
  bar->addWidget(bnReset);
  bar->addWidget(bnPrintListe);
  bar->addWidget(bnReplace);
  bnExport = new QPushButton(QStringLiteral("&Export"), this);
  named(bnExport, "bnExport");
  // Inserted at the position of the replace button, which puts Export between print and replace.
  bar->insertWidget(bar->indexOf(bnReplace), bnExport);

  sgExport = new QTableView(this);
  named(sgExport, "sgExport");
  model_ = new TSearchHitModel(sgExport);
  sgExport->setModel(model_);
  sgExport->setItemDelegate(new TSearchCellDelegate(sgExport));
  sgExport->verticalHeader()->hide();
  sgExport->verticalHeader()->setDefaultSectionSize(20);
  sgExport->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgExport->setSelectionMode(QAbstractItemView::SingleSelection);
  sgExport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgExport->setWordWrap(false);
  sgExport->setContextMenuPolicy(Qt::CustomContextMenu);
  // The widths need the model to be set already, since the header has no sections before that.
  // Column 3 takes up the remaining space, so its 85 gives way to the stretching.
  const int widths[] = {60, 80, 85, 85, 120, 95, 90, 50};
  for (int c = 0; c < 8; ++c) sgExport->setColumnWidth(c, widths[c]);
  sgExport->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  // Lets eventFilter see the table's keys before the table handles them.
  sgExport->installEventFilter(this);
  popExportEdit = new QMenu(this);
  named(popExportEdit, "popExportEdit");
  Bearbeiten1 = popExportEdit->addAction(QStringLiteral("Bearbeiten..."), this, &Tf_Search::EditSelected);
  Loeschen1 = popExportEdit->addAction(QStringLiteral("Löschen..."), this, &Tf_Search::DeleteSelected);

  cbSplittWide = new QCheckBox(QStringLiteral("Splittbuchungen auflösen"), this);
  named(cbSplittWide, "cbSplittWide");
  cbSplittWide->setChecked(true);
  lbResult = new QLabel(SearchCountText(0), this);
  named(lbResult, "lbResult");
  lbSumme = new QLabel(QStringLiteral("Summe:"), this);
  named(lbSumme, "lbSumme");
  lbSumme->setFont(bold);
  lbSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbSumme->setMinimumWidth(240);
  auto* under = new QHBoxLayout;
  under->addWidget(cbSplittWide);
  under->addSpacing(16);
  under->addWidget(lbResult);
  under->addStretch();
  under->addWidget(lbSumme);

  bnClose = new QPushButton(QStringLiteral("S&chließen"), this);
  named(bnClose, "bnClose");
  bnGotToEntry = new QPushButton(QStringLiteral("In Buchungsliste anzeigen"), this);
  named(bnGotToEntry, "bnGotToEntry");
  bnHelpFind = new QPushButton(QStringLiteral("&Hilfe"), this);
  named(bnHelpFind, "bnHelpFind");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bnHelpFind);
  buttons->addStretch();
  buttons->addWidget(bnGotToEntry);
  buttons->addWidget(bnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bar);
  layout->addWidget(sgExport, 1);
  layout->addLayout(under);
  layout->addLayout(buttons);

  connect(bnStart, &QPushButton::clicked, this, &Tf_Search::bnStartClick);
  connect(edFind, &QLineEdit::returnPressed, this, &Tf_Search::bnStartClick);
  connect(bnReset, &QPushButton::clicked, this, &Tf_Search::bnResetClick);
  // activated fires only on a choice by the user, and also when the same entry is picked again, so
  // a free period can be entered anew without switching away first.
  connect(cbTime, &QComboBox::activated, this, &Tf_Search::cbTimeClick);
  connect(bnZeitraum, &QPushButton::clicked, this, &Tf_Search::bnZeitraumClick);
  connect(cbSearchType, &QComboBox::currentIndexChanged, this, &Tf_Search::bnStartClick);
  // A toggle while the window is hidden needs no search, because showEvent runs one anyway.
  connect(cbSplittWide, &QCheckBox::toggled, this, [this] {
    if (isVisible())
      bnStartClick();
  });
  connect(bnPrintListe, &QPushButton::clicked, this, &Tf_Search::bnPrintListeClick);
  connect(bnReplace, &QPushButton::clicked, this, &Tf_Search::bnReplaceClick);
  connect(bnExport, &QPushButton::clicked, this, &Tf_Search::bnExportClick);
  connect(sgExport, &QTableView::doubleClicked, this, &Tf_Search::EditSelected);
  connect(sgExport, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popExportEdit->popup(sgExport->viewport()->mapToGlobal(at)); });
  connect(bnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(bnGotToEntry, &QPushButton::clicked, this, &Tf_Search::bnGotToEntryClick);
  connect(bnHelpFind, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopics::Search); });

  // Comes after the default size set above, so that a stored position can override it.
  LoadWindowPos(*this, kWindowName);
}

const QList<SearchHit>& Tf_Search::Hits() const {
  return model_->Hits;
}

// The current index alone is not enough: Qt can keep a current cell whose row is not selected.
// Both must agree, otherwise the result is -1.
int Tf_Search::SelectedRow() const {
  const QModelIndex current = sgExport->currentIndex();
  return current.isValid() && sgExport->selectionModel()->isRowSelected(current.row(), QModelIndex())
             ? current.row()
             : -1;
}

void Tf_Search::SelectRow(int row) {
  if (row >= 0 && row < model_->rowCount())
    sgExport->selectRow(row);
}

// The pointer leads into the model's own list and is valid only until the next SetHits, so use it
// at once and do not store it.
const SearchHit* Tf_Search::SelectedHit() const {
  const int row = SelectedRow();
  return row >= 0 && row < model_->Hits.size() ? &model_->Hits[row] : nullptr;
}

SearchOptions Tf_Search::Options() const {
  SearchOptions options;
  options.Term = edFind->text();
  // The whole period reaches every booking, also one booked ahead or one from before 1990.
  const int time = cbTime->currentIndex();
  // For the whole period fixed limits are used, 1 January of year 1 to 31 December 9999. Other
  // entries are worked out from the current time, and a free range from vonZeit and bisZeit, where
  // a text that is no date counts as 0.
  options.Period = time == etGanzerZeitraum
                       ? EvaluationPeriod{EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31)}
                       : PeriodOfTime(time, Now(), StrToDateDef(vonZeit, 0), StrToDateDef(bisZeit, 0));
  // Anything but "Ausgaben" searches the income, so the text here must stay the same as the entry
  // added to the box.
  options.Income = cbSearchType->currentText() != QStringLiteral("Ausgaben");
  options.ResolveSplits = cbSplittWide->isChecked();
  return options;
}

// Each run replaces the hits completely. Without a current account the result stays empty and the
// labels show the texts for no hits. The busy cursor lasts until the function returns.
void Tf_Search::bnStartClick() {
  const TBusyCursor busy;
  model_->SetHits({});
  const TCSVTableList* table = Data().CurrentKontoTable;
  // Remembered together with the hits, so that bnReplaceClick later finds the account they belong
  // to and not whichever is current by then.
  kontoName_ = Data().CurrentKonto ? Data().CurrentKonto->KontoName : QString();
  SearchResult result;
  if (table)
    result = SearchBookings(*table, Options());
  model_->SetHits(result.Hits);
  lbResult->setText(SearchCountText(result.Hits.size()));
  lbSumme->setText(SearchSumText(result.Sum));
}

// Clears the term and the hits without a new search; period, type and the split option stay as
// chosen.
void Tf_Search::bnResetClick() {
  edFind->clear();
  model_->SetHits({});
}

void Tf_Search::cbTimeClick() {
  AskFreeTimeRange(*cbTime, vonZeit, bisZeit, this);
  // With an empty term a change of period does not search by itself; the start button still does.
  if (!edFind->text().isEmpty())
    bnStartClick();
}

void Tf_Search::bnZeitraumClick() {
  // Setting the index from code does not emit activated, so the handler is called directly
  // afterwards.
  cbTime->setCurrentIndex(etZeitraum);
  cbTimeClick();
}

void Tf_Search::EditSelected() {
  if (const SearchHit* hit = SelectedHit())
    emit editRequested(*hit);
}

void Tf_Search::DeleteSelected() {
  if (const SearchHit* hit = SelectedHit())
    emit deleteRequested(*hit);
}

void Tf_Search::bnGotToEntryClick() {
  if (const SearchHit* hit = SelectedHit())
    emit gotoRequested(*hit);
  // The window closes even when no row is selected; then no request is sent.
  close();
}

void Tf_Search::bnReplaceClick() {
  if (model_->Hits.isEmpty())
    return;
  // The account is looked up again by name, because it may have been deleted or renamed since the
  // search. No pointer to it is kept between the two.
  TKonto* konto = FindKonto(Data(), kontoName_);
  if (!konto || !konto->csvlKonto) {
    Ui().ShowMessage(QStringLiteral("Das Konto der gefundenen Buchungen ist nicht mehr geöffnet."));
    return;
  }
  // The targets are copies of the record and split numbers, so they do not depend on the model
  // while the dialog is open.
  QList<SuperEditTarget> targets;
  for (const SearchHit& hit : model_->Hits) targets << SuperEditTarget{hit.RecordID, hit.SplittID};
  Tf_SuperEdit dlg(*konto->csvlKonto, kontoName_, targets, this);
  if (Ui().ExecDialog(dlg) == mrOk && dlg.Written > 0)
    emit bookingsChanged();
  // Searches again even after Cancel. After a replacement, bookings may no longer match the term
  // or may show other values.
  bnStartClick();
}

void Tf_Search::bnExportClick() {
  emit exportRequested(model_->Hits);
}

void Tf_Search::bnPrintListeClick() {
  emit printRequested(model_->Hits, lbSumme->text());
}

void Tf_Search::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each opening searches afresh, so bookings changed while the window was hidden appear with
  // their present values.
  bnStartClick();
  edFind->setFocus();
}

void Tf_Search::hideEvent(QHideEvent* event) {
  // Closing the window hides it, so this one place stores the position for every way of closing.
  SaveWindowPos(*this, kWindowName);
  QWidget::hideEvent(event);
}

// Esc closes the window like a dialog's "Abbrechen"; the boxes leave the key to it.
void Tf_Search::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool Tf_Search::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sgExport && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Qt reports the main Enter key and the one on the number pad as different keys. Returning
    // true stops the event, so the table does not handle it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EditSelected();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
