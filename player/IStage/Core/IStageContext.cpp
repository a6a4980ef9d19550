/*
 * Sets up and tears down the state of a running book and stores its progress in the title archive.
 * Init_Storyloom_Resource reads the configuration, loads the skins, has the module build the layer
 * roots, then reads the levels and starts the sequencer. SaveAll brings the archive's data up to
 * date before it writes the file. The destructor saves first, then takes down monitor, module,
 * sequencer and sound system in that order. m_bBookStarted ties these together: until start-up has
 * read the levels, a save leaves the archived ones alone.
 */
#include "IStage/Core/IStageContext.h"

#include <new>

#include "AudioSystem/WembSoundInterface.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiTrackResource.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/ISSnd.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveResource.h"
#include "UserArchive/TitleArchiver.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISActiveTextColors.h"
#include "Base/StringHelpers.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

IStageContext* g_pIStageContext = nullptr;
int GAsyncLoadingEnable = 1;
int GAsyncLoadingCount = 0;
int GHasOtherSpreadsVisited = 0;
int GISInputSkipped = 0;
float GISPageTurnTime = -1000.0f;
int GISSweepEnable = 1;
int GAmbientAnimIdleTimeRangeMin = 0;
int GAmbientAnimIdleTimeRangeMax = 0;

namespace {

// A macro, so that the trace names the caller's file and line. The do/while makes it one
// statement, fit for an if without braces, and ends the category guard right after the trace.
#define CONTEXT_TRACE(...)                                       \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

// The player id for which SaveAll updates the archive in memory but writes no file.
constexpr int kUnsavedPlayer = 3;

std::string ConfigText(char const* key) {
  std::string value;
  StoryloomConfig::GetParam<std::string>(value, key);
  tTransPath(value);
  return value;
}

// Reads hexadecimal text, with or without 0x: "ff8000" gives 0xFF8000. A missing key or text that
// does not start with a hex number leaves the colour as it was.
void ReadColour(char const* key, std::uint32_t& colour) {
  std::string text;
  unsigned value = 0;
  if (StoryloomConfig::GetParam<std::string>(text, key) && std::sscanf(text.c_str(), "%x", &value) == 1) colour = value;
}

// A skin path from the configuration, inside the title folder, or a trace
// and a failure.
std::int32_t LoadSkin(std::string const& path, char const* prefix) {
  std::string resolved;
  if (!TitlePath::Resolve(path, resolved)) {
    CONTEXT_TRACE("[IStageContext] Skin path %s leaves the title folder!", path.c_str());
    return kISFail;
  }
  return XuiLoadVisualFromText(resolved.c_str(), prefix);
}

}  // namespace

IStageContext::IStageContext() {
  s_bFirstIn = 1;
  // A best made in a game is written at once, as a power-low save writes.
  SetTitleArchiveSaver(&ISCore_SaveAll);
}

void* IStageContext::operator new(std::size_t size) {
  void* block = XuiAllocTaggedFunc(size, __FILE__, "IStageContext", __LINE__);
  // A class's own operator new must throw here; a null result would let the constructor run on no
  // memory.
  if (!block) throw std::bad_alloc();
  return block;
}

void IStageContext::operator delete(void* block) { XuiFree(block); }

// Null both without a monitor and when the current one is of another class, so callers have to
// check.
ISSpreadMonitor* IStageContext::SpreadMonitor() const { return dynamic_cast<ISSpreadMonitor*>(m_pSpreadMonitor); }

void IStageContext::SaveAll(bool onlyChanged) {
  PlayerProfile* archive = GetTitleArchiver();
  ArchiveMess* mess = archive->data_of<ArchiveMess>();
  // A reader still on page 1 of spread 0 who has visited no other spread gets that page as the
  // latest place, unless the archive is holding a saved place, which this must not overwrite.
  if (GHasOtherSpreadsVisited == 0 && ISCore_GetSpreadIndex() == 0 && ISCore_GetPageId() == 1 &&
      !mess->IsSavedPlaceHeld()) {
    mess->SetLatestSpreadId(0);
    mess->SetLatestPageId(1);
  }
  // Before the book has read the levels (during the logo) the file keeps
  // the ones it holds.
  if (m_bBookStarted) {
    ISCore_UpdateTitleLevelToArchive(m_nPlayerLevel, m_nPlayerManualLevel, m_nPlayerOriginalLevel);
    ISCore_UpdateLevelingRuntimeToArchive(m_LevelingInfo);
  }
  // Comes after the updates above on purpose: this player's progress still reaches the archive's
  // data, only the file is left out.
  if (ISCore_GetPlayerId() == kUnsavedPlayer) return;
  if (onlyChanged)
    archive->saveChanged();
  else
    archive->save();
}

