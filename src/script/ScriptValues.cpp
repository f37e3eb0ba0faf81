/*
 * Keeps script variables and procedures by name. A variable is found by scanning Entries without
 * regard to case, a procedure through Index, which maps its name to a position in Entries.
 * Register must reserve a name before Attach can give it a body.
 */
#include "script/ScriptValues.h"

TSecondSingle* TVariableList::Find(std::string_view name) {
  for (auto& entry : Entries) {
    if (EqualsIgnoringCase(entry.Name, name)) return entry.Variable.get();
  }
  return nullptr;
}

TSecondSingle& TVariableList::Add(std::string name) {
  // Each variable has its own allocation, so the returned reference stays valid when Entries
  // grows.
  Entries.push_back({std::move(name), std::make_unique<TSecondSingle>()});
  return *Entries.back().Variable;
}

bool TProcedureTable::Register(std::string name) {
  if (name.empty() || Contains(name)) return false;
  // The size before the push is the new entry's position; name is copied here because the next
  // line moves it.
  Index.emplace(name, Entries.size());
  Entries.push_back({std::move(name), nullptr});
  return true;
}

const TProcedureTable::Entry* TProcedureTable::Lookup(std::string_view name) const {
  const auto found = Index.find(name);
  return found == Index.end() ? nullptr : &Entries[found->second];
}

bool TProcedureTable::Contains(std::string_view name) const {
  return Lookup(name) != nullptr;
}

TSecondStringList2* TProcedureTable::Find(std::string_view name) const {
  const Entry* entry = Lookup(name);
  return entry ? entry->Procedure.get() : nullptr;
}

bool TProcedureTable::Attach(std::string_view name, std::unique_ptr<TSecondStringList2> procedure) {
  const auto found = Index.find(name);
  if (found == Index.end()) return false;
  // Replacing a body destroys the old one, so the generation moves on; a first body leaves it
  // unchanged.
  if (Entries[found->second].Procedure) ++Generation_;
  Entries[found->second].Procedure = std::move(procedure);
  return true;
}

void TProcedureTable::Clear() {
  ++Generation_;
  Index.clear();
  Entries.clear();
}
