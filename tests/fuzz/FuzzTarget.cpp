// A libFuzzer target for one loader; TALLIBO_FUZZ_ENTRY names its entry point.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzEntryPoints.h"

namespace {
// Stays null until LLVMFuzzerInitialize, which libFuzzer runs before the first input, has set it.
const FuzzEntryPoint* entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallQuietUi();
  entry = FindFuzzEntryPoint(QStringLiteral(TALLIBO_FUZZ_ENTRY));
  if (!entry) {
    std::fprintf(stderr, "no fuzz entry point %s\n", TALLIBO_FUZZ_ENTRY);
    // Ends the run before an input arrives, since LLVMFuzzerTestOneInput dereferences the pointer
    // without checking it.
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  entry->Run(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
