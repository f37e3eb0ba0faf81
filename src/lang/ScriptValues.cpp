/*
 * Keeps variable lists and the procedure table, and the counters by which others notice a change.
 * Adding a name renews the list's serial; registering, attaching or clearing renews the table's
 * revision. A list attached to a table also keeps that table's count of operator-character names
 * up to date until the list is destroyed.
 */
#include "lang/ScriptValues.h"

#include "lang/PreparedExpression.h"

namespace {

std::uint64_t NextListSerial = 0;
// Shared by every procedure table, so that no two states of any two tables look alike.
std::size_t NextTableRevision = 0;

bool HasOperatorCharacter(std::string_view name) {
  return name.find_first_of("%*+-/|") != std::string_view::npos;
}

}  // namespace

TVariableList::TVariableList() : Serial_(++NextListSerial) {}

TVariableList::~TVariableList() {
  if (TableOperatorNames) *TableOperatorNames -= OperatorNames_;
}

TProcedureTable::TProcedureTable() : Revision_(++NextTableRevision) {}

TSecondSingle* TVariableList::Find(std::string_view name) {
  for (auto& entry : Entries) {
    if (EqualsIgnoringCase(entry.Name, name)) return entry.Variable.get();
  }
  return nullptr;
}

TSecondSingle& TVariableList::Add(std::string name) {
  if (HasOperatorCharacter(name)) {
    ++OperatorNames_;
    // Both counts must move together: Attach adds the list's whole count to the table once, and
    // the destructor takes the whole count off again.
    if (TableOperatorNames) ++*TableOperatorNames;
  }
  Entries.push_back({std::move(name), std::make_unique<TSecondSingle>()});
  Serial_ = ++NextListSerial;
  return *Entries.back().Variable;
}

bool TProcedureTable::Register(std::string name) {
  if (name.empty() || Contains(name)) return false;
  Revision_ = ++NextTableRevision;
  // The size is the index the push_back below will fill; the name is copied here before it is
  // moved there.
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
  Revision_ = ++NextTableRevision;
  if (Entries[found->second].Procedure) ++Generation_;
  if (procedure) {
    TVariableList& locals = *procedure->Locals;
    // The list keeps this address, so the table must not move while it holds procedures.
    locals.TableOperatorNames = &OperatorNames_;
    OperatorNames_ += locals.OperatorNames_;
  }
  // Destroys the old body, whose list subtracts its own names: with 1 old and 2 new the count goes
  // 1, 3, 2. A null procedure leaves the name registered without a body.
  Entries[found->second].Procedure = std::move(procedure);
  return true;
}

void TProcedureTable::Clear() {
  ++Generation_;
  Revision_ = ++NextTableRevision;
  Index.clear();
  Entries.clear();
  // Emptied but not replaced, so references handed out by Loose() still refer to a living object.
  if (Loose_) Loose_->Clear();
}

LooseExpressions& TProcedureTable::Loose() const {
  if (!Loose_) Loose_.reset(new LooseExpressions);
  return *Loose_;
}

void LooseExpressionsDeleter::operator()(LooseExpressions* expressions) const {
  delete expressions;
}
