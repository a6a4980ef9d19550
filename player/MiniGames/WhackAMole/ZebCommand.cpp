/*
 * Interprets Zeb command texts by moving one cursor over the characters, with no parse tree.
 * evalCommand makes a context and runs steps parted by colons; evalOneStep reads a name, finds its
 * row by binary search in the shared table and calls the handler, which reads its own parameters
 * at the same cursor. eval_AdvIf is such a handler too and calls back into evalOneStep for its
 * conditions and branches. Conditions leave their outcome in the context, and a return leaves by
 * exception.
 */
#include "MiniGames/WhackAMole/ZebCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Base/Trace.h"
#include "MiniGames/WhackAMole/WamDefine.h"
#include "TitleFile.h"

namespace {

// An imported script larger than this is refused rather than read whole.
constexpr long kMaxImportSize = 1L << 20;
// An if inside an if is not part of the language; this bound keeps a
// title's text of many "if" words from exhausting the stack.
constexpr int kMaxIfDepth = 4;

EvalFuncTable gTable{EVAL_FUNC_INFO, EVAL_FUNC_INFO_COUNT};
// Must be false whenever gTable gets other rows, or the binary search would run over unsorted
// names.
bool gTableSorted = false;

bool isBlank(char c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }

void skipBlanks(CommandContext& c) {
  while (c.cursor < c.end && isBlank(*c.cursor)) ++c.cursor;
}

// The span up to the next space or the end; the cursor moves past it.
std::string readSpan(CommandContext& c) {
  // All four kinds of blank are skipped in front, but only a space ends a span. A colon therefore
  // needs a space before it: "pass:" is read as one name and not found.
  skipBlanks(c);
  char const* from = c.cursor;
  while (c.cursor < c.end && *c.cursor != ' ') ++c.cursor;
  return std::string(from, c.cursor);
}

template <class T>
void extract(std::string const& span, T& value) {
  // A word that does not read as a T leaves value alone, so the caller's initial value is the
  // default. For an int, "12x" gives 12, while "x" or a number too large changes nothing.
  std::istringstream in(span);
  T read{};
  if (in >> read) value = read;
}

std::string readToken(CommandContext& c) {
  std::string value;
  extract(readSpan(c), value);
  return value;
}

bool isOneOf(std::string const& token, std::initializer_list<char const*> words) {
  for (char const* w : words)
    if (token == w) return true;
  return false;
}

// The first occurrence of word at or after from; null when none.
char const* findFrom(CommandContext const& c, char const* from, char const* word) {
  std::size_t const n = std::strlen(word);
  char const* found = std::search(from, c.end, word, word + n);
  return found == c.end ? nullptr : found;
}

// The character after a found keyword must end it.
bool endsWord(CommandContext const& c, char const* after) { return after == c.end || *after == ' ' || *after == '\t'; }

void runStep(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* c) {
  evalOneStep(type, mole, text, c);
}

// Joins conditions from left to right, without precedence or short cut: "a or b and c" is (a or b)
// and c, and all three run. The mode set here is applied by the next condition, in
// setConditionIntergration.
void conditionChain(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* c) {
  for (;;) {
    runStep(type, mole, text, c);
    char const* before = c->cursor;
    std::string const next = readToken(*c);
    if (next == "or") {
      c->integrationMode = 1;
    } else if (next == "and") {
      c->integrationMode = 2;
    } else {
      // The word belongs to the caller, so it is put back. Mode 0 lets the chain after an elif
      // start afresh.
      c->cursor = before;
      c->integrationMode = 0;
      return;
    }
  }
}

// The cursor stands before the else, elif or endif that ended a branch:
// move behind the statement's " endif".
void closingJump(CommandContext* c) {
  char const* endif = findFrom(*c, c->cursor, " endif");
  if (endif && endsWord(*c, endif + 6)) c->cursor = endif + 6;
}

// Statements separated by colons until one of the closing words.
void branch(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* c, bool withElse) {
  for (;;) {
    runStep(type, mole, text, c);
    char const* before = c->cursor;
    std::string const next = readToken(*c);
    bool const closes = withElse ? isOneOf(next, {"else", "elif", "endif"}) : next == "endif";
    // closingJump searches for " endif" with its space, and the colon test below needs the
    // character itself, so the word is put back in both cases.
    c->cursor = before;
    if (closes) {
      closingJump(c);
      return;
    }
    skipBlanks(*c);
    if (c->cursor >= c->end || *c->cursor != ':') return;
    ++c->cursor;
    skipBlanks(*c);
  }
}

}  // namespace

