#include "output/FmxUtils.h"

#include <QFileInfo>

TDateTime FileDateTime(const QString& fileName) {
  return FromQDateTime(QFileInfo(fileName).lastModified());
}
