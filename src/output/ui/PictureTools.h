#pragma once
// What the receipt viewer does with pictures: quarter turns, the pixel line below the picture and
// saving a scan.

#include <QImage>
#include <QString>

// The picture turned a quarter to the right (clockwise) or to the left.
QImage TurnQuarter(const QImage& picture, bool right);
// "16M, 640 x 480 Pixel" for a bitmap file (its colour depth first), else "640 x 480 Pixel".
QString PixelInfoText(const QImage& picture, bool bitmapFile);
// Saves a scanned picture: as JPEG (quality 90) when the name holds ".jpg" or ".jpeg", as a bitmap
// file when it holds ".bmp"; any other name, and an empty picture, is not saved (false). Written
// whole or not at all.
bool SaveScanFile(const QImage& scan, const QString& fileName);
