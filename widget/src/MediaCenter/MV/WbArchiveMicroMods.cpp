// The content scan of the storage archive: the current player's downloaded
// content folders become content modules, and their status words live in the
// module-state file of the media index folder.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ConfigSystem/CameraConfig.h"
#include "MediaCenter/MV/WbArchive.h"
#include "MediaCenter/MicroModApplication.h"
#include "MediaCenter/MicroModBlorvex.h"
#include "MediaCenter/MicroModCutOut.h"
#include "MediaCenter/MicroModFizzograph.h"
#include "MediaCenter/MicroModLumbrisk.h"
#include "MediaCenter/MicroModTalvenor.h"
#include "MediaCenter/MicroModVellomar.h"
#include "QVR/CMetaInfo.h"
#include "QVR/CMicroDownloads.h"
#include "fopenAtomic.h"

namespace {

// Every listed module starts from this state; the file may change it.
const int32_t kDefaultMicroModState = 1;
// The reader keeps a package id with its terminator in a buffer of this size;
// a longer id ends the read.
const size_t kPackageIdBufferSize = 1024;

bool ReadU32(FILE* file, uint32_t& value) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
  value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The "FunlibType" values of the built-in apps.
MicroMod* NewMicroModOfKind(const std::string& kind) {
  if (kind == "Pindler") return new MicroModCutOut();
  if (kind == "Application") return new MicroModApplication();
  if (kind == "Blorvex") return new MicroModBlorvex();
  if (kind == "Vellomar") return new MicroModVellomar();
  if (kind == "Lumbrisk") return new MicroModLumbrisk();
  if (kind == "Talvenor") return new MicroModTalvenor();
  if (kind == "Fizzograph") return new MicroModFizzograph();
  return nullptr;
}

// The modules that read their "MicroModsConfig.xml" are listed whatever it holds.
template <class Module>
void LoadConfigured(Module* module, const std::string& root) {
  module->SetMicroModPath(root);
  module->LoadMicroModFromFile();
}

}  // namespace

void WbArchive::ReleaseMicroMods() {
  for (MicroMod* module : mMicroModList) delete module;
  mMicroModList.clear();
}

bool WbArchive::GetMicroModsByType(EMicroModType type, std::vector<MicroMod*>& out) {
  out.clear();
  for (MicroMod* module : mMicroModList)
    if (module->mType == type) out.push_back(module);
  return !out.empty();
}

bool WbArchive::GetMicroModes(std::vector<MicroMod*>& out) {
  out.clear();
  for (int type = eMMT_CutOut; type <= eMMT_Fizzograph; ++type)
    for (MicroMod* module : mMicroModList)
      if (module->mType == type) out.push_back(module);
  return !out.empty();
}

MicroMod* WbArchive::NewMicroMod(const std::string& folder) const {
  const QVR::CMetaInfo meta(folder);
  MicroMod* module = NewMicroModOfKind(meta.GetTagString("FunlibType").raw());
  if (module == nullptr) return nullptr;
  const std::string root = folder + "/";
  switch (module->mType) {
    case eMMT_CutOut:
      static_cast<MicroModCutOut*>(module)->mTemplatePath = root + "Templates/";
      break;
    case eMMT_Application: {
      MicroModApplication* application = static_cast<MicroModApplication*>(module);
      application->mAppSoPath = root + meta.GetTagString("AppSo").raw();
      // Listed without its menu (null textures) when one is missing; the
      // loader says which.
      application->LoadMenuTexFrom(root);
      break;
    }
    case eMMT_Blorvex: {
      MicroModBlorvex* game = static_cast<MicroModBlorvex*>(module);
      game->mBackgroundPath = root + "GameBG/";
      game->mUserShipPath = root + "GameShip/UserShip/";
      game->mEnemyShipPath = root + "GameShip/EnemyShip/";
      break;
    }
    case eMMT_Vellomar: {
      MicroModVellomar* music = static_cast<MicroModVellomar*>(module);
      music->mMusicFolder = root + "Musics/";
      GetAllFileNameInPath(music->mMusicFolder, "", music->mMusicFiles, 0);
      break;
    }
    case eMMT_Lumbrisk:
      LoadConfigured(static_cast<MicroModLumbrisk*>(module), root);
      break;
    case eMMT_Talvenor:
      LoadConfigured(static_cast<MicroModTalvenor*>(module), root);
      break;
    case eMMT_Fizzograph:
      LoadConfigured(static_cast<MicroModFizzograph*>(module), root);
      break;
  }
  module->mPackageId = meta.GetPackageId().raw();
  return module;
}

