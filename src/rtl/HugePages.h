#pragma once
// Opening a large database fills a few large buffers at once (the file, its text, the line
// index). Filled page by page, each 4 KB page costs the system a fault of its own; on Linux the
// kernel backs a range it is told about with 2 MB pages instead, where it allows that, and can
// provide the pages of a range in one call.

#include <QtGlobal>

// Asks for large pages behind the whole 2 MB blocks of [data, data + bytes) that are not yet
// touched. With `filled` the caller is about to write the whole range: its pages are provided
// at once. Only hints: without the system's support nothing changes.
void AdviseHugePages(const void* data, qsizetype bytes, bool filled = false);
