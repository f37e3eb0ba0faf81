// Script value objects: a variable (TSecondSingle), a procedure's local variable list, a prepared
// procedure (TSecondStringList2: statements + locals) and the procedure table every interpreter
// looks names up in. Objects made from one procedure share its statements and its variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lang/ScriptText.h"

// One script variable: a single-precision value, 0 at creation.
struct TSecondSingle {
  float Value = 0.0f;
};

// Ordered names, each holding one variable; lookup is case-insensitive and the first match wins
// (a name may be declared twice; the positional order still counts both). Names are only added
// while a procedure is prepared; prepared statements remember what a name found by the list's
// serial number.
class TVariableList {
 public:
  TVariableList();
  ~TVariableList();
  TVariableList(const TVariableList&) = delete;
  TVariableList& operator=(const TVariableList&) = delete;

  [[nodiscard]] TSecondSingle* Find(std::string_view name);
  TSecondSingle& Add(std::string name);
  [[nodiscard]] std::size_t Count() const { return Entries.size(); }
  [[nodiscard]] TSecondSingle& At(std::size_t index) { return *Entries[index].Variable; }
  [[nodiscard]] const std::string& NameAt(std::size_t index) const { return Entries[index].Name; }
  // Unique for the life of the process and renewed with every name added: a list made later at
  // the same address, or the same list grown, has another one.
  [[nodiscard]] std::uint64_t Serial() const { return Serial_; }

  // How many of its names are spelled with an operator character (% * + - / |). Only such a name
  // can make a whole expression such as "A+B" a variable's name.
  [[nodiscard]] std::size_t OperatorNames() const { return OperatorNames_; }

 private:
  friend class TProcedureTable;
  struct Entry {
    std::string Name;
    std::unique_ptr<TSecondSingle> Variable;  // own cell: references stay valid as the list grows
  };
  std::vector<Entry> Entries;
  std::uint64_t Serial_;
  std::size_t OperatorNames_ = 0;
  std::size_t* TableOperatorNames = nullptr;  // the count of the procedure table holding the list
};

// Where a statement began in its file: 1-based line and column (a double-byte character counts as
// one column). Line 0: not known (a statement made by a test or a tool rather than read from a file).
struct SourcePlace {
  std::uint32_t Line = 0;
  std::uint32_t Column = 0;
  friend bool operator==(const SourcePlace&, const SourcePlace&) = default;
};

// Statement texts, read like a vector. A text is changed only through Set, which moves the
// revision on: what was read from the texts (the walker's prepared statements) checks the revision
// instead of the texts. Each text may carry the place it was read from; a rewrite keeps the place.
class TStatementList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  TStatementList() = default;
  TStatementList(std::initializer_list<std::string> texts) : Texts(texts) {}
  template <class Iterator>
  TStatementList(Iterator first, Iterator last) : Texts(first, last) {}

  [[nodiscard]] std::size_t size() const { return Texts.size(); }
  [[nodiscard]] bool empty() const { return Texts.empty(); }
  [[nodiscard]] const std::string& operator[](std::size_t index) const { return Texts[index]; }
  [[nodiscard]] const std::string& front() const { return Texts.front(); }
  [[nodiscard]] const std::string& back() const { return Texts.back(); }
  [[nodiscard]] const_iterator begin() const { return Texts.begin(); }
  [[nodiscard]] const_iterator end() const { return Texts.end(); }
  friend bool operator==(const TStatementList& a, const TStatementList& b) { return a.Texts == b.Texts; }

  void push_back(std::string text) { push_back(std::move(text), SourcePlace{}); }
  void push_back(std::string text, SourcePlace place) {
    if (place.Line != 0 && Places.size() < Texts.size()) Places.resize(Texts.size());
    if (place.Line != 0 || !Places.empty()) Places.push_back(place);
    Texts.push_back(std::move(text));
    ++Revision_;
  }
  template <class Iterator>
  void assign(Iterator first, Iterator last) {
    Texts.assign(first, last);
    Places.clear();
    ++Revision_;
  }
  // Statements first through last - 1 of another list, with their places.
  void AssignRange(const TStatementList& from, std::size_t first, std::size_t last) {
    const auto begin = static_cast<std::ptrdiff_t>(first), end = static_cast<std::ptrdiff_t>(last);
    Texts.assign(from.Texts.begin() + begin, from.Texts.begin() + end);
    Places.clear();
    if (from.Places.size() >= last) Places.assign(from.Places.begin() + begin, from.Places.begin() + end);
    ++Revision_;
  }
  void clear() {
    Texts.clear();
    Places.clear();
    ++Revision_;
  }
  // Where statement `index` was read from; Line 0 when not known.
  [[nodiscard]] SourcePlace PlaceAt(std::size_t index) const {
    return index < Places.size() ? Places[index] : SourcePlace{};
  }
  void Set(std::size_t index, std::string text) {
    Texts[index] = std::move(text);
    ++Revision_;
  }
  // Moves on with every change of the texts.
  [[nodiscard]] std::uint64_t Revision() const { return Revision_; }

 private:
  std::vector<std::string> Texts;
  std::vector<SourcePlace> Places;  // empty, or one per text
  std::uint64_t Revision_ = 0;
};

