#pragma once
// The yes/no window with an optional check box that the main window asks before it deletes a
// booking.

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TF_MyMsgDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TF_MyMsgDlg(QWidget* parent = nullptr);

  QPlainTextEdit* lbInfo;
  QCheckBox* cbOption;
  QPushButton* bnOK;
  QPushButton* bnESC;
  QPushButton* bnHelp;

 protected:
  // Esc presses "&Nein" (7); the window's close button gives 2.
  void keyPressEvent(QKeyEvent* event) override;
};

// Shows the question; returns 6 (Ja), 7 (Nein) or 2 (closed otherwise). checked carries the
// check box state in and out; the box shows only when checkCaption is not empty.
int MyMessageDlg(const QString& caption, const QString& text, const QString& checkCaption, bool& checked,
                 QWidget* parent = nullptr);
