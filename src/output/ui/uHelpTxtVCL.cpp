/*
 * Shows the topics of a help container in a modal window, with a tree and two lists as ways to
 * reach them. Tree clicks, list choices and page links pass through OpenLink, which records the
 * topic in the history before OpenTopic reads and shows it; the back button calls OpenTopic alone,
 * so going back records nothing. Tree items and list entries carry the index of their node in
 * toc_, which ties the three views together. ShowHelpWindow owns the form, while a static pointer
 * lets a further request reach the window already open.
 */
#include "output/ui/uHelpTxtVCL.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "output/HelpText.h"
#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/WindowPlacement.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {

const QString PosSection = QStringLiteral("HelpWinPos");
const QString PosKey = QStringLiteral("HELP");
const QString ThemesSection = QStringLiteral("HELP");
const QString ThemesKey = QStringLiteral("THEMES");
// Holds the index into toc_.Nodes, in tree items and list entries alike, so a list row need not
// match a tree row.
constexpr int NodeRole = Qt::UserRole + 1;

// Points to the open form without owning it. The constructor sets it as its last step, so a
// construction that throws leaves it null, and the destructor clears it.
THelpForm*& TheHelpForm() {
  static THelpForm* form = nullptr;
  return form;
}

// The pixmap is filled first because a new QPixmap has undefined content. This icon is index 0 in
// BuildTree's array, PageIcon index 1.
QIcon BookIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.fillRect(1, 0, 3, 16, QColor(0x333333));
  p.fillRect(4, 0, 11, 16, QColor(0xAD855C));
  p.fillRect(4, 1, 10, 14, QColor(0xFFEED7));
  p.fillRect(5, 4, 8, 4, QColor(0xA09F9D));
  p.fillRect(6, 5, 6, 2, Qt::white);
  return QIcon(pixmap);
}

QIcon PageIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.drawRect(1, 1, 12, 14);
  p.setPen(QColor(0x909DB9));
  // Text lines: those at y 4 and 6 stop at x 7, the three below run to x 11.
  for (int y : {4, 6, 8, 10, 12}) p.drawLine(4, y, y <= 6 ? 7 : 11, y);
  return QIcon(pixmap);
}

// Gives the row a parent and a horizontal layout but doesn't place it; the caller adds it to the
// surrounding layout.
QWidget* Row(QWidget* parent, int height) {
  auto* row = new QWidget(parent);
  row->setFixedHeight(height);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(3);
  return row;
}

// Headings and links of the pages, in the pane's own font.
const QString PaneStyleSheet = QStringLiteral(
    "h1 { font-size: 14pt; color: #1f4e79; margin-bottom: 8px; }"
    "h2 { font-size: 11pt; color: #1f4e79; margin-top: 14px; margin-bottom: 4px; }"
    "h3 { font-size: 10pt; margin-top: 10px; margin-bottom: 2px; }"
    "li { margin-bottom: 3px; }"
    "a { color: #0b5cad; }");

}  // namespace

// QTextBrowser asks here for whatever a page refers to. The invalid QVariant replaces the base
// class's file lookup, and the page itself doesn't need it because OpenTopic passes its HTML
// straight to setHtml.
QVariant TWebBrowser::loadResource(int, const QUrl&) {
  return QVariant();
}

// Expects position_ to be the index of the last entry. With items A, B and position 1, the
// position becomes 0, B is removed and A is returned; a further call finds position 0 and returns
// nullopt. Removing B matters because AddAndMove appends at the end and moves the position by just
// one.
std::optional<QString> THelpHistory::Back() {
  if (position_ <= 0)
    return std::nullopt;
  --position_;
  std::optional<QString> topic;
  if (position_ < items_.size())
    topic = items_[position_];
  if (position_ + 1 < items_.size())
    items_.removeAt(position_ + 1);
  return topic;
}

// The order counts: the controls must exist before the tree and captions fill them, and resize
// comes before RestorePlacement, which centres the window by its current size when no position is
// stored.
THelpForm::THelpForm(const QString& caption, const QString& containerFile, QWidget* parent)
    : QDialog(parent), container_(containerFile) {
  setObjectName(QStringLiteral("HelpForm"));
  QFont formFont = font();
  formFont.setPointSize(9);
  setFont(formFont);
  resize(964, 630);
  BuildControls();
  RestorePlacement();
  setWindowTitle(caption);
  BuildTree();
  ApplyCaptions();
  TheHelpForm() = this;
}

