#pragma once
#include <filesystem>
#include <fstream>
#include <string>

// Writes a text file below the working directory, making its folders.
inline void WriteTitleFile(std::string const& path, std::string const& text) {
  std::filesystem::path const folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path) << text;
}

// The book "B" at "Data/B/" with a "MiniGame" entry for spread 1 page 2 whose
// game description names the inner spread; the first entry's description
// does not read.
inline void WriteStepGameBook(std::string const& innerSpread) {
  WriteTitleFile("Data/B/BookConfig.xml",
                 "<Book><MiniGame SpreadId=\"1\" PageId=\"2\" FilePath=\"MiniGame\\Missing.xml\"/>"
                 "<MiniGame SpreadId=\"1\" PageId=\"3\" FilePath=\"MiniGame/Other.xml\"/>"
                 "<MiniGame SpreadId=\"1\" PageId=\"2\" FilePath=\"MiniGame\\Game1.xml\"/></Book>");
  WriteTitleFile("Data/B/MiniGame/Game1.xml",
                 "<Game><GameInnerSpreadFile>MiniGame\\Inner\\Spread.xml</GameInnerSpreadFile></Game>");
  WriteTitleFile("Data/B/MiniGame/Inner/Spread.xml", innerSpread);
}

// One inner spread around the given steps.
inline std::string InnerSpread(std::string const& steps) {
  return "<Spread><XuiFile>Game.xui</XuiFile><XuiSkinFile>GameSkin.xui</XuiSkinFile>"
         "<AudioFolderPath>Audio\\MG1</AudioFolderPath><Page Id=\"1\"><Events Level=\"2\" Type=\"9\">" +
         steps + "</Events></Page></Spread>";
}
