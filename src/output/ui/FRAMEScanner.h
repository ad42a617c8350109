#pragma once
// The receipt viewer of the attachment dialog: a list of picture files, a zoomable and turnable
// view of the selected one, file commands on its pop-up menu and the scan through the scanner
// stand-in (platform/Scanner.h).

#include <QFrame>
#include <QImage>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolButton;

// A flat tool button with text beside its icon (text only for SP_CustomBase), as the attachment
// windows' tool bars show them.
QToolButton* AttachToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                              int standardIcon);
// Lets the user choose a file to attach: its full path, or "" when cancelled or when the path
// cannot be stored (the reason is shown).
QString ChooseAttachmentFile(const QString& caption, const QString& filter);
// Opens an attached file with the desktop. When its file is gone, says so and asks whether to edit
// the entry: true when the user wants to.
bool OpenAttachment(const QString& entry);

class TFrame_Scanner : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_Scanner(QWidget* parent = nullptr);

  QToolButton* sbNewScanFile;
  QToolButton* sbSource;
  QToolButton* s100;
  QToolButton* sbreit;
  QToolButton* sganz;
  QToolButton* bn90Links;
  QToolButton* bnDrehen;
  QComboBox* cbZoom;
  QListWidget* Files;
  QSplitter* Splitter;
  QScrollArea* ScrollPic;
  QLabel* PaintBoxPic;
  QFrame* PnPicOptions;
  QLabel* lbFolder;
  QLabel* lbPixelInfo;
  QMenu* PopScanFiles;

  QString ScanToFile;  // target of the next scan
  QImage ScanBit;      // the picture last received from the scanner
  QImage Picture;      // the selected file at full size; turns act on it
  QImage Display;      // Picture at the zoom

  // The entries' full paths (an entry shows the file's name).
  QStringList FileList() const;
  void SetFileList(const QStringList& paths);
  // Deselects all entries, appends the path, selects and shows it.
  void AddFile(const QString& path);
  // The selected entry, or the first when none is selected; -1 for an empty list.
  int ChosenRow() const;

  void FilesClick();
  void cbZoomClick();
  void s100Click();
  void sbreitClick();
  void sganzClick();
  void bn90LinksClick();
  void bnDrehenClick();
  void sbNewScanFileClick();
  void sbSourceClick();
  void mnu_openFileClick();
  void mnu_OpenWithClick();
  void mnu_FileCopyClick();
  void mnu_RenameClick();
  void pop_NewLinkClick();
  void Verknpfunglsen1Click();
  void mnu_DeleteClick();
  // Loads a picture file into Picture (an empty picture when it is no picture or gone).
  void ShowPicture(const QString& fileName);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SelectZoom(const QString& zoom);
  // Points the entry of a vanished file elsewhere.
  void EditMissingEntry(int row);
};
