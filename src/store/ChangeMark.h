#pragma once
// The "changed" mark of a table file. It reads and assigns like a bool; every assignment of true
// counts as a change of its own, so a save that took its snapshot earlier can tell whether the
// data changed while it was writing and must then leave the mark set.

#include <QtGlobal>

class TChangeMark {
 public:
  TChangeMark() = default;
  TChangeMark(bool changed) { *this = changed; }  // NOLINT: used like the bool it replaces
  TChangeMark& operator=(bool changed) {
    if (changed)
      ++changes_;
    changed_ = changed;
    return *this;
  }
  operator bool() const { return changed_; }  // NOLINT
  // How many changes were marked so far: a snapshot remembers this.
  quint64 Changes() const { return changes_; }
  // A snapshot taken at `changes` is safely written: clear the mark unless something changed since.
  void ClearIfUnchangedSince(quint64 changes) {
    if (changes_ == changes)
      changed_ = false;
  }

 private:
  bool changed_ = false;
  quint64 changes_ = 0;
};