THelpForm::~THelpForm() {
  // A minimised or maximised window keeps the position stored before.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
    // Written as "left^top^width^height^", for example "100^50^964^630^", the form
    // RestorePlacement splits again. geometry() leaves out the window frame, which matches
    // setGeometry there.
    const QRect r = geometry();
    IniWriteString(PosSection, PosKey,
                   QStringLiteral("%1^%2^%3^%4^").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
  }
  // The width of the left pane is stored in any window state. The child widgets still exist here,
  // as QWidget deletes them after this body has run.
  IniWriteInteger(ThemesSection, ThemesKey, LayLeft->width());
  if (TheHelpForm() == this)
    TheHelpForm() = nullptr;
}

void THelpForm::BuildControls() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);

  ToolRow = Row(this, 30);
  bnPrint = new QPushButton(ToolRow);
  bnPrint->setFixedWidth(115);
  edSearchText = new QLineEdit(ToolRow);
  edSearchText->hide();  // keeps the last full-text term
  ToolRow->layout()->addWidget(bnPrint);
  // layout() returns a plain QLayout, which has no addStretch; the cast holds because Row creates
  // a QHBoxLayout.
  static_cast<QHBoxLayout*>(ToolRow->layout())->addStretch();
  ToolRow->layout()->addWidget(edSearchText);
  main->addWidget(ToolRow);

  SplitPanes = new QSplitter(Qt::Horizontal, this);
  SplitPanes->setHandleWidth(5);
  SplitPanes->setChildrenCollapsible(false);
  main->addWidget(SplitPanes, 1);

  LayLeft = new QWidget(SplitPanes);
  auto* left = new QVBoxLayout(LayLeft);
  left->setContentsMargins(2, 2, 0, 2);
  TabTOC = new QTabWidget(LayLeft);
  left->addWidget(TabTOC);

  TabInhalt = new QWidget;
  auto* inhalt = new QVBoxLayout(TabInhalt);
  inhalt->setContentsMargins(2, 2, 2, 2);
  auto* findRow = Row(TabInhalt, 28);
  edfind = new QLineEdit(findRow);
  edfind->setMinimumWidth(120);
  edfind->setPlaceholderText(QStringLiteral("Titel filtern"));
  bnClear = new QPushButton(QStringLiteral("x"), findRow);
  bnClear->setFixedSize(27, 22);
  findRow->layout()->addWidget(edfind);
  findRow->layout()->addWidget(bnClear);
  inhalt->addWidget(findRow);
  lbFind = new QListWidget(TabInhalt);
  lbFind->hide();
  inhalt->addWidget(lbFind, 1);
  TVTOC = new QTreeWidget(TabInhalt);
  TVTOC->setHeaderHidden(true);
  TVTOC->setRootIsDecorated(true);
  QFont treeFont(QStringLiteral("Arial"));
  treeFont.setPointSize(9);
  TVTOC->setFont(treeFont);
  TVTOC->setStyleSheet(QStringLiteral("QTreeView::item { height: 19px; }"));
  inhalt->addWidget(TVTOC, 1);
  // The tabs get their titles in ApplyCaptions by index, so this one must be added first (0) and
  // the full-text tab second (1).
  TabTOC->addTab(TabInhalt, QString());

  TabFind = new QWidget;
  auto* find = new QVBoxLayout(TabFind);
  find->setContentsMargins(2, 2, 2, 2);
  auto* findAllRow = Row(TabFind, 25);
  EdFindAll = new QLineEdit(findAllRow);
  EdFindAll->setMinimumWidth(100);
  bnClearFind = new QPushButton(QStringLiteral("x"), findAllRow);
  bnClearFind->setFixedSize(27, 23);
  bnFullTextSearch = new QPushButton(findAllRow);
  bnFullTextSearch->setFixedSize(62, 23);
  findAllRow->layout()->addWidget(EdFindAll);
  findAllRow->layout()->addWidget(bnClearFind);
  findAllRow->layout()->addWidget(bnFullTextSearch);
  find->addWidget(findAllRow);
  lbFindAll = new QListWidget(TabFind);
  find->addWidget(lbFindAll, 1);
  TabTOC->addTab(TabFind, QString());
  TabTOC->setCurrentWidget(TabInhalt);

  LayRight = new QWidget(SplitPanes);
  auto* right = new QVBoxLayout(LayRight);
  right->setContentsMargins(0, 2, 2, 2);
  auto* pageButtons = Row(LayRight, 25);
  bnBack = new QPushButton(pageButtons);
  bnBack->setFixedSize(76, 20);
  bnCopy = new QPushButton(pageButtons);
  bnCopy->setFixedSize(72, 20);
  bnFindInText = new QPushButton(pageButtons);
  bnFindInText->setFixedSize(75, 22);
  bnFindInText->setToolTip(QStringLiteral("Im aktuellen Text suchen"));
  pageButtons->layout()->addWidget(bnBack);
  pageButtons->layout()->addWidget(bnCopy);
  static_cast<QHBoxLayout*>(pageButtons->layout())->addStretch();
  pageButtons->layout()->addWidget(bnFindInText);
  right->addWidget(pageButtons);
  PageView = new TWebBrowser(LayRight);
  PageView->setReadOnly(true);
  PageView->setOpenLinks(false);  // links are followed by the form, within the container
  QFont paneFont(QStringLiteral("Arial"));
  paneFont.setPointSize(9);
  PageView->setFont(paneFont);
  PageView->document()->setDocumentMargin(10);
  // A default style sheet affects only HTML set after it, so it has to be in place before the
  // first OpenTopic.
  PageView->document()->setDefaultStyleSheet(PaneStyleSheet);
  right->addWidget(PageView, 1);

  // Extra width goes to the page when the window grows; the left pane keeps its own.
  SplitPanes->setStretchFactor(0, 0);
  SplitPanes->setStretchFactor(1, 1);
  // 273 is the left width when none is stored, and 964 is the window width set in the constructor.
  SplitPanes->setSizes({IniReadInteger(ThemesSection, ThemesKey, 273), 964 - 273});

  // Never started: nothing sets a topic for it to jump to.
  TimerJump = new QTimer(this);
  TimerJump->setInterval(100);

  connect(bnPrint, &QPushButton::clicked, this, &THelpForm::bnPrintClick);
  connect(bnCopy, &QPushButton::clicked, this, &THelpForm::bnCopyClick);
  connect(bnBack, &QPushButton::clicked, this, &THelpForm::bnBackClick);
  connect(edfind, &QLineEdit::textChanged, this, &THelpForm::edfindChange);
  connect(bnClear, &QPushButton::clicked, this, &THelpForm::bnClearClick);
  connect(lbFind, &QListWidget::itemClicked, this, &THelpForm::lbFindClick);
  connect(TVTOC, &QTreeWidget::itemClicked, this, &THelpForm::TVTOCClick);
  // Reacts to moves by keyboard too. The selecting_ flag keeps out changes made by SelectNode;
  // without it, showing a topic would open it again through the tree and add another history
  // entry.
  connect(TVTOC, &QTreeWidget::currentItemChanged, this, [this] {
    if (!selecting_)
      TVTOCClick();
  });
  connect(TVTOC, &QTreeWidget::itemDoubleClicked, this, &THelpForm::TVTOCDblClick);
  connect(bnClearFind, &QPushButton::clicked, this, &THelpForm::bnClearFindClick);
  connect(bnFullTextSearch, &QPushButton::clicked, this, &THelpForm::bnFullTextSearchClick);
  connect(EdFindAll, &QLineEdit::returnPressed, this, &THelpForm::bnFullTextSearchClick);
  connect(lbFindAll, &QListWidget::itemClicked, this, &THelpForm::lbFindAllClick);
  connect(PageView, &QTextBrowser::anchorClicked, this, &THelpForm::PageViewAnchorClicked);
}

