#pragma once
// The program's printer: one QPrinter for the whole run, set to the printer chosen in the options
// ("Drucken"/"ActivePrinter") with the quality and colour mode of the section "Printer". Where no
// printer is installed, printing goes into a PDF file instead.

#include <QString>

class QPrinter;
class QWidget;

QPrinter& ThePrinter();
// True when the system offers at least one printer.
bool HasPrinters();
// Makes the printer named under "Drucken"/"ActivePrinter" current when the system offers it;
// otherwise the current printer stays.
void SelectActivePrinter();
// At program start: the chosen printer, then "Printer"/"Quality" (default -3, a driver's medium
// quality; a positive value is dots per inch) and "Printer"/"Color" (default 1 monochrome, 2 colour).
void RestorePrinterSettings();
// The printer set-up of the file menu: on OK the chosen printer's quality and colour mode are
// stored under "Printer".
void ShowPrinterSetup(QWidget* parent);