// What the walker read once from a procedure's statement texts (PreparedStatement.h).
class PreparedProcedure;
struct PreparedProcedureDeleter {
  void operator()(PreparedProcedure* prepared) const;
};
// Expressions prepared outside statements (PreparedExpression.h).
class LooseExpressions;
struct LooseExpressionsDeleter {
  void operator()(LooseExpressions* expressions) const;
};

// A prepared procedure. Each list sits in its own cell so an interpreter can hold a procedure's
// locals as one reference and swap them in and out during calls.
struct TSecondStringList2 {
  std::unique_ptr<TStatementList> Statements = std::make_unique<TStatementList>();
  std::unique_ptr<TVariableList> Locals = std::make_unique<TVariableList>();
  // For error reports only: where the procedure came from.
  std::string Name;
  std::string SourceFile;
  SourcePlace HeaderPlace;  // where its header is written
  // How many of the first Locals are the header's parameters (the rest are its VAR declarations).
  std::size_t ParameterCount = 0;
  // Filled by the walker as it meets the statements; each entry stays valid for its exact text.
  mutable std::unique_ptr<PreparedProcedure, PreparedProcedureDeleter> Prepared;
};

// The procedure table: names in registration order, each optionally holding a procedure object.
class TProcedureTable {
 public:
  TProcedureTable();
  // Registers a name; false when it is empty or already present (case-insensitively).
  bool Register(std::string name);
  [[nodiscard]] bool Contains(std::string_view name) const;
  // The procedure object of a registered name, or nullptr (absent, or no body attached).
  [[nodiscard]] TSecondStringList2* Find(std::string_view name) const;
  // Attaches a body to a registered name, releasing the one it held; false if not registered.
  bool Attach(std::string_view name, std::unique_ptr<TSecondStringList2> procedure);
  // Releases every procedure object with its statements and variables.
  void Clear();
  // Grows whenever a procedure object is released (Clear, or Attach replacing a body), so an
  // object that keeps a procedure can tell that it is gone.
  [[nodiscard]] std::size_t Generation() const { return Generation_; }
  // Changes with every change of names or bodies and differs between tables, so a remembered
  // lookup can tell it is stale.
  [[nodiscard]] std::size_t Revision() const { return Revision_; }

  [[nodiscard]] std::size_t Count() const { return Entries.size(); }
  [[nodiscard]] const std::string& NameAt(std::size_t index) const { return Entries[index].Name; }
  [[nodiscard]] TSecondStringList2* ProcedureAt(std::size_t index) const {
    return Entries[index].Procedure.get();
  }

  // Whether a variable of any procedure held here is named with an operator character.
  [[nodiscard]] bool HasOperatorNames() const { return OperatorNames_ != 0; }
  // The expressions the walkers of this stage evaluate outside statements; emptied with the
  // procedures.
  [[nodiscard]] LooseExpressions& Loose() const;

 private:
  struct Entry {
    std::string Name;
    std::unique_ptr<TSecondStringList2> Procedure;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return HashIgnoringCase(s); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoringCase(a, b); }
  };
  [[nodiscard]] const Entry* Lookup(std::string_view name) const;

  // Before the entries: the procedures' lists count down in it as they go.
  std::size_t OperatorNames_ = 0;
  mutable std::unique_ptr<LooseExpressions, LooseExpressionsDeleter> Loose_;
  std::vector<Entry> Entries;
  std::unordered_map<std::string, std::size_t, Hash, Equal> Index;
  std::size_t Generation_ = 0;
  std::size_t Revision_;
};