// Takes the stored rectangle only when all four parts are numbers. A missing or damaged value
// yields fewer than four, and the window is centred on the primary screen instead.
void THelpForm::RestorePlacement() {
  const QString value = IniReadString(PosSection, PosKey, QString());
  QList<int> numbers;
  for (int i = 1; i <= 4; ++i) {
    bool ok = false;
    const int n = GetItem('^', value, i).toInt(&ok);
    if (ok)
      numbers << n;
  }
  if (numbers.size() == 4) {
    // The screens may have changed since the position was stored, so the rectangle is fitted to
    // those present now.
    setGeometry(KeepOnScreen(QRect(numbers[0], numbers[1], numbers[2], numbers[3]), CurrentScreens()));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(0, 0), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}

// Without a contents entry or its text the node list is parsed from nothing, and the help still
// opens topics by name.
void THelpForm::BuildTree() {
  const QString tocName = container_.TocEntryName();
  const std::optional<QString> tocText = tocName.isEmpty() ? std::nullopt : container_.ReadHelpText(tocName);
  toc_ = ParseHelpToc(tocText ? SplitHelpLines(*tocText) : QStringList());
  const QIcon icons[] = {BookIcon(), PageIcon()};
  for (int i = 0; i < toc_.Nodes.size(); ++i) {
    const THelpTocNode& node = toc_.Nodes[i];
    // A parent must come before its children in toc_.Nodes, since its item is looked up in items_.
    // One item is appended per node, which keeps both lists on the same index.
    auto* item = node.Parent < 0 ? new QTreeWidgetItem(TVTOC) : new QTreeWidgetItem(items_[node.Parent]);
    item->setText(0, node.Caption);
    item->setIcon(0, icons[node.ImageIndex]);
    item->setData(0, NodeRole, i);
    items_ << item;
  }
}

void THelpForm::ApplyCaptions() {
  const THelpCaptions captions = ApplyHelpCaptionList(container_.ReadHelpText(HelpCaptionListName));
  bnPrint->setText(captions.Print);
  TabTOC->setTabText(0, captions.Contents);
  TabTOC->setTabText(1, captions.FullText);
  bnBack->setText(captions.Back);
  bnCopy->setText(captions.Copy);
  bnFullTextSearch->setText(captions.Search);
  bnFindInText->setText(captions.FindInText);
}

// Gives -1 without a current item, and the click handlers pass that on to LinkOf unchecked.
int THelpForm::SelectedNode() const {
  const QTreeWidgetItem* item = TVTOC->currentItem();
  return item ? item->data(0, NodeRole).toInt() : -1;
}

// Changes the selection without opening anything. An index outside items_, such as -1 for a topic
// missing from the contents, clears the selection.
void THelpForm::SelectNode(int node) {
  selecting_ = true;
  TVTOC->setCurrentItem(node >= 0 && node < items_.size() ? items_[node] : nullptr);
  selecting_ = false;
}

// Meant to run once per form, after CurrentTopic is set. Add leaves the position at 0, where the
// first topic sits; a second Add would part the position from the last entry.
void THelpForm::FormShow() {
  history_.Add(CurrentTopic);
  TVTOC->expandAll();
  OpenTopic(CurrentTopic);
}

// Leaves the history to its callers. When reading throws, the message appears and the pane and
// selection stay as they were; a topic that is merely absent shows the missing-topic text.
void THelpForm::OpenTopic(const QString& name) {
  std::optional<QString> page;
  try {
    page = container_.ReadHelpText(name);
  } catch (const Exception& error) {
    Ui().ShowMessage(error.Message());
    return;
  }
  if (page)
    PageView->setHtml(HelpPageHtml(*page));
  else
    PageView->setPlainText(MissingHelpTopicText);
  SelectNode(FindTocNodeForTopic(toc_, name));
}

// CurrentTopic follows requests from outside the window; links, tree and lists don't change it.
void THelpForm::ShowFurtherTopic(const QString& topic) {
  CurrentTopic = topic;
  history_.AddAndMove(topic);
  OpenTopic(topic);
}

void THelpForm::OpenNode(int node) {
  OpenLink(toc_.LinkOf(node));
}

void THelpForm::OpenLink(const QString& link) {
  const QString topic = LinkTopicName(link);
  if (topic.isEmpty())
    return;  // a heading or a web link
  history_.AddAndMove(topic);
  OpenTopic(topic);
}

void THelpForm::PageViewAnchorClicked(const QUrl& link) {
  // A link without a scheme is relative and counts as a topic. The fragment is cut off, so
  // "page.htm#part" opens "page.htm".
  if (link.scheme().isEmpty())
    OpenLink(link.toString(QUrl::RemoveFragment));
}

void THelpForm::TVTOCClick() {
  OpenNode(SelectedNode());
}

void THelpForm::TVTOCDblClick() {
  const QString link = toc_.LinkOf(SelectedNode());
  // With Shift held, shows the file name behind a node: "html/page.htm" gives "page.htm". Without
  // a slash lastIndexOf returns -1, and mid(0) gives the whole link.
  if (!link.isEmpty() && !IsWebLink(link) && (QApplication::keyboardModifiers() & Qt::ShiftModifier))
    Ui().ShowMessage(link.mid(link.lastIndexOf('/') + 1));
}

void THelpForm::bnBackClick() {
  if (const std::optional<QString> topic = history_.Back())
    OpenTopic(*topic);
}

// Entries keep the order of the node indexes passed in. Every index must be valid in toc_.Nodes,
// as it is used unchecked.
void THelpForm::FillList(QListWidget* list, const QList<int>& nodes) {
  list->clear();
  for (int node : nodes) {
    auto* item = new QListWidgetItem(toc_.Nodes[node].Caption, list);
    item->setData(NodeRole, node);
  }
}

// Two or more characters replace the tree with the list of matches. A single character changes
// nothing, so shortening "ab" to "a" keeps the matches for "ab".
void THelpForm::edfindChange() {
  const QString text = edfind->text();
  if (text.isEmpty()) {
    // The chosen match is remembered so that the returning tree selects it. Refilling the list
    // drops its current item, but the node remembered earlier stays.
    if (const QListWidgetItem* item = lbFind->currentItem())
      rememberedFilterNode_ = item->data(NodeRole).toInt();
    lbFind->hide();
    TVTOC->show();
    if (rememberedFilterNode_ >= 0)
      SelectNode(rememberedFilterNode_);
    return;
  }
  if (text.size() < 2)
    return;
  TVTOC->hide();
  lbFind->show();
  FillList(lbFind, FilterTocNodes(toc_, text));
}

// SelectNode goes first and is silent, so the topic enters the history through OpenNode alone.
bool THelpForm::OpenListChoice(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item)
    return false;
  const int node = item->data(NodeRole).toInt();
  SelectNode(node);
  OpenNode(node);
  return true;
}