IStageContext::~IStageContext() {
  // Taken out first, so that a new best can no longer call for a save while the context is going
  // away.
  SetTitleArchiveSaver(nullptr);
  // The store is only read; nothing of it is written back.
  ArchiveResource::instance();
  delete ArchiveResource::instance_;
  ArchiveResource::instance_ = nullptr;
  ISCore_UseTrackResource(1);
  if (m_bSaveOnDestroy) SaveAll();

  // The mutex is not recursive, so nothing called from here on may lock it again. The guard is
  // released at the end of this body, before the member itself is destroyed.
  std::lock_guard<std::mutex> lock(m_Mutex);
  delete m_pSpreadMonitor;
  m_pSpreadMonitor = nullptr;
  ISSnd_StopAll();
  if (m_pModule) {
    // The canvas goes while the module is still initialized. Uninit then takes away the
    // sequencer's message sender, so the sequencer destroyed below has no way left to reach a
    // scene object.
    m_pModule->DestroyCanvas();
    m_pModule->Uninit();
    delete m_pModule;
    m_pModule = nullptr;
  }
  ISSnd_DestroySequencer();
  WembSound::sndUnInit();
}

// The comparison is exact: "none" in small letters would be taken for a skin path.
bool IStageContext::NamesASecondSkin(std::string const& value) { return !value.empty() && value != "NONE"; }

std::int32_t IStageContext::Init_Storyloom_Resource() {
  // The skins, the HUD and the cue packages are the configuration's references.
  TitleFile::Referrer from(gConfigFile.fileName());
  std::string const defaultSkin = ConfigText("Root.XuiDefaultSkin");
  std::string const skin2 = ConfigText("Root.XuiSkin2");
  std::string const uiBasePath = ConfigText("Root.UIBasePath");
  std::string const hud = ConfigText("Root.HUD");
  ReadColour("Root.SISIColorWhite", ISActiveTextColors::m_nSISIColorWhite);
  ReadColour("Root.SISIColorBlack", ISActiveTextColors::m_nSISIColorBlack);

  bool branchEnable = false;
  int culprit = 0;
  StoryloomConfig::GetBookParam<bool>(branchEnable, "BranchEnable", m_sBookName.c_str());
  StoryloomConfig::GetBookParam<int>(culprit, "CulpritID", m_sBookName.c_str());
  ArchiveReadingPath* path = GetTitleArchiver()->data_of<ArchiveReadingPath>();
  path->mBranchRecording = branchEnable;
  // CulpritID counts from 1 and the index from 0: 3 becomes 2, and a book without the parameter
  // gets -1.
  path->mCulpritIndex = culprit - 1;

  // The two parts are joined as they are, so Root.UIBasePath has to end with its separator. The
  // second skin and the VD skin do not get this base path.
  std::string const defaultPath = uiBasePath + defaultSkin;
  std::int32_t status = LoadSkin(defaultPath, nullptr);
  if (status < 0) {
    CONTEXT_TRACE("[IStageContext] Load default skin %s failed", defaultPath.c_str());
    return status;
  }
  if (NamesASecondSkin(skin2)) {
    status = LoadSkin(skin2, "skin2");
    if (status < 0) {
      CONTEXT_TRACE("[IStageContext] Load default skin2 %s failed", skin2.c_str());
      return status;
    }
  }
  std::string startBook;
  StoryloomConfig::GetParam<std::string>(startBook, "Root.StartBook");
  std::string vdSkin;
  StoryloomConfig::GetBookParam<std::string>(vdSkin, "VDSkin", startBook.c_str());
  tTransPath(vdSkin);
  // Unlike the two skins above, a failure here is only traced and the book starts without this
  // skin. It is looked up under Root.StartBook, not under m_sBookName.
  if (!vdSkin.empty() && LoadSkin(vdSkin, "GlossaryPrefix") < 0)
    CONTEXT_TRACE("[IStageContext] Load VD skin %s failed", vdSkin.c_str());

  status = m_pModule ? m_pModule->CreateLayerRoots(uiBasePath, hud) : kISFail;
  if (status < 0) return status;
  InitializeLevel();
  // Set only after InitializeLevel. The failure returns above leave it false, so a later SaveAll
  // does not replace the archived levels with unset ones.
  m_bBookStarted = true;
  ISSnd_InitSequencer();
  return status;
}

}  // namespace IStage
