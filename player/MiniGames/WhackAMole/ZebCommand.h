#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class MoleType;
struct MoleInfo;

// A Zeb command text, interpreted from its first character every time it runs.
typedef std::string MoleCommand;

// One evaluation of one text.
struct CommandContext {
  // 0: the next condition replaces the result; 1: it is or-ed; 2: and-ed.
  std::int32_t integrationMode = 0;
  bool conditionResult = false;
  char const* start = nullptr;
  char const* cursor = nullptr;
  // The first zero byte of the text; no reader goes past it.
  char const* end = nullptr;
  // If statements open around the cursor; a text may not nest them.
  int ifDepth = 0;
};

typedef bool (*EvalFunc)(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context);

struct EvalFuncInfo {
  char const* name;
  EvalFunc handler;
  // qsort and bsearch comparators, by name as strcmp orders it.
  static int cmpSrtEvalFuncInfo(void const* a, void const* b);
  static int cmpSchEvalFuncInfo(void const* name, void const* row);
};

// The command table the lookups search: EVAL_FUNC_INFO unless replaced.
struct EvalFuncTable {
  EvalFuncInfo* rows;
  std::size_t count;
};
extern EvalFuncInfo EVAL_FUNC_INFO[];
extern std::size_t const EVAL_FUNC_INFO_COUNT;
// Returns the table used before. For tests that run texts over their own commands.
EvalFuncTable useEvalFuncTable(EvalFuncTable table);
void sortEvalFuncInfo();

// Thrown by "return"; the evaluation that runs the text catches it.
class ZebReturn : public std::exception {
 public:
  std::int32_t code = 0;
  char const* what() const noexcept override { return "ZebReturn"; }
};

// Runs the whole text; the context argument is not read (each call makes its own).
bool evalCommand(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context);
// Reads one command name at the cursor and runs it; false for an unknown name.
bool evalOneStep(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context);

bool parseCommandParam(CommandContext& context, std::string& value);
bool parseCommandParam(CommandContext& context, float& value);
bool parseCommandParam(CommandContext& context, int& value);
// A bracketed list "[ a b ]"; false, with the list unchanged, when no "[" opens it.
bool parseCommandParamArray(CommandContext& context, std::vector<std::string>& list);
void setConditionIntergration(CommandContext& context, bool value);

// A configured value made ready to store: "import PATH" reads the file,
// then double-quoted comments are dropped.
void configImportedCommand(MoleCommand& out, std::string const& value);

bool eval_AdvIf(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context);
bool eval_Return(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context);
bool eval_Pass(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context);