void THelpForm::lbFindClick() {
  OpenListChoice(lbFind);
}

void THelpForm::bnClearClick() {
  edfind->clear();
}

void THelpForm::bnFullTextSearchClick() {
  const QString text = EdFindAll->text();
  if (text.size() >= 2) {
    const QList<int> hits =
        FullTextSearch(toc_, text, [this](const QString& topic) -> std::optional<QString> {
          const std::optional<QString> page = container_.ReadHelpText(topic);
          return page ? std::optional<QString>(HtmlToText(*page)) : std::nullopt;
        });
    FillList(lbFindAll, hits);
  }
  if (lbFindAll->count() > 0) {
    // OpenListChoice reads the current item, so a row must be set first. Setting it by program
    // emits no itemClicked, hence the direct call below.
    lbFindAll->setCurrentRow(0);
    lbFindAllClick();
  }
}

void THelpForm::lbFindAllClick() {
  if (OpenListChoice(lbFindAll))
    edSearchText->setText(EdFindAll->text());
}

void THelpForm::bnClearFindClick() {
  EdFindAll->clear();
  lbFindAll->clear();
}

void THelpForm::bnPrintClick() {
  Ui().ShowMessage(
      QStringLiteral("Klicken Sie mit der rechten Maustaste auf den HTML-Text und wählen aus dem "
                     "Menü \"Drucken\" oder \"Druckvorschau\"."));
}

