#include "BookFolder.h"

#include <filesystem>
#include <system_error>

#include "ConfigSystem/ConfigFile.h"

bool BookFolder::Find(const std::string& file, const std::string& bookFolder, BookFolder& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path book = fs::weakly_canonical(fs::absolute(bookFolder, ec), ec);
  const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec || !fs::exists(book / "BookConfig.xml")) {
    error = "has no BookConfig.xml in its book folder " + book.string();
    return false;
  }
  if (book.parent_path().filename() != "Data") {
    error = "is not inside a title's Data folder (" + book.string() + ")";
    return false;
  }
  const fs::path relative = target.lexically_relative(book);
  if (relative.empty() || *relative.begin() == "..") {
    error = "is not inside its book folder " + book.string();
    return false;
  }
  out.title = book.parent_path().parent_path().string();
  out.book = book.filename().string();
  out.relative = (fs::path("Data") / out.book / relative).generic_string();
  return true;
}

bool BookFolder::Enter() const {
  std::error_code ec;
  std::filesystem::current_path(title, ec);
  if (ec) return false;
  gConfigFile.load("Data/config");
  return true;
}
