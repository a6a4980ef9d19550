// "book info": what the player reads from a book description
// "BookConfig.xml": the book folder, the loading scene, every spread's
// description (and whether it and its compiled twin are there), the
// mini-games.
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/File.h"
#include "Base/Trace.h"
#include "BookFolder.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISSpreadData.h"
#include "ToolCommand.h"
#include "XmlFile.h"

namespace {

char const* presence(const std::string& path) { return File::isFileExist(path.c_str()) ? "present" : "missing"; }

int runInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool book info TITLE/Data/BOOK/BookConfig.xml\n", stderr);
    return 2;
  }
  setTraceLevel(0);
  const std::string bookFolder = std::filesystem::path(args[0]).parent_path().string();
  BookFolder folder;
  std::string error;
  if (!BookFolder::Find(args[0], bookFolder.empty() ? "." : bookFolder, folder, error) || !folder.Enter()) {
    std::fprintf(stderr, "storyloom-tool: %s %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  TiXmlDocument config;
  const TiXmlElement* root = nullptr;
  if (!XmlFile::LoadOwnFile(config, folder.relative) || !(root = config.FirstChildElement())) {
    std::fprintf(stderr, "storyloom-tool: %s is not a readable book description\n", args[0].c_str());
    return 1;
  }
  IStage::ISSpreadMonitor monitor;
  monitor.loadBookConfig(folder.book);
  std::printf("book: %s\n", folder.book.c_str());
  std::printf("book folder: \"%s\"\n", monitor.m_sBookPath.c_str());
  std::printf("loading scene: \"%s\"\n", monitor.m_nSpreadResource.m_sPath5.c_str());
  std::printf("loading scene skin: \"%s\"\n", monitor.m_nSpreadResource.m_sPath6.c_str());
  std::vector<int> ids;
  for (const TiXmlElement* e = root->FirstChildElement("Spread"); e; e = e->NextSiblingElement("Spread")) {
    int id = 0;
    if (e->QueryIntAttribute("Id", &id) == TIXML_SUCCESS) ids.push_back(id);
  }
  std::printf("spreads: %d\n", monitor.m_nSpreadCount);
  for (const int id : ids) {
    const std::string path = monitor.getSpreadXmlPath(id);
    const std::string twin = IStage::SpreadData::convFName(path);
    std::printf("  spread %d: \"%s\" (%s, twin %s)\n", id, path.c_str(), presence(path), presence(twin));
  }
  std::printf("numbered from 0: %s\n", monitor.m_nSpreadIdFromZero ? "yes" : "no");
  std::printf("mini-games: %zu\n", monitor.m_nMiniGameInfoList.size());
  for (const IStage::MinigameInfo* game : monitor.m_nMiniGameInfoList)
    std::printf("  mini-game %d: spread %d page %d name \"%s\" file \"%s\"\n", game->m_nIndex, game->m_nSpreadId,
                game->m_nPageId, game->m_sName.c_str(), game->m_sFilePath.c_str());
  return 0;
}

const ToolCommand kInfo("book", "info",
                        "TITLE/Data/BOOK/BookConfig.xml   print a book description's spreads and mini-games", runInfo,
                        1, ToolCommand::Input::Xml);

}  // namespace
