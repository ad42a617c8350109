// Qt's own dialogs and buttons speak German: the test main loads Qt's translation through the same
// routine as the program's start.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>

#include "platform/ui/Application.h"

namespace {

bool GermanQtTranslationInstalled() {
  return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).exists(QStringLiteral("qtbase_de.qm"));
}

// The texts without their "&" marks.
QStringList LabelTexts(const QWidget& widget) {
  QStringList texts;
  // The search also reaches labels nested in inner widgets. text() returns a copy, so removing the
  // marks leaves the widget as it is.
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text().remove(u'&');
  return texts;
}

QStringList ButtonTexts(const QWidget& widget) {
  QStringList texts;
  for (const QPushButton* button : widget.findChildren<QPushButton*>()) texts << button->text().remove(u'&');
  return texts;
}

}  // namespace

TEST(QtGermanTexts, StandardButtonsAreGerman) {
  if (!GermanQtTranslationInstalled())
    GTEST_SKIP() << "Qt's German translation (qtbase_de.qm) is not installed";
  // Loaded before the box is built, so its buttons are created with the German texts.
  EXPECT_TRUE(InstallQtGermanTranslation());
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open |
                       QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Close);
  // Ok is in the box but not in this table, so its text is not compared.
  const struct {
    QDialogButtonBox::StandardButton button;
    const char* text;
  } cases[] = {{QDialogButtonBox::Cancel, "&Abbrechen"},
               {QDialogButtonBox::Open, "Ö&ffnen"},
               {QDialogButtonBox::Yes, "&Ja"},
               {QDialogButtonBox::No, "&Nein"},
               {QDialogButtonBox::Close, "Schl&ießen"}};
  for (const auto& c : cases) {
    // Stops the test here on a missing button, because the next line dereferences the pointer.
    ASSERT_NE(box.button(c.button), nullptr);
    // Both sides lose their marks, so "Schl&ießen" equals "S&chließen": the wording counts, not
    // the shortcut letter.
    EXPECT_EQ(box.button(c.button)->text().remove(u'&'), QString::fromUtf8(c.text).remove(u'&')) << c.text;
  }
}

TEST(QtGermanTexts, QtsFileDialogIsGerman) {
  // This test does not load the translation itself; it needs one already installed in the process.
  if (!GermanQtTranslationInstalled())
    GTEST_SKIP() << "Qt's German translation (qtbase_de.qm) is not installed";
  QFileDialog dialog(nullptr, QStringLiteral("Kontendatei öffnen"), QDir::tempPath());
  // The platform's own dialog would leave no Qt labels and buttons to search, so Qt's widgets are
  // asked for before the children are listed.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // In this mode the accepting button reads "Öffnen"; a save dialog would label it differently.
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList labels = LabelTexts(dialog);
  EXPECT_TRUE(labels.contains(QStringLiteral("Suchen in:"))) << labels.join(" | ").toStdString();
  EXPECT_TRUE(labels.contains(QStringLiteral("Dateiname:"))) << labels.join(" | ").toStdString();
  const QStringList buttons = ButtonTexts(dialog);
  EXPECT_TRUE(buttons.contains(QStringLiteral("Öffnen"))) << buttons.join(" | ").toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(" | ").toStdString();
}
