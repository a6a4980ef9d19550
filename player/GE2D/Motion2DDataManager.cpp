#include "GE2D/Motion2DDataManager.h"

#include <cstring>
#include <fstream>
#include <string>

#include "Base/Singleton.h"
#include "GE2D/Motion2DData.h"
#include "TitleFile.h"
#include "TitlePath.h"

namespace {

std::string& MotionFolder() {
  static std::string folder = Motion2DDataManager::kDefaultMotionFolder;
  return folder;
}

// A track list line is read with at most this many characters.
constexpr std::size_t kMaxListLine = 259;

bool IsLineEnd(char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

const char Motion2DDataManager::kDefaultMotionFolder[] = "Data/MotionTrack/";

Motion2DDataManager::Motion2DDataManager() { reLoadMotionName2ID(); }

Motion2DDataManager& Motion2DDataManager::instance() {
  return Singleton<Motion2DDataManager, Tag_Singleton_Auto>::instance();
}

int Motion2DDataManager::add(const std::string& name) {
  if (const int id = addReference(name)) return id;
  Motion2DData* data = new Motion2DData(name);
  if (!data->load(name.c_str())) {
    delete data;
    return 0;
  }
  return insert(data);
}

Motion2DData* Motion2DDataManager::getMotion(int id) const { return static_cast<Motion2DData*>(findItem(id)); }

const char* Motion2DDataManager::getMotionNameByID(int trackNumber) const {
  if (trackNumber < 0 || static_cast<std::size_t>(trackNumber) >= mTrackNames.size()) return nullptr;
  return mTrackNames[trackNumber].c_str();
}

int Motion2DDataManager::LoadMotionName2ID(const char* file) {
  mTrackNames.clear();
  std::string resolved;
  if (!file || !TitlePath::Resolve(file, resolved) || !TitleFile::Admit(resolved)) return 0;
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return 0;
  std::string line;
  while (std::getline(in, line)) {
    // getline drops the line feed; count it as the line's own character
    // when it was there, as a line read whole would hold it.
    if (!in.eof()) line.push_back('\n');
    // The rest of an overlong line is dropped, not taken as a further name.
    if (line.size() > kMaxListLine) line.resize(kMaxListLine);
    if (line.size() <= 2) continue;
    for (int i = 0; i < 2 && !line.empty() && IsLineEnd(line.back()); ++i) line.pop_back();
    mTrackNames.push_back(line);
  }
  return 1;
}

int Motion2DDataManager::reLoadMotionName2ID() {
  return LoadMotionName2ID((MotionFolder() + "/MotionTrack.txt").c_str());
}

bool Motion2DDataManager::setMotionFolder(const char* folder) {
  if (!folder || std::strlen(folder) > kMaxFolderLength) return false;
  MotionFolder() = folder;
  return true;
}

const char* Motion2DDataManager::getMotionFolder() { return MotionFolder().c_str(); }