int EvalFuncInfo::cmpSrtEvalFuncInfo(void const* a, void const* b) {
  return std::strcmp(static_cast<EvalFuncInfo const*>(a)->name, static_cast<EvalFuncInfo const*>(b)->name);
}

// bsearch passes the key first and a row second, hence the bare name. The order must be the same
// as in the qsort comparator.
int EvalFuncInfo::cmpSchEvalFuncInfo(void const* name, void const* row) {
  return std::strcmp(static_cast<char const*>(name), static_cast<EvalFuncInfo const*>(row)->name);
}

// The rows are not copied and the next lookup sorts them in place, so they must be writable and
// stay alive while in use.
EvalFuncTable useEvalFuncTable(EvalFuncTable table) {
  EvalFuncTable const before = gTable;
  gTable = table;
  gTableSorted = false;
  return before;
}

void sortEvalFuncInfo() {
  std::qsort(gTable.rows, gTable.count, sizeof(EvalFuncInfo), &EvalFuncInfo::cmpSrtEvalFuncInfo);
  gTableSorted = true;
}

// The name is consumed even when unknown. The handler's own result is dropped: true means only
// that a row was found.
bool evalOneStep(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* context) {
  std::string const name = readToken(*context);
  // A lookup needs the sorted table, whoever reads the configuration first.
  if (!gTableSorted) sortEvalFuncInfo();
  void const* found =
      std::bsearch(name.c_str(), gTable.rows, gTable.count, sizeof(EvalFuncInfo), &EvalFuncInfo::cmpSchEvalFuncInfo);
  if (!found) return false;
  static_cast<EvalFuncInfo const*>(found)->handler(type, mole, text, context);
  return true;
}

bool evalCommand(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext*) {
  CommandContext c;
  // The context points into the text's own characters, so the text must not change or be destroyed
  // while its commands run.
  c.start = c.cursor = text.c_str();
  c.end = c.start + std::strlen(c.start);
  while (c.cursor < c.end) {
    try {
      evalOneStep(type, mole, text, &c);
    } catch (ZebReturn const&) {
      WAM_TRACE("[ZebCommand] Script returned");
      return true;
    }
    skipBlanks(c);
    // In "change_score 5 : pass" the first step stops at the space before the colon; blanks and
    // colon are passed and the loop reads "pass". Without a colon the run ends here.
    if (c.cursor >= c.end || *c.cursor != ':') break;
    ++c.cursor;
    skipBlanks(c);
  }
  if (c.cursor < c.end) WAM_TRACE("[ZebCommand] Unknown command: %s", text.c_str());
  return true;
}

// This and the next two overloads return true even for a missing or malformed parameter; value
// then keeps what the caller put in it.
bool parseCommandParam(CommandContext& context, std::string& value) {
  extract(readSpan(context), value);
  return true;
}

bool parseCommandParam(CommandContext& context, float& value) {
  extract(readSpan(context), value);
  return true;
}

bool parseCommandParam(CommandContext& context, int& value) {
  extract(readSpan(context), value);
  return true;
}

bool parseCommandParamArray(CommandContext& context, std::vector<std::string>& list) {
  skipBlanks(context);
  if (context.cursor >= context.end || *context.cursor != '[') {
    WAM_TRACE("[ZebCommand] '[' expected");
    return false;
  }
  ++context.cursor;
  list.clear();
  skipBlanks(context);
  // The cursor stands on a non-blank here, so each pass moves it on and the loop ends. Only a "]"
  // that begins a word closes the list.
  while (context.cursor < context.end && *context.cursor != ']') {
    std::string word;
    parseCommandParam(context, word);
    list.push_back(word);
    skipBlanks(context);
  }
  if (context.cursor < context.end) {
    ++context.cursor;
  } else {
    // "b]" is a word, not the end; the list then runs to the end of the text.
    WAM_TRACE("[ZebCommand] ']' expected");
  }
  return true;
}

