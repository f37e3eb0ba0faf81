// Puts a value back when a scope ends, also when a script error unwinds it: the walkers' and the
// evaluators' positions, depths and current procedure.
#pragma once

template <class T>
class Restore {
 public:
  explicit Restore(T& slot) : Slot(slot), Saved(slot) {}
  ~Restore() { Slot = Saved; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& Slot;
  T Saved;
};
