// "title new NAME OUT": a title of one's own, made from the starter: its book
// named NAME wherever the starter names its book, the compiled twins made
// again, and ids of its own in MetaInfo.json.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "QVR/CMetaInfo.h"
#include "StarterIds.h"
#include "ToolCommand.h"
#include "fopenAtomic.h"

namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "NAME OUT [STARTER]   a new title in OUT from the starter, its book named NAME, with ids of its own";

// A book's name is a folder's and a configuration node's: a letter, then
// letters and digits.
bool IsBookName(const std::string& name) {
  if (name.empty() || name.size() > 32 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool ReadText(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return static_cast<bool>(in) || in.eof();
}

// Through the one writer of every tool command.
bool WriteText(const fs::path& path, const std::string& text) {
  FILE* out = fopenAtomic(path.c_str(), "wb");
  if (!out) return false;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
    fabortAtomic(out);
    return false;
  }
  return fcloseAtomic(out) == 0;
}

// The starter's book name in a text file made the new one's; the lines that
// say a generator wrote the file go, as the new title is its author's.
bool Rename(const fs::path& file, const std::string& book) {
  std::string text;
  if (!ReadText(file, text)) return false;
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find("<!-- Written by tools/samples/") == std::string::npos) kept += line + "\n";
  ReplaceAll(kept, "Data\\Starter\\", "Data\\" + book + "\\");
  ReplaceAll(kept, "Data/Starter", "Data/" + book);
  ReplaceAll(kept, "Menu/Starter_", "Menu/" + book + "_");
  ReplaceAll(kept, "<p name=\"StartBook\" type=\"string\" value=\"Starter\"/>",
             "<p name=\"StartBook\" type=\"string\" value=\"" + book + "\"/>");
  ReplaceAll(kept, "<node name=\"Starter\" ", "<node name=\"" + book + "\" ");
  return WriteText(file, kept);
}

// Ids of the title's own, the same for the same name: a product id from
// 3000 to 9999 (the samples' lie below) and a part number "SL-NAME-NNNN".
void IdsOf(const std::string& book, unsigned long* productId, std::string* partNumber) {
  std::uint32_t hash = 2166136261u;
  for (char c : book)
    hash = (hash ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)))) * 16777619u;
  *productId = 3000 + hash % 7000;
  std::string letters;
  for (char c : book)
    if (letters.size() < 6) letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char number[8];
  std::snprintf(number, sizeof number, "%04u", static_cast<unsigned>(hash / 7000 % 10000));
  *partNumber = "SL-" + letters + "-" + number;
}

bool Make(const fs::path& starter, const fs::path& made, const std::string& book, const std::string& shown) {
  std::error_code error;
  fs::copy(starter, made, fs::copy_options::recursive, error);
  if (error) {
    std::fprintf(stderr, "storyloom-tool: cannot copy %s: %s\n", starter.c_str(), error.message().c_str());
    return false;
  }
  const fs::path data = made / "Data";
  if (book != "Starter") fs::rename(data / "Starter", data / book, error);
  if (error || !fs::is_directory(data / book, error)) {
    std::fprintf(stderr, "storyloom-tool: %s has no book folder Data/Starter\n", starter.c_str());
    return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "Xui" / "Menu", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Starter_", 0) == 0 && book != "Starter")
      fs::rename(entry.path(), entry.path().parent_path() / (book + name.substr(7)));
  }
  std::vector<fs::path> spreads;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data, error)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".xml" && path.extension() != ".xui")) continue;
    if (!Rename(path, book)) {
      std::fprintf(stderr, "storyloom-tool: cannot rewrite %s\n", path.c_str());
      return false;
    }
    fs::path twin = path;
    twin.replace_extension(".spd");
    if (path.extension() == ".xml" && fs::exists(twin, error)) spreads.push_back(path);
  }
  // The compiled twins name their description: each is made again.
  const ToolCommand* convert = ToolCommand::Find("spread", "convert");
  for (const fs::path& spread : spreads) {
    fs::path twin = spread;
    twin.replace_extension(".spd");
    // The command's own line names the folder being made; the new title's
    // line says what was made.
    const fs::path here = fs::current_path(error);
    std::fflush(stdout);
    const int shown = ::dup(STDOUT_FILENO);
    if (FILE* nowhere = std::fopen("/dev/null", "w")) {
      ::dup2(::fileno(nowhere), STDOUT_FILENO);
      std::fclose(nowhere);
    }
    const int status = convert->Execute({spread.string(), twin.string()});
    std::fflush(stdout);
    if (shown >= 0) {
      ::dup2(shown, STDOUT_FILENO);
      ::close(shown);
    }
    fs::current_path(here, error);
    if (status != 0) return false;
  }
  QVR::CMetaInfo meta(made.string());
  unsigned long productId;
  std::string partNumber;
  IdsOf(book, &productId, &partNumber);
  meta.SetProductId(productId);
  meta.SetPartNumber(partNumber);
  if (!meta.Save()) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s/MetaInfo.json\n", made.c_str());
    return false;
  }
  std::printf("%s: a new title, its book %s in Data/%s, product id %lu, part number %s\n", shown.c_str(), book.c_str(),
              book.c_str(), productId, partNumber.c_str());
  return true;
}

int RunNew(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) {
    std::fprintf(stderr, "usage: storyloom-tool title new %s\n", kUsage);
    return 2;
  }
  const std::string& book = args[0];
  if (!IsBookName(book)) {
    std::fprintf(stderr, "storyloom-tool: %s is no book name: a letter, then letters and digits (32 at most)\n",
                 book.c_str());
    return 2;
  }
  const std::string starter = args.size() == 3 ? args[2] : STARTER_DIR;
  if (!ToolCommand::InputIsTitle(starter)) return 1;
  std::error_code error;
  const fs::path out = fs::absolute(args[1], error);
  if (fs::exists(fs::symlink_status(out, error))) {
    std::fprintf(stderr, "storyloom-tool: %s is there already: the new title goes into a folder not yet made\n",
                 args[1].c_str());
    return 1;
  }
  // Made beside its place and moved there whole: a title half made is never
  // left under its name.
  const fs::path partial = out.string() + ".partial-" + std::to_string(::getpid());
  if (!Make(fs::absolute(starter, error), partial, book, args[1])) {
    fs::remove_all(partial, error);
    return 1;
  }
  fs::rename(partial, out, error);
  if (error) {
    std::fprintf(stderr, "storyloom-tool: cannot make %s: %s\n", args[1].c_str(), error.message().c_str());
    fs::remove_all(partial, error);
    return 1;
  }
  return 0;
}

const ToolCommand kNew("title", "new", kUsage, RunNew);

}  // namespace
