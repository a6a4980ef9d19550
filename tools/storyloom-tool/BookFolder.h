#pragma once
#include <string>

// A file inside a title's book folder "TITLE/Data/BOOK/...": the tools work
// from the title folder, so that the player's own readers see the paths
// they would see on the device.
struct BookFolder {
  std::string title;     // absolute path of the title folder
  std::string book;      // the book's name
  std::string relative;  // the file's path from the title folder: "Data/BOOK/..."

  // `bookFolder` is the folder that holds "BookConfig.xml" and, with the
  // title's "Data" folder above it, stands somewhere above `file`. False
  // with a message when the layout is not that.
  static bool Find(const std::string& file, const std::string& bookFolder, BookFolder& out, std::string& error);
  // Makes the title folder the working directory and loads its
  // configuration when it has one.
  bool Enter() const;
};
