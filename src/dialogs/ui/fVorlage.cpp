/*
 * Searches the current account's bookings for a typed text and offers the hits as rows to pick one
 * from. A search fills slFind and hands the same list to the table model, so a grid row number is
 * also an index into slFind, and SelectedLine relies on that. The delegate paints the cells, and
 * on a resize the three middle columns are fitted between the first column and the amount. OK
 * stays disabled until a search has hits. OK, Cancel, Esc and a double-click all end in done,
 * which stores the window position.
 */
#include "dialogs/ui/fVorlage.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "book/BookingTemplates.h"
#include "platform/UiServices.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "store/ui/Qv_toolsUi.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {

const QString kWinPosKey = QStringLiteral("Vorlage");
// Counted from 0 as the model counts its columns. The delegate aligns by it and FormResize leaves
// this column's width alone, so it has to move with the amount if the columns are reordered.
constexpr int kAmountColumn = 4;
constexpr int kScrollBarWidth = 16;  // the main window's list keeps this much for its scroll bar

}  // namespace

// The hit lines as grid rows: item (column + 1) of each line.
class TTemplateLinesModel : public QAbstractTableModel {
 public:
  explicit TTemplateLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Replaces all rows at once. The assignment has to stay between the two reset calls, because
  // views drop their indexes on a reset; the current row is lost with them, which is why
  // bnStartClick sets it again afterwards.
  void SetLines(const QStringList& lines) {
    beginResetModel();
    lines_ = lines;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : lines_.size();
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : 5;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Roles other than the display text get an empty value, so colours and alignment are the
    // delegate's affair.
    if (role != Qt::DisplayRole || !index.isValid())
      return {};
    // Columns count from 0 and items from 1: column 4, the amount, is item 5 of the line.
    return GetItem(SepList, lines_[index.row()], index.column() + 1);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Same order as the items in a hit line, and as many captions as columnCount reports.
    static const QStringList captions{"Person", "Buchungstext", "Kategorie", "Empfänger", "Betrag"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions.size())
      return captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  QStringList lines_;
};

namespace {

// Cells shortened to their width with "..."; the amount right-aligned, 20 pixels in.
class TTemplateCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws background and text without the base class, so the style adds no focus frame or other
  // decoration of its own.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // The view uses one painter for its cells; restore at the end keeps this cell's pen from
    // leaking into the next.
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    const QRect& r = option.rect;
    const QFontMetrics metrics(option.font);
    // A stored line break shows as a blank in a one-line cell.
    const QString text = index.data().toString().replace(SepLine, QLatin1Char(' '));
    const QString shown = ShortenToWidth(r.width() - 3, metrics, text);
    if (index.column() == kAmountColumn)
      painter->drawText(QRect(r.left(), r.top() + 1, r.width() - 20, r.height() - 1),
                        Qt::AlignRight | Qt::AlignTop, shown);
    else
      painter->drawText(QRect(r.left() + 1, r.top() + 1, r.width() - 1, r.height() - 1),
                        Qt::AlignLeft | Qt::AlignTop, shown);
    painter->restore();
  }
};

}  // namespace

// BuildLayout runs first because it creates the widgets whose signals are connected here.
Tf_Vorlage::Tf_Vorlage(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_Vorlage"));
  setWindowTitle(QStringLiteral("Buchung aus Vorlage übernehmen..."));
  BuildLayout();

  connect(bnOK, &QPushButton::clicked, this, &Tf_Vorlage::bnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &Tf_Vorlage::bnCancelClick);
  connect(bnHelp, &QPushButton::clicked, this, &Tf_Vorlage::bnHelpClick);
  connect(bnStart, &QPushButton::clicked, this, &Tf_Vorlage::bnStartClick);
  connect(sgFaellig, &QTableView::doubleClicked, this, &Tf_Vorlage::sgFaellig2DblClick);

  // The default size is set before LoadWindowPos, so that it cannot overwrite what that call
  // restores.
  resize(741, 375);
  LoadWindowPos(*this, kWinPosKey);  // else Qt centres the dialog on its owner
}

