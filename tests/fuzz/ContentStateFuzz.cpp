// The content scan's module-state file against a scanned list of modules:
// each input is the file; the states it gives must survive the writer's
// bytes and a second read unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigSystem/CameraConfig.h"
#include "MediaCenter/MV/WbArchive.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

struct Device {
  TempFolder folder{"/dev/shm"};
  WbArchive archive;
  std::string stateFile;
};

Device* gDevice = nullptr;

void AddContent(const std::string& downloads, const std::string& folder, const char* kind, const char* packageId) {
  std::filesystem::create_directories(downloads + folder);
  WriteAll(downloads + folder + "/MetaInfo.json",
           std::string("{\"packageId\": \"") + packageId + "\", \"tagStrings\": {\"FunlibType\": \"" + kind + "\"}}");
}

std::vector<int32_t> States() {
  std::vector<int32_t> states;
  for (const MicroMod* module : gDevice->archive.mMicroModList) states.push_back(module->mState);
  return states;
}

void Put(const uint8_t* data, size_t size) {
  if (FILE* file = std::fopen(gDevice->stateFile.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The scan reports on standard output; the fuzzer's reports go to standard error.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  gDevice = new Device();
  // The scratch device goes with the process.
  std::atexit([] { delete gDevice; });
  ZuliHost::DeviceStorage::Get().Configure(gDevice->folder / "device", 1);
  const std::string config = gDevice->folder / "CamCfg.xml";
  WriteAll(config,
           "<Config><node name=\"Archive\" nodeType=\"childNode\"><group nodeType=\"nodeProperty\">"
           "<p name=\"ArchiveDataFileName\" type=\"string\" value=\"modules.dat\"/></group></node></Config>");
  CameraConfig::sCreate()->loadFromXMLFile(config.c_str());
  const std::string downloads = ZuliHost::DeviceStorage::Get().Root() + "Players/1/Downloads/";
  AddContent(downloads, "a", "Pindler", "a");
  AddContent(downloads, "b", "Blorvex", "bb");
  AddContent(downloads, "c", "Vellomar", "twin");
  AddContent(downloads, "d", "Pindler", "twin");
  AddContent(downloads, "e", "Pindler", "a.longer.package.id");
  gDevice->archive.Initialize(4);
  gDevice->archive.TryToLoadMicroMods();
  gDevice->stateFile = gDevice->archive.MicroModStatePath();
  if (gDevice->archive.mMicroModList.size() != 5 || gDevice->stateFile.empty()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Put(data, size);
  gDevice->archive.ApplyMicroModStates();
  const std::vector<int32_t> read = States();
  // What the writer would store, put in place without its sync of the whole
  // disk on every run.
  const std::string written = gDevice->archive.MicroModStateBytes();
  Put(reinterpret_cast<const uint8_t*>(written.data()), written.size());
  for (MicroMod* module : gDevice->archive.mMicroModList) module->mState = 0;
  gDevice->archive.ApplyMicroModStates();
  if (States() != read) std::abort();
  return 0;
}
