// The voice-recording widget: started over the player with the page's
// recording file and the book's time limit; it ends itself
// (ISCore_UnloadLarkspur does nothing).
#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <string>

#include "CAppManager.h"
#include "CSystemData.h"
#include "IStage/Core/ISCore.h"
#include "QVR/CJSonFile.h"
#include "StoryloomConfig/StoryloomConfig.h"

namespace {
// Looks the widget up, fills a JSON parameter object with the output file and the time limit, and
// pushes the widget as an app. The output file joins two helpers: a folder in the current player's
// local data below the current package ID, and a name built from the current spread and page.
char const kWidgetName[] = "Larkspur";
char const kRecordFolder[] = "RecordAudios";
char const kRecordTimeKey[] = "Book.RecordTimeSecond";
}  // namespace

std::string ISCore_GetAudioPathByPlatform() {
  CSystemData* system = CSystemData::Instance();
  const std::string relative = system->GetCurrentGamePackageID().raw() + "/" + kRecordFolder + "/";
  return system->GetLocalDataPath(system->GetCurrentPlayerID(), relative).raw();
}

// Spread 3, page 2 gives "3_2.wav", so the same page yields the same name each time. Two
// 11-character ints, the underscore, the extension and the terminator need 28 of the 32 bytes.
std::string ISCore_GetAudioNameBySpread() {
  char name[32];
  std::snprintf(name, sizeof name, "%d_%d.wav", ISCore_GetSpreadIndex(), ISCore_GetPageId());
  return name;
}

// Returns 1 when the widget was pushed, 0 when it is not found and -1 when the push fails.
int ISCore_LoadLarkspur() {
  const Glib::ustring path = CSystemData::Instance()->FindWidget(kWidgetName);
  if (path.empty()) return 0;
  int limit = 0;
  // Without the setting the widget is still started, with a limit of 0.
  if (!StoryloomConfig::GetParam<int>(limit, kRecordTimeKey)) limit = 0;
  boost::shared_ptr<QVR::CJSonFile> params(new QVR::CJSonFile);
  QVR::Value& root = params->GetRoot();
  root["usedopengl"] = QVR::Value(true);
  root["audiofilename"] = QVR::Value((ISCore_GetAudioPathByPlatform() + ISCore_GetAudioNameBySpread()).c_str());
  root["limittime"] = QVR::Value(limit);
  return CAppManager::Instance()->PushApp(path, &params) == 0 ? 1 : -1;
}
