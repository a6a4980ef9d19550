// The spread monitor's XML readers: the input is read as a book description
// "BookConfig.xml" (with a fixed spread description) and as the spread
// description of spread 0 and of spread 1 (with a fixed book description),
// each loaded whole into a monitor and unloaded again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "IStage/Core/ISSpreadMonitor.h"

namespace {

char const kBook[] =
    "<Book><LoadingScene>L.xui</LoadingScene><LoadingSceneSkin>LS.xui</LoadingSceneSkin>"
    "<Spread Id=\"0\" FilePath=\"S/\" Name=\"S.xml\"/><Spread Id=\"1\" FilePath=\"S/\" Name=\"S.xml\"/>"
    "<MiniGame SpreadId=\"1\" PageId=\"1\" Name=\"G\" FilePath=\"G.xml\"/></Book>";
char const kSpread[] =
    "<Spread><XuiFile>S.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>A</AudioFolderPath>"
    "<Page Id=\"1\"><G Level=\"0\" Type=\"\"><A><Animation Id=\"1\" ControlType=\"0\" Type=\"0\" TriggerType=\"0\""
    " SourceName=\"P\" StartFrameLabel=\"Go\"/></A><B/><C/><D/><E/></G></Page></Spread>";

void Put(char const* path, std::uint8_t const* data, std::size_t size) {
  if (FILE* f = std::fopen(path, "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

void Put(char const* path, char const* text) {
  Put(path, reinterpret_cast<std::uint8_t const*>(text), std::string(text).size());
}

void LoadBoth() {
  for (int spread = 0; spread < 2; ++spread) {
    IStage::ISSpreadMonitor monitor;
    monitor.Load("F", spread, 2);
    monitor.loadAllPageInfoFromXML(spread, 1);
    monitor.reInit();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One title folder for the whole run, removed at exit.
  static std::string folder;
  static bool const ready = [] {
    char pattern[] = "/tmp/fuzz_spread_xml-XXXXXX";
    if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) return false;
    folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
    std::error_code ec;
    std::filesystem::create_directories("Data/F/S", ec);
    return !ec;
  }();
  if (!ready) return 0;
  Put("Data/F/BookConfig.xml", data, size);
  Put("Data/F/S/S.xml", kSpread);
  LoadBoth();
  Put("Data/F/BookConfig.xml", kBook);
  Put("Data/F/S/S.xml", data, size);
  LoadBoth();
  return 0;
}
