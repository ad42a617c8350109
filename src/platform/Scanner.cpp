/*
 * Keeps the one scanner the program uses and turns result codes into German messages. A NoScanner
 * fills the place until another is installed.
 */
#include "platform/Scanner.h"

namespace {

class NoScanner : public ReceiptScanner {
 public:
  int SelectImageSource() override { return ScanNoDriver; }
  int AcquireToFileName(const QString&) override { return ScanNoDriver; }
};

std::unique_ptr<ReceiptScanner>& Installed() {
  static std::unique_ptr<ReceiptScanner> scanner = std::make_unique<NoScanner>();
  return scanner;
}

}  // namespace

ReceiptScanner& Scanner() {
  return *Installed();
}

// Null puts a NoScanner back, so Scanner() can dereference without a check. References obtained
// earlier from Scanner() still mean the previous scanner, which lives only as long as the returned
// pointer.
std::unique_ptr<ReceiptScanner> InstallScanner(std::unique_ptr<ReceiptScanner> scanner) {
  std::unique_ptr<ReceiptScanner> previous = std::move(Installed());
  Installed() = scanner ? std::move(scanner) : std::make_unique<NoScanner>();
  return previous;
}

QString ScannerResultMessage(int result) {
  switch (result) {
    case ScanOk:
      return {};
    case ScanNoDriver:
      return QStringLiteral("Die Datei eztw32.dll konnte nicht gefunden werden!");
    case ScanNoFunction:
      return QStringLiteral("Die Funktion konnte nicht ausgeführt werden!");
    default:
      return QStringLiteral("Fehler %1 aufgetreten.").arg(result);
  }
}
