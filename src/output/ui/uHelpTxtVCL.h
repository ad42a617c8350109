#pragma once
// The help viewer: the topics of the help container with their table of contents, a title
// filter, a full-text search and a back button. Pages are shown as formatted HTML from memory.

#include <QDialog>
#include <QList>
#include <QString>
#include <QTextBrowser>
#include <memory>
#include <optional>

#include "output/HelpContainer.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Opened topics; the position is the entry on show. Going back drops the entry after it.
class THelpHistory {
 public:
  void Add(const QString& topic) { items_ << topic; }
  void AddAndMove(const QString& topic) {
    items_ << topic;
    ++position_;
  }
  // The topic to open after going back one, nullopt when nothing is to be opened.
  std::optional<QString> Back();
  const QStringList& Items() const { return items_; }
  int Position() const { return position_; }

 private:
  QStringList items_;
  int position_ = 0;
};

// The topic pane: a page's headings, lists, emphasis and links, read from the container. It loads
// nothing from outside: no pictures, no style sheets, no other files.
class TWebBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override;
};

class THelpForm : public QDialog {
  Q_OBJECT
 public:
  // Reads the container's directory first: throws EFileError (German) when it is damaged, and
  // no window is built.
  THelpForm(const QString& caption, const QString& containerFile, QWidget* parent = nullptr);
  ~THelpForm() override;

  QString CurrentTopic;

  QWidget* ToolRow;
  QPushButton* bnPrint;
  QLineEdit* edSearchText;
  QSplitter* SplitPanes;
  QWidget* LayLeft;
  QTabWidget* TabTOC;
  QWidget* TabInhalt;
  QLineEdit* edfind;
  QPushButton* bnClear;
  QListWidget* lbFind;
  QTreeWidget* TVTOC;
  QWidget* TabFind;
  QLineEdit* EdFindAll;
  QPushButton* bnClearFind;
  QPushButton* bnFullTextSearch;
  QListWidget* lbFindAll;
  QWidget* LayRight;
  QPushButton* bnBack;
  QPushButton* bnCopy;
  QPushButton* bnFindInText;
  TWebBrowser* PageView;
  QTimer* TimerJump;

  const THelpToc& Toc() const { return toc_; }
  const THelpHistory& History() const { return history_; }
  // The node the tree shows selected; -1 for none.
  int SelectedNode() const;

 public slots:
  void FormShow();
  // A request while the window is open: the topic joins the history and is shown.
  void ShowFurtherTopic(const QString& topic);
  void OpenTopic(const QString& name);
  void TVTOCClick();
  void TVTOCDblClick();
  void bnBackClick();
  void edfindChange();
  void lbFindClick();
  void bnClearClick();
  void bnFullTextSearchClick();
  void lbFindAllClick();
  void bnClearFindClick();
  void bnPrintClick();
  void bnCopyClick();
  // A link in a page: another topic opens as from the table of contents; web links open nothing.
  void PageViewAnchorClicked(const QUrl& link);

 private:
  void BuildControls();
  void BuildTree();
  void ApplyCaptions();
  void RestorePlacement();
  void SelectNode(int node);
  void OpenNode(int node);
  // Opens the topic of a link and adds it to the history; headings and web links open nothing.
  void OpenLink(const QString& link);
  void FillList(QListWidget* list, const QList<int>& nodes);
  // Selects and opens the node of the list's chosen entry; false when none is chosen.
  bool OpenListChoice(const QListWidget* list);

  THelpContainer container_;
  THelpToc toc_;
  THelpHistory history_;
  QList<QTreeWidgetItem*> items_;  // one per node of toc_
  int rememberedFilterNode_ = -1;
  bool selecting_ = false;  // the tree's selection is set by the program: open nothing
};

// Shows help on a topic file name: builds the viewer on the program's container and shows it
// modally; with a viewer open, opens the topic there. A damaged container is reported.
void ShowHelpWindow(const QString& topic);
// Makes ShowHelpTopic open the viewer.
void InstallHelpViewer();
