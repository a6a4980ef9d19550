#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "IStage/Core/MiniGameParams.h"
#include "IStage/ISSequencerMessages.h"
#include "Xui/Core/XUIMessage.h"

// The book engine's framework messages, 0x8000065 to 0x800007a, and their
// payload records. The sizes are the data-size words of the device's message
// blocks (its 32-bit layout); in memory the records hold real pointers. The
// sequencer's two messages (0x800006c, 0x8000070) stand in its own header,
// which is included above, so this remains the one table of the range.
namespace IStage {

class ISSMonitorInterface;
struct CollisionData;

constexpr std::uint32_t kISMessageFirst = 0x8000065;
constexpr std::uint32_t kISMessageLast = 0x800007A;

constexpr std::uint32_t XM_GET_CAMERA_MATRICES = 0x8000065;
constexpr std::uint32_t XM_SCENE_GOTO = 0x8000067;
constexpr std::uint32_t XM_STAGE_LEVEL_CHANGED = 0x800006B;
// XM_SEQUENCER_STATE_CHANGED = 0x800006C: ISSequencerMessages.h
constexpr std::uint32_t XM_SOUND_STATE_CHANGED = 0x800006D;
constexpr std::uint32_t XM_STAGE_READ_MODE_CHANGED = 0x800006E;
constexpr std::uint32_t XM_STAGE_PAGE_CHANGED = 0x800006F;
// XM_SEQUENCE_EVENT = 0x8000070: ISSequencerMessages.h
constexpr std::uint32_t XM_HIGHLIGHT_WORD = 0x8000071;
constexpr std::uint32_t XM_SPREAD_CHANGED = 0x8000072;
constexpr std::uint32_t XM_REBIND_MONITOR_OBJECT = 0x8000074;
constexpr std::uint32_t XM_SET_MINI_GAME_PARAMS = 0x8000075;
constexpr std::uint32_t XM_GET_SPREAD_MONITOR = 0x8000076;
constexpr std::uint32_t XM_MEDIA_TEXT_STATE_CHANGED = 0x8000077;
constexpr std::uint32_t XM_SPREAD_ANIM_STATE_CHANGED = 0x8000078;
constexpr std::uint32_t XM_MINI_GAME_STATE_CHANGED = 0x8000079;
constexpr std::uint32_t XM_GET_COLLISION_DATA = 0x800007A;

// Filled by the answering camera.
struct ISMGetCameraMatrices {
  float mView[16];
  float mProjection[16];
  float mVisibleRect[4];
};
constexpr std::uint32_t kISMGetCameraMatricesSize = 144;

struct ISMSceneGoto {
  char const* mFrameName;  // interned text
};
constexpr std::uint32_t kISMSceneGotoSize = 4;

struct ISStageLevelChanged {
  int mOldLevel;
  int mNewLevel;
};
constexpr std::uint32_t kISStageLevelChangedSize = 8;

// State 1 started, 2 finished or stopped, 3 paused, 4 resumed.
enum eISSoundState {
  eISSoundState_Started = 1,
  eISSoundState_Finished = 2,
  eISSoundState_Paused = 3,
  eISSoundState_Resumed = 4,
};
struct ISSoundStateChanged {
  unsigned long mCallerId;
  int mSoundType;  // 0..3
  int mState;
};
constexpr std::uint32_t kISSoundStateChangedSize = 12;

struct ISStageReadModeChanged {
  int mReadMode;
};
constexpr std::uint32_t kISStageReadModeChangedSize = 4;

struct ISStagePageChanged {
  int mPage;
};
constexpr std::uint32_t kISStagePageChangedSize = 4;

// The story text answers with the word's handle.
struct ISHighlightWord {
  int mWordId;
  _XUIOBJ* mWord;
  int mOn;
  int mFlag;
};
constexpr std::uint32_t kISHighlightWordSize = 16;

// Nobody reads its content.
struct ISSpreadChanged {
  int mReserved;
};
constexpr std::uint32_t kISSpreadChangedSize = 4;

// Lives on the sender's stack for the send; receivers copy what they keep.
struct ISMessageMiniGameParams {
  std::string m_sGameName;
  MiniGameParams m_Params;
};
// Sends a new mini-game's scene (its root, not its elements) the game's
// name and parameters; the root's classes take them.
std::int32_t ISSendMiniGameParams(_XUIOBJ* scene, ISMessageMiniGameParams const& params);
// The parameters XM_SET_MINI_GAME_PARAMS carries; null for another message
// or one whose block is not of that record.
ISMessageMiniGameParams const* ISMiniGameParamsOf(XUIMessage const* message);

// 0 on sending; the answering scene fills in its monitor.
struct ISMGetSpreadMonitor {
  ISSMonitorInterface* mMonitor;
};
constexpr std::uint32_t kISMGetSpreadMonitorSize = 4;

enum eISMediaTextState {
  eISMediaTextState_Started = 0,
  eISMediaTextState_Finished = 1,
  eISMediaTextState_Stopped = 2,
};
struct ISMediaTextStateChanged {
  _XUIOBJ* mText;
  int mState;
};
constexpr std::uint32_t kISMediaTextStateChangedSize = 8;

// Always 0.
struct ISSpreadAnimStateChanged {
  std::uint8_t mState;
};
constexpr std::uint32_t kISSpreadAnimStateChangedSize = 1;

// 1 pause toggle, 2 tutorial, 3 countdown, 4 run, 5 outro, 6 leave,
// 7 restart, 8 leave, 9 cut scene.
struct ISMessageMiniGameState {
  int mState;
};
constexpr std::uint32_t kISMessageMiniGameStateSize = 4;

// 0 on sending; the page scene fills in its shapes.
struct ISMGetCollisionData {
  CollisionData** mData;
  int mCount;
};
constexpr std::uint32_t kISMGetCollisionDataSize = 8;

// A message block over a payload record: the record is zeroed here (whatever
// its in-memory size) and the block carries the device's size word.
template <class P>
void ISMessage(XUIMessage* block, std::uint32_t id, P* payload, std::uint32_t deviceSize) {
  XuiMessage(block, id);
  *payload = P();
  block->pvData = payload;
  block->cbData = deviceSize;
}

// Broadcasts a message with its payload from the main canvas; nothing
// without one. Page and spread changes reach the popup roots (layers 2, 4
// and 8) but not the boxes and pages they hold.
void ISBroadcastToCanvas(std::uint32_t id, void* payload, std::uint32_t size);

// Whether a layer scene is the current root of a popup layer.
bool ISIsPopupRoot(_XUIOBJ* scene);

}  // namespace IStage
