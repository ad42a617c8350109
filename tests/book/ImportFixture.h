#pragma once
// Test data of the statement import: the fixture folder and minimal XLS streams built here, in
// the form the table export writes (beginning record, one text record per cell, end record).

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <initializer_list>

#include "rtl/Text.h"

inline QString ImportFixture(const QString& name) {
  return QStringLiteral(TALLIBO_TEST_DATA "/import/") + name;
}

struct XlsCell {
  int row, col;
  QString text;
};

inline void AppendWord(QByteArray& bytes, int value) {
  bytes.append(char(value & 0xff));
  bytes.append(char((value >> 8) & 0xff));
}

inline QByteArray MinimalXls(std::initializer_list<XlsCell> cells) {
  QByteArray bytes("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
  for (const XlsCell& cell : cells) {
    const QByteArray text = EncodeWin1252(cell.text);
    AppendWord(bytes, 0x0204);  // text cell
    AppendWord(bytes, 8 + text.size());
    AppendWord(bytes, cell.row);
    AppendWord(bytes, cell.col);
    AppendWord(bytes, 0);
    AppendWord(bytes, text.size());
    bytes += text;
  }
  bytes += QByteArray("\x0a\x00\x00\x00", 4);  // end record
  return bytes;
}
