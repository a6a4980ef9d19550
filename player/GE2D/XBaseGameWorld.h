#pragma once
#include <string>
#include <vector>
#include <map>

#include "AudioSystem/WembSoundTypes.h"
#include "BaseFramework/ITransationInfo.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/BaseObject/XUpdateAbleController.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/Map/TerrainManager.h"
#include "GE2D/XCamera.h"
#include "MessageService/XMessageDaemon.h"
#include "TypeInfo/TypeInfoSupport.h"

class HUDBase;
class XEntity;
class XMap;
struct InputMessage;

namespace WembSound {
class WembSoundFXInstance;
}  // namespace WembSound

// One running game level: the object pool with every game object, the
// screen-cell index over them, the tile map, the terrain, the camera, the
// player and the game messages between the objects. The world is itself the
// publisher of its game messages and delivers them at the start of its own
// frame, never through the message service's tick.
class XBaseGameWorld : public TypeInfoSupport<XBaseGameWorld, BaseObject, Tag_Concrete_Class>,
                       public XMessageDaemon<XGameMsg>,
                       public ITransationInfo {
 public:
  static constexpr unsigned kPathSize = 256;
  static constexpr unsigned kMessageSlots = 100;
  static constexpr unsigned kHandlerSlots = 100;

  // The folder of level files ("LevelPath"), kDefaultLevelPath unless named.
  static const char kDefaultLevelPath[];
  static char mLevelFilePath[kPathSize];

  XBaseGameWorld();
  ~XBaseGameWorld() override;

  // Reads the content folders of the configuration and reloads the motion
  // track and sprite name tables; a mini-game calls it before making a world.
  static void initPath();
  // The picture files of the map that the keys at the configuration's
  // current path name ("MapFile" in "LevelPath", its textures in "MapPath"),
  // read as initPath and loadMap read them; none when the map does not read.
  static std::vector<std::string> mapPictures();
  static void InitializeHook();

  // The frame: clock, camera and map, the entities in the last frame's view,
  // the player's hold on a following camera, then this frame's view.
  virtual void update(float dt);
  // Needs a level: a world without one draws nothing.
  virtual void render();
  virtual HUDBase* getHudManager() { return nullptr; }
  virtual int HandleSpeechEvent(const WembSound::WembSoundFXInstance*, WembSound::eSFXCallbackMsgType) { return 0; }
  // 1 when the level file was read, also when some objects were not made.
  virtual int loadEntityFromXML(const char* name);
  virtual int loadEntityFromBin(char*& cursor) {
    (void)cursor;
    return 0;
  }
  virtual int messageHandle(const XGameMsg& msg);
  virtual int defaultMessageHandle(const XGameMsg&) { return 0; }
  virtual int InputMsgHandler(const InputMessage&) { return 1; }
  int getStateTransitionInfo(unsigned, unsigned) override { return 1; }
  void onStateExit(unsigned, unsigned) override {}
  void onStateEnter(unsigned, unsigned) override {}
  // False for the current player and for an id of no valid object; an id of
  // an object that is no entity is kept but gives false.
  virtual bool setPlayerID(const XObjectID& id, bool notify);
  // 0 before a level is loaded.
  virtual int insertObject(const XObjectID& id);
  // An entity made at run time, in the screen-cell index at once; null for an
  // unknown class or one whose initialisation fails.
  virtual XObject* createDynamicObject(const tMath::tAABB<float, 2>& box, const char* typeName, const char* spriteName,
                                       int directionFlags);
  virtual int load() { return 0; }
  virtual int save() { return 0; }
  virtual int isCallMenu() { return mCallMenu; }
  void setCallMenu(int on) { mCallMenu = on; }
  virtual int isExitGame() { return mExitGame; }
  virtual void showGameEnd(bool) {}
  virtual int isPlayerArrive() { return 0; }
  virtual int isWinTheGame() { return isPlayerArrive(); }
  virtual int isTimeUp() { return 0; }
  virtual int isNeedCutScene() { return mCutSceneRequest; }
  // 0 clears the request and counts one more cut scene.
  virtual void TriggerCutScene(int request);
  virtual int getCurrentCutScene() { return mCutSceneCounter; }
  virtual int isNewRecord() { return 0; }
  // A record-keeping world's run that arrived exactly as fast as the saved
  // best: not won, and no loss either.
  virtual int isBestEqualled() { return 0; }

  // Hands a message at once to every handler, without a slot or a delay.
  void publishMessage(const XGameMsg& msg) { handToAll(msg); }
  XCamera* getCameraPtr() { return &mCamera; }
  void pause() { mPaused = 1; }
  void resume() { mPaused = 0; }
  bool isPaused() const { return mPaused == 1; }
  void enablePlayerInput(bool on) { mPlayerInputDisabled = on ? 0 : 1; }
  bool isPlayerInputEnable() const { return mPlayerInputDisabled == 0; }
  XObjectID getPlayerID() const { return mPlayerID; }
  bool setPlayer(int entityId, bool notify);
  XObjectID getObjectIDFromEntityID(int entityId) const;
  // "Sync" and "Start" resynchronise the map's layers, "Stop" locks them.
  void sendMapScrollCmd(const char* command);
  void buildLevel();
  void releaseLevel();
  void releaseMap();
  int loadMap(const char* name);
  int loadTerrainFromXML(const char* name);

  XObjectPool& getObjectPool() { return mObjectPool; }
  IEntityManager* getEntityManager() const { return mpEntityManager; }
  XMap* getMap() const { return mpMap; }
  TerrainManager& getTerrain() { return mTerrain; }
  const TerrainManager& getTerrain() const { return mTerrain; }
  StateMachine& getStateMachine() { return mStateMachine; }
  const tMath::tAABB<float, 2>& getViewFrustum() const { return mViewFrustum; }
  const tMath::tAABB<float, 2>& getPreviousFrustum() const { return mPreviousFrustum; }
  XRenderAbleController& getRenderCollector() { return mRenderCollector; }
  XUpdateAbleController& getUpdateCollector() { return mUpdateCollector; }
  int getZSortFlag() const { return mZSortOn; }
  float getFrameTime() const { return mFrameTime; }
  int getCurrentScreenCell() const { return mCurrentScreenCell; }

 protected:
  // The cell of the camera position.
  int cameraCell() const;

  // The steps of a frame, in the order a world's update takes them.
  // The frame time and the world's own game messages.
  void advanceClock(float dt);
  // The camera, then the map's scrolling.
  void advanceCamera(float dt);
  // Gathers the updatable entities of the camera's cell that meet `box`.
  void collectNearby(const tMath::tAABB<float, 2>& box);
  // Gathers them, then updates them.
  void updateNearby(const tMath::tAABB<float, 2>& box, float dt);
  // The view frustum grown by `margin` on every side: entities just off the
  // screen keep moving.
  tMath::tAABB<float, 2> marginBox(float margin) const;
  // When the camera follows (or, with `centredToo`, centres on) the player,
  // the player sets its focus; the player that did, else null.
  XEntity* focusPlayer(bool centredToo);

  // Projects the view frustum, clears the depth rows and the collected items:
  // the start of every world's frame drawing.
  void beginRender();
  // The drawing of a world that takes its view from the camera at drawing
  // time: the map, the entities of the camera's cell, the terrain.
  void renderLevel();
  // The entities of the camera's cell, then the terrain.
  void renderNearby();
  // Composes "<level folder>/<name>"; false, with a trace, when it does not fit.
  static bool levelPath(const char* name, char* path, std::size_t size);
  // Makes one object of a level or at run time; the object stays only when
  // its initialisation succeeds.
  XObject* createObject(const char* className, const XInitialParams& record, int levelId, const char* kind, float x,
                        float y, float z);

  int mCallMenu = 0;
  int mExitGame = 0;
  int mCutSceneRequest = 0;
  int mCutSceneCounter = 0;
  int mZSortOn = 0;
  XObjectID mPlayerID = {-1, 0xFFFF};
  XObjectPool mObjectPool;
  IEntityManager* mpEntityManager = nullptr;
  XRenderAbleController mRenderCollector;
  XUpdateAbleController mUpdateCollector;
  XMap* mpMap = nullptr;
  tMath::tAABB<float, 2> mViewFrustum;
  tMath::tAABB<float, 2> mPreviousFrustum;
  TerrainManager mTerrain;
  XCamera mCamera;
  std::map<int, XObjectID> mEntityIDs;
  StateMachine mStateMachine;
  float mFrameTime = 0;
  int mPaused = 0;
  int mPlayerInputDisabled = 0;
  int mCurrentScreenCell = -1;
};
