#pragma once

#include <QString>
// Saving and loading a compressed account database of growing size; prints each figure with its aim.
int BenchSaveAndLoad();

// The bench started with this option and a file loads the file and prints the memory the load
// took (held afterwards and at its peak, in kB): measured in a fresh process, whose heap holds
// nothing else.
inline constexpr char kLoadMemoryOption[] = "--load-memory";
int PrintLoadMemory(const QString& fileName);
