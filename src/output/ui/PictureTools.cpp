/*
 * Turns, describes and saves pictures in three independent functions that share no state and leave
 * the picture passed in unchanged.
 */
#include "output/ui/PictureTools.h"

#include <QSaveFile>
#include <QTransform>

#include "rtl/SaveFile.h"

// Positive angles turn clockwise because y points down; a 640 x 480 picture comes back as 480 x
// 640.
QImage TurnQuarter(const QImage& picture, bool right) {
  return picture.transformed(QTransform().rotate(right ? 90 : -90));
}

// The depth is that of the loaded image: depth 8 at 640 x 480 gives "256F, 640 x 480 Pixel".
QString PixelInfoText(const QImage& picture, bool bitmapFile) {
  QString text;
  if (bitmapFile) {
    switch (picture.depth()) {
      case 1:
        text = QStringLiteral("2F");
        break;
      case 4:
        text = QStringLiteral("16F");
        break;
      case 8:
        text = QStringLiteral("256F");
        break;
      case 16:
        text = QStringLiteral("16k");
        break;
      case 24:
        text = QStringLiteral("16M");
        break;
      case 32:
        text = QStringLiteral("16M+");
        break;
      default:
        break;
    }
    text += QStringLiteral(", ");
  }
  return text + QStringLiteral("%1 x %2 Pixel").arg(picture.width()).arg(picture.height());
}

bool SaveScanFile(const QImage& scan, const QString& fileName) {
  const QString lower = fileName.toLower();
  // JPEG is tested first, so a name holding both endings is saved as JPEG.
  const bool jpeg = lower.contains(QStringLiteral(".jpg")) || lower.contains(QStringLiteral(".jpeg"));
  if (scan.isNull() || (!jpeg && !lower.contains(QStringLiteral(".bmp"))))
    return false;
  // Whole or not at all: a scan that fails half-way leaves no broken receipt behind.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  // Quality -1 asks for Qt's default. The encoder writes to QSaveFile's temporary file, so after
  // cancelWriting an existing file of that name is untouched.
  if (!scan.save(&file, jpeg ? "JPG" : "BMP", jpeg ? 90 : -1)) {
    file.cancelWriting();
    return false;
  }
  return CommitSaveFile(file);
}