// With true so far and a new value of false, mode 0 gives false, mode 1 true and mode 2 false.
void setConditionIntergration(CommandContext& context, bool value) {
  switch (context.integrationMode) {
    case 1:
      context.conditionResult = value || context.conditionResult;
      break;
    case 2:
      context.conditionResult = value && context.conditionResult;
      break;
    default:
      context.conditionResult = value;
      break;
  }
}

namespace {

// The script file's text up to its first zero byte, line ends as spaces;
// false when it cannot be read.
bool importScript(std::string path, std::string& text) {
  std::replace(path.begin(), path.end(), '\\', '/');
  FILE* f = TitleFile::Admit(path) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!f) {
    WAM_TRACE("[ZebCommand] Unable to import *.zeb script file: %s", path.c_str());
    return false;
  }
  // Stays -1 when the seek fails, so the one test below covers that, a failed ftell and a file
  // over the limit.
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size < 0 || size > kMaxImportSize || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    WAM_TRACE("[ZebCommand] Unable to import *.zeb script file: %s", path.c_str());
    return false;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t const got = std::fread(&bytes[0], 1, bytes.size(), f);
  std::fclose(f);
  bytes.resize(got);
  bytes.resize(std::strlen(bytes.c_str()));
  // Only a space ends a span, so a line end left between two words would join them and the second
  // would be lost.
  for (char& ch : bytes)
    if (ch == '\r' || ch == '\n') ch = ' ';
  text = bytes;
  return true;
}

}  // namespace

void configImportedCommand(MoleCommand& out, std::string const& value) {
  // Cleared before value is read, so the two must be different strings. A failed import leaves out
  // empty, a text that runs nothing.
  out.clear();
  static char const kImport[] = "import ";
  std::string text;
  if (value.compare(0, sizeof kImport - 1, kImport) == 0) {
    if (!importScript(value.substr(sizeof kImport - 1), text)) return;
  } else {
    text = value;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') {
      out += text[i];
      continue;
    }
    std::size_t const close = text.find('"', i + 1);
    if (close == std::string::npos) {
      WAM_TRACE("[ZebCommand] Invalid comment, double quotes do not match");
      return;
    }
    i = close;
  }
}

// Fills a branch that has nothing to do: a branch runs a step before it looks for its closing
// word, so in "then endif" the endif would be taken for a command name.
bool eval_Pass(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext*) { return true; }

// Unwinds through the open if statements without counting ifDepth down, which is harmless as
// evalCommand's context ends with the run.
bool eval_Return(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext*) { throw ZebReturn(); }

// With a score of 12, "if is_score_greater_than 20 then pass elif is_score_greater_than 10 then
// change_score 2 else pass endif" fails the first test, jumps behind " elif", passes the second,
// runs change_score 2 and ends behind " endif".
bool eval_AdvIf(MoleType const* type, MoleInfo* mole, MoleCommand const& text, CommandContext* c) {
  if (c->ifDepth >= kMaxIfDepth) {
    WAM_TRACE("[ZebCommand] Nested if statements: %s", text.c_str());
    // At the end of the text the loops of the enclosing statements stop as well.
    c->cursor = c->end;
    return true;
  }
  ++c->ifDepth;
  c->integrationMode = 0;
  for (;;) {
    conditionChain(type, mole, text, c);
    if (c->conditionResult) {
      if (readToken(*c) != "then") WAM_TRACE("[ZebCommand] 'then' statement expected");
      branch(type, mole, text, c, true);
      break;
    }
    // A branch not taken is never run, only searched for these words with a space in front.
    char const* const elif = findFrom(*c, c->cursor, " elif");
    char const* const endif = findFrom(*c, c->cursor, " endif");
    // A word counts only before the statement's first " endif".
    auto qualifies = [&](char const* at, std::size_t length) {
      return at && endsWord(*c, at + length) && endif && at < endif;
    };
    if (qualifies(elif, 5)) {
      c->cursor = elif + 5;
      continue;
    }
    char const* const otherwise = findFrom(*c, c->cursor, " else");
    if (qualifies(otherwise, 5)) {
      c->cursor = otherwise + 5;
      branch(type, mole, text, c, false);
    } else if (endif && endsWord(*c, endif + 6)) {
      c->cursor = endif + 6;
    }
    break;
  }
  --c->ifDepth;
  return true;
}
