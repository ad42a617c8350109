#pragma once
// The program's one-line text prompt: every command that asks for a new or changed name or for a
// target to go to asks through InputDialog or InputDialogEx. The window runs through
// Ui().ExecDialog, so tests answer it.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

class TqvInput : public QDialog {
  Q_OBJECT
 public:
  explicit TqvInput(QWidget* parent = nullptr);

  QFrame* pnHeader;
  QLabel* imgIcon;
  QLabel* lbPrompt;
  QLabel* lbInput;
  QComboBox* edInput;
  QToolButton* bnDir;
  QCheckBox* cbOption;
  QLabel* lbMoreInfo;
  QPushButton* bnOK;
  QPushButton* bnESC;
  QPushButton* bnHelp;
  QMenu* PopInput;

  QString HelpTopic;  // empty: no help button
  static inline const QString BrowseFile = QStringLiteral("file");
  QString BrowseMode;  // BrowseFile chooses a file, anything else a folder

  // The entered text.
  QString Text() const;

 public slots:
  void bnOKClick();
  void bnDirClick();
  void bnHelpClick();
  void PasteClick();
  void ClearListClick();
  void DeleteEntryClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
};

// Shows the window with caption and prompt, prefilled with value. True on OK, and value holds the
// entered text (empty and blank texts included); false leaves value unchanged.
// ABrowseMode: what "..." chooses (TqvInput::BrowseMode). AFieldLabel names the input when "Text:"
// says too little.
bool InputDialog(const QString& ACaption, const QString& APrompt, QString& AValue, bool ShowBrowse,
                 const QString& ABrowseMode = QString(), const QString& AFieldLabel = QString());
// The same with an information text and a check box (shown when ACheckCaption is not empty); on
// OK AChecked holds the box's state.
bool InputDialogEx(const QString& ACaption, const QString& APrompt, const QString& AInfo, QString& AValue,
                   const QString& ACheckCaption, bool& AChecked, bool ShowBrowse);
