#pragma once
// Holds the database writer inside every write until released, as a slow disk would, so a test can
// act while a write is under way.

#include <condition_variable>
#include <mutex>

#include "store/data.h"

class HeldWriter {
 public:
  HeldWriter() {
    Data().Writer->SetBeforeWrite([this] {
      std::unique_lock lock(mutex_);
      ++writes_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    });
  }
  ~HeldWriter() {
    Release();
    Data().Writer->WaitUntilIdle();
    Data().Writer->SetBeforeWrite(nullptr);
  }
  void WaitForWrites(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return writes_ >= count; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int Writes() {
    std::lock_guard lock(mutex_);
    return writes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int writes_ = 0;
  bool released_ = false;
};
