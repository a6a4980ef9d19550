#include "GameState/StoryloomApp.h"

#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "Base/Trace.h"
#include "BaseFramework/AppCallbacks.h"
#include "BaseFramework/AppGameManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "GameState/StoryloomGameState.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/ISCore_Log.h"
#include "Platform/Morvanta/TzApp.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "UserArchive/TitleArchiver.h"
#include "XmlFile.h"

// The title's game state, from the Enter hook to the Exit hook.
StoryloomGameState* g_pGameStates = nullptr;

namespace Storyloom {

// The scene demo drives the framework itself; the engine stays off then.
bool SceneDemoConfigured() {
  std::string demo;
  return gConfigFile.getProperty_String("Debug.SceneDemo", demo) && !demo.empty();
}

namespace {

// Where "StartBook" is written, as "FILE:LINE" (the configuration that was
// loaded: the compiled form has no lines).
std::string StartBookPlace() {
  std::error_code ec;
  if (std::filesystem::is_regular_file("Data/config.par", ec)) return "Data/config.par";
  TiXmlDocument document;
  int line = 0;
  if (XmlFile::LoadTitleFile(document, "Data/config.xml")) {
    for (const TiXmlNode* node = document.RootElement(); node && !line;) {
      const TiXmlElement* e = node->ToElement();
      if (e && e->Attribute("name") && std::strcmp(e->Attribute("name"), "StartBook") == 0 && e->Attribute("value"))
        line = e->Row();
      // Depth first through the whole document.
      if (node->FirstChild()) {
        node = node->FirstChild();
        continue;
      }
      while (node && !node->NextSibling()) node = node->Parent();
      if (node) node = node->NextSibling();
    }
  }
  return "Data/config.xml:" + std::to_string(line);
}

}  // namespace

bool BookStartable() {
  std::string book;
  if (!StoryloomConfig::GetParam<std::string>(book, "Root.StartBook") || book.empty()) {
    std::error_code ec;
    const char* loaded =
        std::filesystem::is_regular_file("Data/config.par", ec) ? "Data/config.par" : "Data/config.xml";
    reportFailure("%s: no \"Root.StartBook\": the configuration names no book to start", loaded);
    return false;
  }
  ConfigTreeNode* books = nullptr;
  for (ConfigTreeNode* node = gConfigFile.getRoot(); node && !books; node = node->nextSibling)
    if (node->name == "Book") books = node;
  if (!books || !books->findChild(book.c_str())) {
    reportFailure("%s: \"StartBook\" names the book \"%s\", which has no node under Book", StartBookPlace().c_str(),
                  book.c_str());
    return false;
  }
  // A book whose description is missing still starts (its spreads say so as
  // they open); one that is there but does not read cannot open a page.
  std::string description;
  std::error_code ec;
  if (!TitlePath::Resolve("Data/" + book + "/BookConfig.xml", description) || !TitleFile::Admit(description) ||
      !std::filesystem::is_regular_file(description, ec))
    return true;
  TiXmlDocument document;
  const bool loaded = XmlFile::LoadTitleFile(document, description);
  if (loaded && document.RootElement()) return true;
  // A refusal at the door is told there; the load always tells its failure.
  if (!loaded && !document.Error()) return false;
  int row = document.ErrorRow();
  if (row <= 0 && document.Error()) {
    // An error at the end of the file (one cut short) carries no row: it is
    // at the last line that holds anything.
    std::ifstream file(description);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
      if (line.find_first_not_of(" \t\r") != std::string::npos) row = number;
  }
  reportFailure("%s:%d: the book description does not load: %s", description.c_str(), row,
                document.Error() ? document.ErrorDesc() : "it has no root element");
  return false;
}

long Enter() {
  // A title whose book cannot open would show a dark screen: it does not start.
  if (!SceneDemoConfigured() && !BookStartable()) return 1;
  LoadTitleArchive(*GetTitleArchiver());
  g_pGameStates = new StoryloomGameState;
  if (!SceneDemoConfigured()) ISCore_Init_Context(nullptr);
  appGet()->LaunchGameState(g_pGameStates);
  ApplyTraceLevel();
  ISCore_CreateLogging();
  ISCore_LogTitleStart();
  return 0;
}

long Exit() {
  ISCore_LogTitleExit();
  ISCore_DestroyLogging();
  if (g_pGameStates) {
    delete g_pGameStates;
    g_pGameStates = nullptr;
  }
  return 0;
}

void ApplyTraceLevel() {
  unsigned level = 0;
  if (StoryloomConfig::GetParam<unsigned int>(level, "Debug.TraceLevel")) setTraceLevel(level);
}

long Update(const float&) {
  ISCore_KeepProgress();
  return 0;
}
long Render() { return 0; }
long MsgHandle(const InputMessage&) { return 0; }
long Error(const char*, int) { return 0; }
long Resize(int, int, int width, int height) {
  ISCore_Resize(width, height);
  return 0;
}
long PowerLow() {
  ISCore_SaveAll();
  return 0;
}
long SuspendApp() { return 0; }
long ResumeApp() {
  ISCore_ResumeAmbientAudio();
  return 0;
}

}  // namespace Storyloom

void appInitHook() {
  appSetEnterCallback(Storyloom::Enter);
  appSetExitCallback(Storyloom::Exit);
  appSetUpdateCallback(Storyloom::Update);
  appSetRenderCallback(Storyloom::Render);
  appSetMsgHandleCallback(Storyloom::MsgHandle);
  appSetErrorCallback(Storyloom::Error);
  appSetResizeCallback(Storyloom::Resize);
  appPowerLowCallback(Storyloom::PowerLow);
  appSuspendCallback(Storyloom::SuspendApp);
  appResumeCallback(Storyloom::ResumeApp);
}

extern "C" __attribute__((visibility("default"))) CAppInterfacePtr CreateApp(void* parameter) {
  TzApp::SetInitHook(&appInitHook);
  TzApp* app = new TzApp(parameter);
  try {
    return CAppInterfacePtr(app);
  } catch (...) {
    delete app;
    throw;
  }
}
