/*
 * Shows names and values in a two-column table and opens the folder that a value stands for. The
 * caller fills the table through AddRow. A right click first makes the cell under the mouse the
 * current one, and the menu's action then works from the current row. FolderToShow turns the
 * value's text into a folder, and Ui() opens it.
 */
#include "output/ui/fMoreInfo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "output/InfoWindows.h"
#include "platform/UiServices.h"

Tf_MoreInfo::Tf_MoreInfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_MoreInfo"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QFont arial = font();
  arial.setFamily(QStringLiteral("Arial"));
  setFont(arial);
  resize(730, 361);

  ve = new QTableWidget(0, 2, this);
  ve->setObjectName(QStringLiteral("ve"));
  ve->setHorizontalHeaderLabels({QStringLiteral("Eigenschaft"), QStringLiteral("Inhalt")});
  ve->verticalHeader()->hide();
  ve->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ve->verticalHeader()->setDefaultSectionSize(20);
  ve->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ve->horizontalHeader()->setStretchLastSection(true);
  // The value column takes the rest of the window's width.
  ve->setColumnWidth(0, 247);
  ve->setSelectionMode(QAbstractItemView::SingleSelection);
  // These triggers apply to the whole table, but AddRow takes the editable flag from the name
  // cells, so just the values can be edited. The menu's action reads the text as it stands in the
  // cell, edited or not.
  ve->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                      QAbstractItemView::AnyKeyPressed);
  ve->setContextMenuPolicy(Qt::CustomContextMenu);

  PopFolder = new QMenu(ve);
  PopFolder->setObjectName(QStringLiteral("PopFolder"));
  Verzeichnisanzeigen1 = PopFolder->addAction(QStringLiteral("Verzeichnis anzeigen"), this,
                                              &Tf_MoreInfo::Verzeichnisanzeigen1Click);
  connect(ve, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The position is relative to the viewport, as indexAt expects, and is therefore mapped from
    // the viewport below. A click beneath the last row gives an invalid index: the menu still
    // opens, and the current row stays as it was.
    const QModelIndex index = ve->indexAt(pos);
    if (index.isValid())
      ve->setCurrentCell(index.row(), index.column());
    PopFolder->popup(ve->viewport()->mapToGlobal(pos));
  });

  lblInfo =
      new QLabel(QStringLiteral("Klicken Sie mit der rechten Maustaste auf einen Eintrag auf der rechten "
                                "Seite für mehr Informationen."),
                 this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnOK->setDefault(true);
  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblInfo, 1);
  bottom->addWidget(bnOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ve, 1);
  layout->addLayout(bottom);
}

void Tf_MoreInfo::AddRow(const QString& name, const QString& value) {
  // The count before the insertion is the index of the new last row, so the first call fills row
  // 0. The table owns the items from setItem on.
  const int row = ve->rowCount();
  ve->insertRow(row);
  auto* nameItem = new QTableWidgetItem(name);
  nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
  ve->setItem(row, 0, nameItem);
  ve->setItem(row, 1, new QTableWidgetItem(value));
}

void Tf_MoreInfo::Verzeichnisanzeigen1Click() {
  // currentRow() is -1 without a current cell, and item() is null for a cell that was not filled.
  // Both lead to an empty folder, and nothing is opened. The value is taken from column 1 even
  // when the name cell is the current one.
  const int row = ve->currentRow();
  const QTableWidgetItem* value = row >= 0 ? ve->item(row, 1) : nullptr;
  const QString folder = value ? FolderToShow(value->text()) : QString();
  if (!folder.isEmpty())
    Ui().OpenUrl(folder);
}
