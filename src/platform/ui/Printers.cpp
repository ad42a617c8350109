/*
 * Holds the program's single QPrinter and connects it with the settings file and the printer
 * dialog. RestorePrinterSettings selects the stored printer first and then applies resolution and
 * colour mode to it. The dialog works on the same object, so its choices affect later printing
 * directly.
 */
#include "platform/ui/Printers.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/UiServices.h"
#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"

namespace {

const QString kDrucken = QStringLiteral("Drucken");
const QString kPrinter = QStringLiteral("Printer");
constexpr int kMonochrome = 1;
constexpr int kColour = 2;
// The driver's quality as stored; only a positive value (dots per inch) means anything to Qt.
int quality = -3;

}  // namespace

QPrinter& ThePrinter() {
  // Created on the first call, which must come after the application object exists, because
  // QPrinter needs it.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool HasPrinters() {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void SelectActivePrinter() {
  const QString name = IniReadString(kDrucken, QStringLiteral("ActivePrinter"), QString());
  if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
    ThePrinter().setPrinterName(name);
}

void RestorePrinterSettings() {
  SelectActivePrinter();
  QPrinter& printer = ThePrinter();
  quality = IniReadInteger(kPrinter, QStringLiteral("Quality"), -3);
  // The default -3, like any value up to 0, leaves the printer's resolution as it is.
  if (quality > 0)
    printer.setResolution(quality);
  const int color = IniReadInteger(kPrinter, QStringLiteral("Color"), kMonochrome);
  // Any stored number other than 2 means grey, so an unknown entry falls back to monochrome.
  printer.setColorMode(color == kColour ? QPrinter::Color : QPrinter::GrayScale);
}

void ShowPrinterSetup(QWidget* parent) {
  QPrintDialog dialog(&ThePrinter(), parent);
  dialog.setWindowTitle(QStringLiteral("Druckereinstellungen"));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  // Without OK nothing is written to the settings file.
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  SelectActivePrinter();
  // The user's choice: a settings file that cannot take it is said, once for both values.
  TMemIniFile ini(QvTools().IniPath);
  ini.WriteInteger(kPrinter, QStringLiteral("Quality"), quality);
  ini.WriteInteger(kPrinter, QStringLiteral("Color"),
                   ThePrinter().colorMode() == QPrinter::Color ? kColour : kMonochrome);
  SaveSettingsFile(ini);
}
