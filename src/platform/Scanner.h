#pragma once
// The receipt scanner: the two calls the attachment dialog makes of a scanner driver. No driver
// library is loaded here; the installed stand-in answers that there is no scanner.

#include <QString>
#include <memory>

// Results of a scanner call.
inline constexpr int ScanOk = 0;
inline constexpr int ScanNoDriver = -99;    // no scanner driver present
inline constexpr int ScanNoFunction = -98;  // the driver lacks the call

class ReceiptScanner {
 public:
  virtual ~ReceiptScanner() = default;
  // Lets the user choose the scanner to use.
  virtual int SelectImageSource() = 0;
  // Scans one picture into the file (a bitmap file).
  virtual int AcquireToFileName(const QString& fileName) = 0;
};

// The installed scanner; by default one that answers ScanNoDriver to every call.
ReceiptScanner& Scanner();
// Installs a scanner (takes ownership); returns the previous one.
std::unique_ptr<ReceiptScanner> InstallScanner(std::unique_ptr<ReceiptScanner> scanner);
// The message for a result of the source choice; "" for ScanOk.
QString ScannerResultMessage(int result);
