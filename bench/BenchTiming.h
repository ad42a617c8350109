#pragma once
// Timing shared by the benchmarks.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

// The best of several runs of work, each after setUp (not timed), in milliseconds.
inline double Measure(const std::function<void()>& setUp, const std::function<void()>& work, int runs = 5) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    setUp();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}