void Tf_Vorlage::BuildLayout() {
  bnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
  // There is nothing to take over before the first search; bnStartClick switches the button by its
  // hits.
  bnOK->setEnabled(false);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnHelp = new QPushButton(QStringLiteral("Hilfe"), this);
  auto* commandRow = new QHBoxLayout;
  commandRow->setContentsMargins(6, 4, 6, 2);
  commandRow->setSpacing(6);
  commandRow->addWidget(bnOK);
  commandRow->addWidget(bnCancel);
  commandRow->addWidget(bnHelp);
  commandRow->addStretch();

  edFilter = new QLineEdit(this);
  edFilter->setToolTip(QStringLiteral("Im Buchungstext suchen"));
  lbFilter = new QLabel(QStringLiteral("Suchen:"), this);
  lbFilter->setBuddy(edFilter);
  bnStart = new QPushButton(QStringLiteral("Start"), this);
  bnStart->setDefault(true);
  cbFields = new QComboBox(this);
  cbFields->addItems(TemplateSearchFields());
  cbFields->setCurrentText(Field::Buchungstext);
  cbFindType = new QComboBox(this);
  cbFindType->addItems({QStringLiteral("Einnahme"), QStringLiteral("Ausgabe")});
  cbFindType->setCurrentText(QStringLiteral("Ausgabe"));
  lbSearchIn = new QLabel(QStringLiteral("(suchen in)"), this);
  // Enter should start the search. Push buttons in a dialog are auto-default and take over the
  // default role when focused, so the other three give that up to bnStart.
  for (QPushButton* button : {bnOK, bnCancel, bnHelp}) button->setAutoDefault(false);
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(6, 2, 6, 4);
  searchRow->setSpacing(6);
  searchRow->addWidget(lbFilter);
  searchRow->addWidget(edFilter, 1);
  searchRow->addWidget(bnStart);
  searchRow->addSpacing(8);
  searchRow->addWidget(lbSearchIn);
  searchRow->addWidget(cbFields);
  searchRow->addWidget(cbFindType);

  model_ = new TTemplateLinesModel(this);
  sgFaellig = new QTableView(this);
  sgFaellig->setModel(model_);
  sgFaellig->setItemDelegate(new TTemplateCellDelegate(sgFaellig));
  sgFaellig->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgFaellig->setSelectionMode(QAbstractItemView::SingleSelection);
  sgFaellig->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgFaellig->setWordWrap(false);
  sgFaellig->verticalHeader()->hide();
  // The minimum has to come first: a header bounds its default section size by the minimum, so a
  // style with a larger one would keep the rows taller than 20 pixels.
  sgFaellig->verticalHeader()->setMinimumSectionSize(20);
  sgFaellig->verticalHeader()->setDefaultSectionSize(20);
  sgFaellig->horizontalHeader()->setHighlightSections(false);
  sgFaellig->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Starting widths only; FormResize soon replaces the middle three and reads the outer two as
  // they then are.
  const int widths[] = {64, 103, 74, 82, 103};
  for (int c = 0; c < 5; ++c) sgFaellig->setColumnWidth(c, widths[c]);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(commandRow);
  layout->addLayout(searchRow);
  layout->addWidget(sgFaellig, 1);
}

void Tf_Vorlage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edFilter->setFocus();
}

void Tf_Vorlage::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Reads the outer widths from the grid, not from the starting values, so a first or amount column
// dragged by the user keeps its width.
void Tf_Vorlage::FormResize() {
  const TemplateColumnWidths w = TemplateMiddleColumns(
      sgFaellig->width(), sgFaellig->columnWidth(0), sgFaellig->columnWidth(kAmountColumn), kScrollBarWidth);
  sgFaellig->setColumnWidth(1, w.Text);
  sgFaellig->setColumnWidth(2, w.Kategorie);
  sgFaellig->setColumnWidth(3, w.Empfaenger);
}

// Replaces the previous hits. Without a current account the result is an empty list, which also
// clears the grid and disables OK. FindType keeps the kind these hits were searched with, even if
// the box is changed later.
void Tf_Vorlage::bnStartClick() {
  FindType = cbFindType->currentText();
  const TCSVTableList* konto = Data().CurrentKontoTable;
  slFind =
      konto ? FindTemplateLines(*konto, cbFields->currentText(), edFilter->text(), FindType) : QStringList();
  model_->SetLines(slFind);
  // After the reset no row is current; without this, OK right after a search would leave
  // SelectedLine empty.
  if (!slFind.isEmpty())
    sgFaellig->setCurrentIndex(model_->index(0, 0));
  bnOK->setEnabled(!slFind.isEmpty());
}

// slFind is public and can change without the model, so the row is checked against its size as
// well.
QString Tf_Vorlage::SelectedLine() const {
  const QModelIndex current = sgFaellig->currentIndex();
  if (!current.isValid() || current.row() >= slFind.size())
    return {};
  return slFind[current.row()];
}

void Tf_Vorlage::bnOKClick() {
  done(mrOk);
}

// The click has already made the row current, so SelectedLine returns the double-clicked line.
void Tf_Vorlage::sgFaellig2DblClick() {
  if (bnOK->isEnabled())
    done(mrOk);
}

void Tf_Vorlage::bnCancelClick() {
  done(mrCancel);
}

void Tf_Vorlage::bnHelpClick() {
  ShowHelpTopic(HelpTopics::Templates);
}

// Empties the search text only; the hits stay until the next bnStartClick.
void Tf_Vorlage::edFilterClickBtn() {
  edFilter->clear();
}

// QDialog's own reject would end with 0 instead of mrCancel. The title bar's close button also
// arrives here.
void Tf_Vorlage::reject() {
  done(mrCancel);
}

void Tf_Vorlage::done(int result) {
  // Stored before QDialog::done hides the window, while its geometry is still the one on screen.
  SaveWindowPos(*this, kWinPosKey);
  QDialog::done(result);
}
