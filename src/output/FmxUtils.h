#pragma once
// File routines the restore window relies on.

#include <QString>

#include "rtl/DateTime.h"

// The file's modification time; the caller makes sure the file exists.
TDateTime FileDateTime(const QString& fileName);