void THelpForm::bnCopyClick() {
  // The print caption, set from the container's caption list, tells which language the message
  // should use.
  if (bnPrint->text() == QStringLiteral("Thema drucken"))
    Ui().ShowMessage(QStringLiteral(
        "Markieren Sie Text, klicken mit der rechten Maustaste und wählen den Befehl \"Kopieren\""));
  else
    Ui().ShowMessage(QStringLiteral("Select a text, and with a right mouseclick select \"Copy\""));
}

// An open window takes the topic into its history. Otherwise the form lives until ExecDialog
// returns; its destruction then stores the placement and clears the static pointer.
void ShowHelpWindow(const QString& topic) {
  if (THelpForm* form = TheHelpForm()) {
    form->show();
    form->raise();
    form->ShowFurtherTopic(topic);
    return;
  }
  const QString caption = QStringLiteral("Hilfe für ") + ProgramFileName;
  // No separator is added, so ResourcesDir has to end with one.
  const QString container = QvTools().ResourcesDir + ProgramFileName + QStringLiteral(".cHelp");
  std::unique_ptr<THelpForm> form;
  try {
    form = std::make_unique<THelpForm>(caption, container, QApplication::activeWindow());
  } catch (const Exception& error) {
    // Nothing is built; the next request reads the container again.
    Ui().ShowMessage(error.Message());
    return;
  }
  // FormShow reads CurrentTopic, so the topic must be set before it, and the page is loaded before
  // the dialog runs.
  form->CurrentTopic = topic;
  form->FormShow();
  Ui().ExecDialog(*form);
}

void InstallHelpViewer() {
  SetHelpTopicHandler(ShowHelpWindow);
}
