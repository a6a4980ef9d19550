// Entering, launching and leaving a mini-game. The context keeps the return
// point from the entry to the leave; the game's scene lives on layer 6.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/StringHelpers.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISMGSceneInitData.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/XFontManager.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "UserProfile/PlayerProfile.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiSceneBinary.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {
ISLoadStepByStepScene GLoadStepByStepScene = nullptr;
ISRunsOnPage GRunsOnPage = nullptr;
ISWorldPictures GWorldPictures = nullptr;
}  // namespace IStage

using IStage::g_pIStageContext;
using IStage::kISFail;

namespace {

#define MINIGAME_TRACE(...)                                      \
  do {                                                           \
    TraceCategoryGuard category(1);                              \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

constexpr unsigned kGLNearest = 0x2600;
constexpr unsigned kGLClampToEdge = 0x812F;
constexpr int kQueuedLoading = 1;
constexpr int kBranchChoicePage = 1;

void ReleaseUploadedAhead() {
  if (GLTextureManager* textures = Singleton<GLTextureManager, Tag_Singleton_Manual>::instance_)
    textures->ReleaseUploadedAhead();
}

IStage::ISSpreadMonitor* Monitor() { return g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr; }

std::string Slashed(std::string text) {
  tTransPath(text);
  return text;
}

// A text key below the mini-game's prefix; missing or not text leaves out.
void ReadGameKey(std::string const& prefix, char const* key, std::string& out) {
  StoryloomConfig::GetParam<std::string>(out, (prefix + key).c_str());
}

std::string BookKey(char const* key) {
  std::string value;
  StoryloomConfig::GetBookParam<std::string>(value, key, ISCore_GetBookName());
  return value;
}

// The texture manager's settings, set for a batch of loads and put back.
class TextureSettings {
 public:
  TextureSettings(bool nearestClamp) : m_manager(gxGetTextureManager()) {
    m_mode = m_manager.GetLoadingMode();
    m_param = m_manager.GetDefaultParam();
    m_manager.SetLoadingMode(kQueuedLoading);
    if (nearestClamp) m_manager.SetDefaultParam(GLTexture::TextureParam{kGLNearest, kGLClampToEdge});
  }
  ~TextureSettings() {
    m_manager.SetLoadingMode(m_mode);
    m_manager.SetDefaultParam(m_param);
  }
  TextureSettings(TextureSettings const&) = delete;
  TextureSettings& operator=(TextureSettings const&) = delete;

 private:
  GLTextureManager& m_manager;
  int m_mode;
  GLTexture::TextureParam m_param;
};

// The canvas's size, when it answers the size query.
void CanvasSize(float& width, float& height) {
  _XUIOBJ* canvas = ISCore_GetCanvas();
  if (!canvas) return;
  XUIMessage message;
  XUIMessageGetBounds bounds{};
  XuiMessageGetBounds(&message, &bounds);
  if (XuiSendMessage(canvas, &message) >= 0 && message.bHandled) {
    width = bounds.cx;
    height = bounds.cy;
  }
}

// The return point of an entry from a page (not from the menu, not resumed).
void ReturnPointFromPage(int spread, int page) {
  IStage::IStageContext& context = *g_pIStageContext;
  IStage::ISSpreadMonitor* monitor = Monitor();
  int const pages = monitor ? monitor->GetTotalPageNum() : -1;
  bool branchPage = false;
  if (monitor) {
    std::vector<IStage::PageInfo*> const& list = monitor->m_nPageInfoList;
    if (page >= 1 && static_cast<std::size_t>(page) <= list.size() && list[page - 1])
      branchPage = list[page - 1]->m_nType == kBranchChoicePage;
  }
  if (page < pages) {
    context.m_nMiniGameReturnSpread = spread;
    context.m_nMiniGameReturnPage = branchPage ? page : page + 1;
  } else if (page == pages) {
    if (branchPage) {
      context.m_nMiniGameReturnSpread = spread;
      context.m_nMiniGameReturnPage = page;
    } else {
      context.m_nMiniGameReturnSpread = GetTitleArchiver()->data_of<ArchiveReadingPath>()->getNextSpreadId(spread);
      context.m_nMiniGameReturnPage = 1;
    }
  }
}

// A resolved title path that is there: a scene file also as its binary twin.
bool TitleHolds(std::string const& resolved) {
  std::error_code ec;
  std::size_t const xui = resolved.rfind(".xui");
  bool const scene = xui != std::string::npos && xui + 4 == resolved.size();
  std::string const twin = scene ? resolved.substr(0, xui) + ".xub" : std::string();
  return std::filesystem::is_regular_file(resolved, ec) || (scene && std::filesystem::is_regular_file(twin, ec));
}

// A launch that failed once the book's spread was closed would leave layer 0
// empty: a running mini-game is left to its return point instead. The
// launch's failure is the result.
// A game waits for its scenes and reads its configuration as it starts: one
// of them missing or unreadable would leave it waiting for good. The launch
// refuses it with one line (the file's absence here, or its loader's reason)
// and the book goes on to the game's outro, as for any game refused.
bool GameFileThere(std::string const& path, char const* key) {
  std::string resolved;
  // A name leading outside the title has been refused with its own line.
  if (path.empty() || !TitlePath::Resolve(path, resolved)) return true;
  if (TitleHolds(resolved)) return true;
  TitleFile::Report(path, "no such file (named in " + gConfigFile.fileName() + " as the mini-game's \"" + key +
                              "\"): the game cannot start");
  return false;
}

// Reads the scene file a title path names and, with `pictures` (the folder
// the scene opens from), queues the pictures its elements name for decoding
// ahead, not in the frame the scene opens. False only for a scene file that
// is there and does not load.
bool ReadSceneAhead(std::string const& path, char const* pictures,
                    std::vector<XFontManager::AheadFont>* fonts = nullptr) {
  std::string resolved;
  if (path.empty() || !TitlePath::Resolve(path, resolved) || resolved.rfind(".xui") == std::string::npos ||
      !TitleHolds(resolved))
    return true;
  XUIObjectData* data = nullptr;
  if (XuiLoadObjectDataFromBinary(resolved.c_str(), &data) < 0 || !data) return false;
  if (pictures) Xui::XuiDecodeSceneImagesAhead(pictures, data);
  if (fonts) Xui::XuiCollectSceneFonts(data, *fonts);
  XUIObjectData_Destruct(data);
  XuiFree(data);
  return true;
}

bool GameSceneLoads(std::string const& path, char const* key, char const* pictures = nullptr) {
  return GameFileThere(path, key) && ReadSceneAhead(path, pictures);
}

// A skin is read only when its scene opens; its pictures, which it loads
// from its own folder, are decoded ahead as the scene's are. One that is not
// there or does not load is left to its scene, which says so.
void DecodeSkinAhead(std::string const& path, std::vector<XFontManager::AheadFont>* fonts = nullptr) {
  std::string resolved;
  std::error_code ec;
  if (path.empty() || !TitlePath::Resolve(path, resolved) || !std::filesystem::is_regular_file(resolved, ec)) return;
  XUIObjectData* data = nullptr;
  if (XuiLoadObjectDataFromBinary(resolved.c_str(), &data) < 0 || !data) return;
  std::size_t const separator = path.find_last_of("/\\");
  std::string const folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
  Xui::XuiDecodeSceneImagesAhead(folder.c_str(), data);
  if (fonts) Xui::XuiCollectSceneFonts(data, *fonts);
  XUIObjectData_Destruct(data);
  XuiFree(data);
}

void DecodeHudSkinAhead(MiniGameParams::Hud const& hud, std::vector<XFontManager::AheadFont>* fonts = nullptr) {
  if (!hud.skin.empty()) DecodeSkinAhead(hud.path + hud.skin, fonts);
}

// The HUD an entry names, read once for the launch and the intro alike.
MiniGameParams::Hud ReadHud(std::string const& prefix) {
  MiniGameParams::Hud hud;
  ReadGameKey(prefix, "HudPath", hud.path);
  ReadGameKey(prefix, "Hud", hud.scene);
  ReadGameKey(prefix, "HudSkin", hud.skin);
  ReadGameKey(prefix, "HudSkin2", hud.skin2);
  return hud;
}

// A page number of an entry's text, by the C rule without its overflow:
// no digits read as 0, a number past an int's range as its end.
int PageNumber(std::string const& text) {
  long const value = std::strtol(text.c_str(), nullptr, 10);
  return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// An XUI2 game's scene as its keys name it: the folder it opens from (""
// or ending in '/'), its file as the scene opens it (in that folder, or a
// title path of its own when it names a folder), the title path of that
// file and its skin's. False when one of them leaves the title.
struct GameScene {
  std::string named;  // the folder and file as the keys give them
  std::string folder, file, path, skin;
};

bool ReadGameScene(std::string const& prefix, GameScene& scene) {
  std::string base, file, skin;
  ReadGameKey(prefix, "BathPath", base);
  ReadGameKey(prefix, "XuiFile", file);
  ReadGameKey(prefix, "XuiSkin", skin);
  scene.named = base + file;
  bool const ownFolder = file.find_first_of("/\\") != std::string::npos;
  bool inside = base.empty() || TitlePath::Resolve(base, scene.folder);
  if (!scene.folder.empty()) scene.folder += "/";
  scene.path = ownFolder ? file : scene.folder + file;
  std::string resolvedFile;
  inside = inside && TitlePath::Resolve(scene.path, resolvedFile);
  inside = inside && (skin.empty() || TitlePath::Resolve(skin, scene.skin));
  scene.file = ownFolder ? resolvedFile : file;
  return inside;
}

// The pictures of the map a world game's node names, which its launch loads.
void DecodeWorldAhead(std::string const& prefix) {
  std::string node;
  ReadGameKey(prefix, "Path", node);
  GLTextureManager* textures = Singleton<GLTextureManager, Tag_Singleton_Manual>::instance_;
  if (!IStage::GWorldPictures || !textures || node.empty() || node.size() > 255) return;
  ConfigFile::PathScope const current(gConfigFile, node);
  textures->DecodeAhead(IStage::GWorldPictures());
}

// The intro shows for seconds before its start button launches the game:
// meanwhile the pictures of the game's first frames (its scene's and skin's,
// a world game's map's, its HUD's and the HUD skin's) are decoded ahead, one
// a frame, and then the fonts of their texts loaded, one a frame, so that
// neither the launch nor the frame the HUD opens in renders a font's atlas.
// What is missing or wrong is passed over here and reported by the launch.
void DecodeGameAhead(std::string const& id) {
  std::string const prefix = std::string("Book.") + ISCore_GetBookName() + "." + id + ".";
  std::string type;
  ReadGameKey(prefix, "Type", type);
  if (type != "XUI2" && type != "GE2D") return;
  ReleaseUploadedAhead();
  std::vector<XFontManager::AheadFont> fonts;
  if (type == "XUI2") {
    GameScene scene;
    if (!ReadGameScene(prefix, scene)) return;
    ReadSceneAhead(scene.path, scene.folder.c_str(), &fonts);
    DecodeSkinAhead(scene.skin, &fonts);
  } else {
    DecodeWorldAhead(prefix);
  }
  MiniGameParams::Hud const hud = ReadHud(prefix);
  ReadSceneAhead(hud.file(), hud.path.c_str(), &fonts);
  DecodeHudSkinAhead(hud, &fonts);
  if (XFontManager* manager = Singleton<XFontManager, Tag_Singleton_Manual>::instance_) manager->loadAhead(fonts);
}

int RefuseAtLaunch() {
  MINIGAME_TRACE("[MiniGame] %s is refused at launch\n", g_pIStageContext->m_sMiniGameName.c_str());
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
  return kISFail;
}

int BackToTheBook(int failure) {
  if (g_pIStageContext->m_bMiniGameRunning) ISCore_ExitMiniGame(IStage::eMiniGameExit_ToReturnPage);
  return failure;
}

}  // namespace

int ISCore_EnterMiniGame(int index, int fromHUD) {
  if (!g_pIStageContext) return kISFail;
  IStage::IStageContext& context = *g_pIStageContext;
  if (context.m_bMiniGameRunning || ISCore_InTransition(IStage::eLayer_Spread)) return kISFail;
  IStage::ISSpreadMonitor* monitor = Monitor();
  // A bad index would leave the book counting a mini-game that never shows.
  if (monitor && (index < 0 || static_cast<std::size_t>(index) >= monitor->m_nMiniGameInfoList.size())) return kISFail;
  if (ISCore_GetReadMode() == IStage::eReadMode_ReadToMe || ISCore_IsReadToMeEnable())
    ISCore_SetReadMode(IStage::eReadMode_ReadOnMyOwn, IStage::eReadToMeWish_Keep);
  ISCore_Interrupt();
  int const spread = ISCore_GetSpreadIndex();
  int const page = ISCore_GetPageId();
  context.m_bMiniGameRunning = 1;
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  mess->HoldSavedPlace(false);
  mess->mWord[ArchiveMess::eWord_MiniGameIndex] = index;
  context.m_bMiniGameFromHUD = fromHUD;
  if (fromHUD) {
    context.m_nMiniGameReturnSpread = spread;
    context.m_nMiniGameReturnPage = page;
  } else if (mess->mWord[ArchiveMess::eWord_SavedInMiniGame]) {
    context.m_nMiniGameReturnSpread = mess->mWord[ArchiveMess::eWord_MiniGameReturnSpread];
    context.m_nMiniGameReturnPage = mess->mWord[ArchiveMess::eWord_MiniGameReturnPage];
    mess->mWord[ArchiveMess::eWord_SavedInMiniGame] = 0;
  } else {
    mess->SaveCurrentSpreadAndPageForMiniGame();
    ReturnPointFromPage(spread, page);
  }
  if (monitor) {
    monitor->stopAllControls();
    monitor->LoadMiniGameIntro(index);
    if (IStage::MinigameInfo const* game = monitor->m_nMiniGameInfoList[static_cast<std::size_t>(index)])
      DecodeGameAhead(game->m_sName);
  }
  ISCore_ShowMenu(0);
  ISCore_SetUserTimerUICheck(IStage::eUITimer_IdleStart);
  return 0;
}

int ISCore_LaunchMiniGame(char const* id) {
  if (!g_pIStageContext || !id || !*id || ISCore_InTransition(IStage::eLayer_Spread)) return kISFail;
  g_pIStageContext->m_sMiniGameName = id;
  // The game's keys name its files; what the launch loads is theirs.
  TitleFile::Referrer from(gConfigFile.fileName());
  std::string const prefix = std::string("Book.") + ISCore_GetBookName() + "." + id + ".";
  std::string name, type, path;
  ReadGameKey(prefix, "Name", name);
  ReadGameKey(prefix, "Type", type);
  ReadGameKey(prefix, "Path", path);
  MiniGameParams params;
  ISSceneInitData data;
  if (type == "XUI") {
    ISSceneInitDataInit(&data, "", "", "", "", nullptr);
    std::string spread = "-1", page = "-1";
    ReadGameKey(prefix, "SpreadIndex", spread);
    ReadGameKey(prefix, "PageIndex", page);
    params.spread = PageNumber(spread);
    params.page = PageNumber(page);
    return ISCore_LoadMiniGame(name.c_str(), &params, &data);
  }
  if (type == "XUI2") {
    std::string config;
    ReadGameKey(prefix, "ConfigFilePath", config);
    params.hud = ReadHud(prefix);
    // The scene's folder and files are title data: they stay inside the
    // title. A scene file with a folder of its own is taken from there.
    GameScene scene;
    if (!ReadGameScene(prefix, scene)) {
      MINIGAME_TRACE("[MiniGame] the scene %s leaves the title folder: the game cannot start\n", scene.named.c_str());
      return kISFail;
    }
    if (!GameSceneLoads(scene.path, "XuiFile") || !GameSceneLoads(params.hud.file(), "Hud", params.hud.path.c_str()) ||
        !GameFileThere(config, "ConfigFilePath"))
      return RefuseAtLaunch();
    DecodeHudSkinAhead(params.hud);
    ISSceneInitDataInit(&data, scene.folder.c_str(), scene.file.c_str(), scene.skin.c_str(), "", nullptr);
    params.prefix = prefix;
    params.path = TitleFile::Admit(path) ? path : "";
    params.configFile = TitleFile::Admit(config) ? config : "";
    return ISCore_LoadMiniGame(name.c_str(), &params, &data);
  }
  if (type == "GE2D") {
    // Settings below one node's name fit the device's path buffer.
    if (path.size() > 255) {
      MINIGAME_TRACE("[MiniGame] the node %s is over 255 characters: the game cannot start\n", path.c_str());
      return kISFail;
    }
    // The game reads its settings below its node, which it is given.
    params.node = path;
    params.hud = ReadHud(prefix);
    if (!GameSceneLoads(params.hud.file(), "Hud", params.hud.path.c_str())) return RefuseAtLaunch();
    DecodeHudSkinAhead(params.hud);
    std::string record = "false";
    ReadGameKey(prefix, "SaveRecord", record);
    params.saveRecord = record == "true";
    return ISCore_LoadMiniGame(name.c_str(), &params, nullptr);
  }
  // The book lists a game its configuration does not describe.
  TitleFile::Report(gConfigFile.fileName(), type.empty()
                                                ? "no \"" + prefix + "Type\": the mini-game " + id + " cannot start"
                                                : "\"" + prefix + "Type\" is \"" + type +
                                                      "\", none of XUI, XUI2, GE2D: the mini-game " + std::string(id) +
                                                      " cannot start");
  return RefuseAtLaunch();
}

int ISCore_LoadMiniGame(char const* name, MiniGameParams const* params, ISSceneInitData* data) {
  if (!g_pIStageContext || !g_pIStageContext->m_pModule) return kISFail;
  std::string const gameName = name ? name : "";
  MiniGameParams const noParams;
  MiniGameParams const& given = params ? *params : noParams;
  std::string const basePath = Slashed(BookKey("BasePath"));

  // A step-by-step game names its scene in its own description; reading it
  // before the spread closes keeps the book's page when it is missing.
  IStage::ISMGSceneInitData stepScene;
  bool const stepByStep = data && IStage::ISGameRunsOnPage(gameName);
  if (stepByStep &&
      (!IStage::GLoadStepByStepScene || !IStage::GLoadStepByStepScene(basePath, given.spread, given.page, stepScene)))
    return kISFail;

  int status = ISCore_CloseSpread();
  if (status < 0) return status;

  float width = 0, height = 0;
  CanvasSize(width, height);

  ISSceneInitData game;
  _XUIOBJ* scene = nullptr;
  if (!data) {
    ISSceneInitDataInit(&game, "", "", "", "", nullptr);
    status = XuiCreateObject("ISMiniGameScene", &scene);
    if (status < 0 || !scene) return BackToTheBook(status < 0 ? status : kISFail);
    XuiElementSetBounds(scene, width, height);
    TextureSettings settings(true);
    // A bare scene has no scene data: its init word is 0.
    XUIMessage message;
    XuiMessage(&message, XM_INIT);
    XUIMessageInit init{nullptr};
    message.pvData = &init;
    message.cbData = 4;
    XuiSendMessage(XuiGetOuter(scene), &message);
  } else {
    if (stepByStep) {
      ISSceneInitDataInit(&game, stepScene.m_sBasePath.c_str(), stepScene.m_sXuiFile.c_str(),
                          stepScene.m_sXuiSkinFile.c_str(), "", nullptr);
    } else {
      ISSceneInitDataInit(&game, data->m_szBasePath, data->m_szSceneFile, data->m_szVisualFile, data->m_szSkinFile,
                          nullptr);
    }
    status = XuiSceneCreate(game.m_szBasePath, game.m_szSceneFile, &game, &scene);
    if (status < 0 || !scene) return BackToTheBook(status < 0 ? status : kISFail);
  }
  game.m_hPreCreatedScene = scene;
  // From here on the book's spread is closed: a failure goes back to it.

  IStage::ISMessageMiniGameParams payload{gameName, given};
  if (IStage::ISGameRunsOnPage(gameName)) payload.m_Params.basePath = basePath;
  IStage::ISSendMiniGameParams(scene, payload);

  {
    Xui::XuiCachingImageEnable(1);
    TextureSettings settings(!data);
    XUIMessage init;
    XuiMessage(&init, XM_INIT_RESOURCES);
    XuiBroadcastMessage(XuiGetOuter(scene), &init);
    Xui::XuiCachingImageEnable(0);
  }

  std::string loadingBase = Slashed(BookKey("LoadingScene.XuiBasePath"));
  std::string loadingScene, loadingSkin;
  if (IStage::ISSpreadMonitor* monitor = Monitor()) {
    loadingScene = basePath + Slashed(monitor->m_nSpreadResource.m_sPath5);
    loadingSkin = basePath + Slashed(monitor->m_nSpreadResource.m_sPath6);
  }
  ISSceneInitData loading;
  ISSceneInitDataInit(&loading, loadingBase.c_str(), loadingScene.c_str(), loadingSkin.c_str(), "", nullptr);

  status = g_pIStageContext->m_pModule->ISLoadLoadingPage(IStage::eLayer_MiniGame, &game, &loading);
  // What the game's scenes did not take is not theirs. A world game, and a
  // scene game that names a HUD, open the HUD later, in the tutorial or the
  // countdown: the HUD's pictures wait for it, and what it does not take
  // goes as it opens.
  bool const hudLater = !data || !given.hud.scene.empty();
  if (status < 0 || !hudLater) ReleaseUploadedAhead();
  if (status < 0) {
    // A refused loading scene has taken the game's scene with it.
    if (XuiHandleIsValid(scene)) XuiDestroyObject(scene);
    return BackToTheBook(status);
  } else {
    ISCore_KillUserTimerUICheck(IStage::eUITimer_IdleStart);
  }
  // One line per game that starts, by its book entry and its game: random
  // play counts the games it reached by it.
  MINIGAME_TRACE("[MiniGame] %s runs %s\n", g_pIStageContext->m_sMiniGameName.c_str(), gameName.c_str());
  return status;
}

int ISCore_ExitMiniGame(IStage::MiniGameExit where) {
  if (!g_pIStageContext) return kISFail;
  IStage::IStageContext& context = *g_pIStageContext;
  // Pictures uploaded for a launch that did not come.
  ReleaseUploadedAhead();
  int status = 0;
  if (context.m_pModule && context.m_pModule->ISCurrentScene(IStage::eLayer_MiniGame)) {
    status = context.m_pModule->ISNavigateNewPage(IStage::eLayer_MiniGame, nullptr);
    if (status < 0) {
      MINIGAME_TRACE("[MiniGame] the game's layer does not clear: the game goes on\n");
      return status;
    }
  }
  if (where == IStage::eMiniGameExit_ToOutro) {
    if (IStage::ISSpreadMonitor* monitor = Monitor()) {
      monitor->LoadMiniGameOutro();
      ISCore_SetUserTimerUICheck(IStage::eUITimer_IdleStart);
    }
    return status;
  }
  if (where == IStage::eMiniGameExit_ToBranchSelect) {
    ISCore_SetPageId(1);
    int const spread =
        GetTitleArchiver()->data_of<ArchiveReadingPath>()->getBranchSelectSpreadId(context.m_nMiniGameReturnSpread);
    status = ISCore_OpenSpread(spread, 1, IStage::eReadMode_AsItIs);
  } else if (where == IStage::eMiniGameExit_ToReturnPage) {
    ISCore_SetPageId(context.m_nMiniGameReturnPage);
    status =
        ISCore_OpenSpread(context.m_nMiniGameReturnSpread, context.m_nMiniGameReturnPage, IStage::eReadMode_AsItIs);
  }
  if (status < 0) {
    MINIGAME_TRACE("[MiniGame] the spread after the game does not open\n");
    return status;
  }
  context.m_nMiniGameReturnSpread = -1;
  context.m_bMiniGameRunning = 0;
  context.m_sMiniGameName.clear();
  context.m_bMiniGameFromHUD = 0;
  context.m_nMiniGameReturnPage = 0;
  ISCore_ShowMenu(0);
  ISCore_KillUserTimerUICheck(IStage::eUITimer_IdleStart);
  return status;
}

int ISCore_IsMiniGameRunning() { return g_pIStageContext ? g_pIStageContext->m_bMiniGameRunning : 0; }

int ISCore_IsMiniGameFromHUD() {
  return g_pIStageContext && g_pIStageContext->m_bMiniGameFromHUD && g_pIStageContext->m_bMiniGameRunning ? 1 : 0;
}

char const* ISCore_GetCurrentMiniGameId() { return g_pIStageContext ? g_pIStageContext->m_sMiniGameName.c_str() : ""; }

int ISCore_GetSpreadIdForMiniGameReturn() { return g_pIStageContext ? g_pIStageContext->m_nMiniGameReturnSpread : -1; }

int ISCore_GetSpreadPageIdForMiniGameReturn() { return g_pIStageContext ? g_pIStageContext->m_nMiniGameReturnPage : 0; }