void WbArchive::TryToLoadMicroMods() {
  ReleaseMicroMods();
  const QVR::CMicroDownloads downloads;
  for (const Glib::ustring& given : downloads.get(CSystemData::Instance()->GetCurrentPlayerID())) {
    std::string folder = given.raw();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (MicroMod* module = NewMicroMod(folder)) mMicroModList.push_back(module);
  }
  ApplyMicroModStates();
}

std::string WbArchive::MicroModStatePath() const {
  CameraConfig* config = CameraConfig::sInstancePtr();
  if (config == nullptr) return "";
  const std::string saved = config->getCurrentPath();
  config->setCurrentPath("Archive");
  std::string name;
  config->getProperty_String("ArchiveDataFileName", name);
  config->setCurrentPath(saved.c_str());
  // The name comes from title data: it may only name a file of the index
  // folder, never the folder itself or a place outside it.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    if (!name.empty()) printf("[WbArchive][MicroModStatePath] refused module-state file name %s\n", name.c_str());
    return "";
  }
  return mFileIndexPath + name;
}

void WbArchive::ApplyMicroModStates() {
  for (MicroMod* module : mMicroModList) module->mState = kDefaultMicroModState;
  const std::string path = MicroModStatePath();
  if (path.empty()) return;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  // Every step reads what the file holds, so a count or length larger than
  // the file ends the read after the complete records before it.
  uint32_t count = 0;
  ReadU32(file, count);
  char packageId[kPackageIdBufferSize];
  for (uint32_t record = 0; record < count; ++record) {
    uint32_t length = 0, state = 0;
    if (!ReadU32(file, length) || length >= kPackageIdBufferSize) break;
    if (std::fread(packageId, 1, length, file) != length || !ReadU32(file, state)) break;
    const std::string id(packageId, length);
    for (MicroMod* module : mMicroModList) {
      if (module->mPackageId == id) {
        module->mState = static_cast<int32_t>(state);
        break;
      }
    }
  }
  std::fclose(file);
}

std::string WbArchive::MicroModStateBytes() const {
  // A record reaches the first module of its package id, so a later module
  // with the same id would overwrite the first one's state when read back;
  // and an id the reader cannot hold would end the read of every later one.
  std::string records;
  uint32_t count = 0;
  for (size_t i = 0; i < mMicroModList.size(); ++i) {
    const MicroMod* module = mMicroModList[i];
    if (module->mPackageId.size() >= kPackageIdBufferSize) continue;
    bool earlier = false;
    for (size_t j = 0; j < i && !earlier; ++j) earlier = mMicroModList[j]->mPackageId == module->mPackageId;
    if (earlier) continue;
    PutU32(records, static_cast<uint32_t>(module->mPackageId.size()));
    records += module->mPackageId;
    PutU32(records, static_cast<uint32_t>(module->mState));
    ++count;
  }
  std::string bytes;
  PutU32(bytes, count);
  return bytes + records;
}

void WbArchive::WriteMicroModInformation() {
  const std::string path = MicroModStatePath();
  if (path.empty()) return;
  const std::string bytes = MicroModStateBytes();
  FILE* file = fopenAtomic(path.c_str(), "wb");
  if (file == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    fabortAtomic(file);
    printf("[WbArchive][WriteMicroModInformation] cannot write %s\n", path.c_str());
    return;
  }
  if (fcloseAtomic(file) != 0) printf("[WbArchive][WriteMicroModInformation] cannot replace %s\n", path.c_str());
  sync();
}
