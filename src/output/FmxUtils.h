#pragma once
// File routines: the modification time the restore window relies on, and copying, moving and
// deleting a file into a folder that is created when missing.

#include <QString>

#include "rtl/DateTime.h"

// The file's modification time; the caller makes sure the file exists.
TDateTime FileDateTime(const QString& fileName);

// Copies source to target, creating the target's folder. The copy is written beside the target
// and renamed over it, so an existing target is replaced only by a complete copy and stays as it
// was when anything fails. True when the copy is in place.
bool CopyFileForced(const QString& source, const QString& target);
// Moves source to target (replacing it), creating the target's folder: renamed when both lie on
// one file system, else copied (CopyFileForced) and the source deleted only after the copy
// succeeded. True when the file is at the target and gone from the source.
bool MoveFileForced(const QString& source, const QString& target);
// Deletes the file; the result of the deletion.
bool DeleteFileTracked(const QString& fileName);
