/*
 * Runs a 2D game world: level files fill the object pool, the entity manager finds the objects
 * near the camera's cell, and each frame updates and then draws them. Loading has an order:
 * initPath sets the folders, the load methods read map, terrain and entities from them, and
 * buildLevel hands the filled pool to the entity manager. update finishes by storing the new view,
 * which render draws from, while renderLevel fetches the view from the camera itself. The player
 * and the level's entities are kept as ids and looked up again on use.
 */
#include "GE2D/XBaseGameWorld.h"

#include <GLES/gl.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/ScreenSize.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/Map/XMap.h"
#include "GE2D/Map/XmlAttributes.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2D/XEntityInitParams.h"
#include "GE2D/XTriggerInitParams.h"
#include "MessageService/MessageService.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/TDepthGrid.h"
#include "ScriptManager/ScriptManager.h"
#include "TitleFile.h"
#include "XmlFile.h"
#include "lua_tinker.h"

template TypeInfo TypeInfoSupport<XBaseGameWorld, BaseObject, Tag_Concrete_Class>::mTypeInfo;

const char XBaseGameWorld::kDefaultLevelPath[] = "Data/Levels";
// Shared by all worlds and used by levelPath; it holds the default until initPath writes the
// configured folder.
char XBaseGameWorld::mLevelFilePath[XBaseGameWorld::kPathSize] = "Data/Levels";

namespace {

const float kUnsetDepth = 1000.0f;

// A player candidate of a level file.
struct Candidate {
  XObjectID id;
  // The record's isPlayer value; the highest one becomes the player.
  int priority;
};

}  // namespace

XBaseGameWorld::XBaseGameWorld()
    : XMessageDaemon<XGameMsg>(kMessageSlots, kHandlerSlots),
      mViewFrustum(0, 0, static_cast<float>(GScreenWidth), static_cast<float>(GScreenHeight)),
      mPreviousFrustum(0, 0, 0, 0),
      mStateMachine(this) {
  mObjectPool.setOwner(this);
  mCamera.setWorld(this);
  mCamera.setTerrain(&mTerrain);
  mEnabled = false;
  MessageService::instance().insertPublisher(this);
  registerCallback<XBaseGameWorld>(this, &XBaseGameWorld::messageHandle);
}

// Removal goes by message type, so the publisher is taken out only if it is still this world;
// another one registered under the same type stays. instance_ is tested directly because the
// service may already be gone at this point.
XBaseGameWorld::~XBaseGameWorld() {
  releaseLevel();
  releaseMap();
  if (MessageService::instance_ && MessageService::instance_->getMessagePublisher(getMessageTypeID()) == this)
    MessageService::instance_->removePublisher(getMessageTypeID());
}

// Paths.

void XBaseGameWorld::initPath() {
  // A folder the game's entry does not name is the engine's own: an empty
  // one would put the paths at the root of the file system, and the one the
  // game before named would make each game depend on which ran before it.
  char folder[kPathSize];
  // The calls share one buffer, so a returned folder holds only until the next call and has to be
  // used at once.
  const auto named = [&folder](const char* key, const char* otherwise) {
    return gConfigFile.getProperty_String(key, folder, sizeof folder) ? folder : otherwise;
  };
  std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "%s", named("MapPath", XMap::kDefaultTexturePath));
  std::snprintf(mLevelFilePath, sizeof mLevelFilePath, "%s", named("LevelPath", kDefaultLevelPath));
  anim2d::AnimatedSpriteDataManager::setPath(named("AnimatedPath", anim2d::AnimatedSpriteDataManager::kDefaultPath));
  Motion2DDataManager::setMotionFolder(named("MotionPath", Motion2DDataManager::kDefaultMotionFolder));
  // The list is read from the folder set just above, so the reload has to follow setMotionFolder.
  Motion2DDataManager::instance().reLoadMotionName2ID();
  anim2d::AnimatedSpriteDataManager::instance().reLoadSpriteName2ID();
}

// Reads the folders from the config instead of mLevelFilePath, so it does not depend on initPath
// having run and changes no state of the world. Without a "MapFile" entry the list is empty.
std::vector<std::string> XBaseGameWorld::mapPictures() {
  std::string map, levels = kDefaultLevelPath, textures = XMap::kDefaultTexturePath;
  if (!gConfigFile.getProperty_String("MapFile", map)) return {};
  gConfigFile.getProperty_String("LevelPath", levels);
  gConfigFile.getProperty_String("MapPath", textures);
  return XMap::textureFiles((levels + "/" + map).c_str(), textures.c_str());
}

bool XBaseGameWorld::levelPath(const char* name, char* path, std::size_t size) {
  if (!name) return false;
  const int written = std::snprintf(path, size, "%s/%s", mLevelFilePath, name);
  // snprintf returns the length the whole text needs, without its terminator. A path of 7
  // characters therefore fails for a size of 7 and fits in 8; a cut path is refused because it
  // could name another file.
  if (written >= 0 && static_cast<std::size_t>(written) < size) return true;
  trace(__FILE__, __LINE__, true, false, false, "[XBaseGameWorld] Level path %s/%s is too long\n", mLevelFilePath,
        name);
  return false;
}

void XBaseGameWorld::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  // The class has to be added before class_def can attach methods to it.
  lua_tinker::class_add<XBaseGameWorld>(L, "XBaseGameWorld");
  lua_tinker::class_def<XBaseGameWorld>(L, "getPlayerID", &XBaseGameWorld::getPlayerID);
  lua_tinker::class_def<XBaseGameWorld>(L, "setPlayerID", &XBaseGameWorld::setPlayerID);
  lua_tinker::class_def<XBaseGameWorld>(L, "getObjectIDFromEntityID", &XBaseGameWorld::getObjectIDFromEntityID);
  lua_tinker::class_def<XBaseGameWorld>(L, "getCamera", &XBaseGameWorld::getCameraPtr);
  lua_tinker::class_def<XBaseGameWorld>(L, "pause", &XBaseGameWorld::pause);
  lua_tinker::class_def<XBaseGameWorld>(L, "isPaused", &XBaseGameWorld::isPaused);
  lua_tinker::class_def<XBaseGameWorld>(L, "resume", &XBaseGameWorld::resume);
  lua_tinker::class_def<XBaseGameWorld>(L, "isPlayerInputEnable", &XBaseGameWorld::isPlayerInputEnable);
  lua_tinker::class_def<XBaseGameWorld>(L, "enablePlayerInput", &XBaseGameWorld::enablePlayerInput);
  lua_tinker::class_def<XBaseGameWorld>(L, "setPlayer", &XBaseGameWorld::setPlayer);
  lua_tinker::class_def<XBaseGameWorld>(L, "sendMapScrollCmd", &XBaseGameWorld::sendMapScrollCmd);
  XCamera::InitializeHook();
}

// The frame.

int XBaseGameWorld::cameraCell() const { return IEntityManager::getScreenCell(mCamera.getPosition()); }

void XBaseGameWorld::advanceClock(float dt) {
  mFrameTime = dt;
  tickMsg(dt);
}

void XBaseGameWorld::advanceCamera(float dt) {
  mCamera.update(dt);
  if (mpMap) mpMap->update(dt);
}

// Refills the update list from the cell the camera is in now. The old items go first, so without
// an entity manager, or with a negative cell, the list is empty and the update that follows has
// nothing to work on.
void XBaseGameWorld::collectNearby(const tMath::tAABB<float, 2>& box) {
  mCurrentScreenCell = cameraCell();
  mUpdateCollector.mItems.clear();
  mUpdateCollector.mVisibleRect = box;
  if (mpEntityManager && mCurrentScreenCell >= 0)
    mpEntityManager->getUpdateAble(VisitKey{static_cast<unsigned>(mCurrentScreenCell), true}, mUpdateCollector);
}

// Does not look at the pause flag, unlike update; a caller that must respect it has to check
// first.
void XBaseGameWorld::updateNearby(const tMath::tAABB<float, 2>& box, float dt) {
  collectNearby(box);
  mUpdateCollector.update(dt);
}

// Grows the current view on all four sides: a view from 0 to 480 with margin 50 becomes -50 to
// 530. A negative margin shrinks it.
tMath::tAABB<float, 2> XBaseGameWorld::marginBox(float margin) const {
  return tMath::tAABB<float, 2>(mViewFrustum.min.x - margin, mViewFrustum.min.y - margin, mViewFrustum.max.x + margin,
                                mViewFrustum.max.y + margin);
}

// Works only while the camera follows, or with centredToo also while it is centred. Null means
// that the mode did not match or that the player id no longer leads to an entity, and the camera
// is then left alone.
XEntity* XBaseGameWorld::focusPlayer(bool centredToo) {
  const XCamera::eCameraMode mode = mCamera.getMode();
  if (mode != XCamera::eFollow && !(centredToo && mode == XCamera::eCentred)) return nullptr;
  XEntity* player = nullptr;
  if (!mPlayerID.getTypedObj<XEntity>(player, true)) return nullptr;
  player->setCameraForcus(mCamera);
  return player;
}

void XBaseGameWorld::update(float dt) {
  advanceClock(dt);
  advanceCamera(dt);
  // The view has not been refreshed yet, so objects are chosen by what the last frame showed.
  mPreviousFrustum = mViewFrustum;
  collectNearby(mPreviousFrustum);
  // A pause stops only the objects: messages, camera and map have already advanced above.
  if (!mPaused) mUpdateCollector.update(dt);
  // Comes after the objects have moved and before the view is read, so the view takes in the
  // player's position of this frame.
  focusPlayer(false);
  mCamera.getViewFrustum(mViewFrustum);
  if (mpMap) mpMap->updateViewFrustum(mViewFrustum);
  mRenderCollector.mVisibleRect = mViewFrustum;
}

void XBaseGameWorld::beginRender() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The larger y is passed as the bottom edge, so y grows downwards on the screen as it does in
  // the world's boxes. OpenGL ES takes these values in 16.16 fixed point.
  glOrthox(tMath::FloatToGLFixed(mViewFrustum.min.x), tMath::FloatToGLFixed(mViewFrustum.max.x),
           tMath::FloatToGLFixed(mViewFrustum.max.y), tMath::FloatToGLFixed(mViewFrustum.min.y),
           tMath::FloatToGLFixed(-1.0f), tMath::FloatToGLFixed(1.0f));
  glMatrixMode(GL_MODELVIEW);

  for (int row = 0; row < TDepthBuf.height; ++row)
    for (int column = 0; column < TDepthBuf.width; ++column) TDepthBuf.rows[row][column] = kUnsetDepth;

  // Has to happen before the map and the entity manager add their items, or the last frame's items
  // would be drawn again.
  mRenderCollector.mItems.clear();
}

void XBaseGameWorld::renderNearby() {
  // Computed afresh, because focusPlayer may have moved the camera since collectNearby stored the
  // cell.
  mCurrentScreenCell = cameraCell();
  if (mpEntityManager && mCurrentScreenCell >= 0)
    mpEntityManager->getRenderAble(VisitKey{static_cast<unsigned>(mCurrentScreenCell), true}, mRenderCollector);
  mRenderCollector.render();
  mTerrain.render();
}

void XBaseGameWorld::render() {
  // Without an entity manager nothing is drawn, not even the map; renderLevel has no such
  // condition.
  if (!mpEntityManager) return;
  beginRender();
  if (mpMap) mpMap->getRenderAble(mRenderCollector);
  renderNearby();
}

void XBaseGameWorld::renderLevel() {
  // Takes the view straight from the camera, so it can draw without an update before it.
  mCamera.getViewFrustum(mViewFrustum);
  mRenderCollector.mVisibleRect = mViewFrustum;
  beginRender();
  if (mpMap) {
    mpMap->getRenderAble(mRenderCollector);
    mpMap->updateViewFrustum(mViewFrustum);
  }
  renderNearby();
}

// The player.

bool XBaseGameWorld::setPlayerID(const XObjectID& id, bool notify) {
  // Choosing the current player again returns false and sends no message.
  if (isObjectIDEqual(id, mPlayerID)) return false;
  if (!id.getObj(true)) return false;
  mPlayerID = id;
  XEntity* player = nullptr;
  if (!id.getTypedObj<XEntity>(player, true)) return false;
  // The new player is made visible and valid before the others hear of the change, so their
  // handlers find it ready.
  player->setShow(true);
  player->setValid(true);

  XGameMsg msg;
  msg.mType = XGM_Notify_PlayerIDChanged;
  msg.write(id);
  if (notify) {
    // Ids first: a handler may change the pool meanwhile.
    std::vector<XObjectID> receivers;
    for (XObject* object : mObjectPool)
      if (object) receivers.push_back(object->getObjID());
    for (const XObjectID& receiver : receivers) {
      msg.mReceiver = receiver;
      // The same message goes out once per collected id, with only the receiver changed.
      handToAll(msg);
    }
  }
  return true;
}

bool XBaseGameWorld::setPlayer(int entityId, bool notify) {
  return setPlayerID(getObjectIDFromEntityID(entityId), notify);
}

XObjectID XBaseGameWorld::getObjectIDFromEntityID(int entityId) const {
  const auto found = mEntityIDs.find(entityId);
  return found == mEntityIDs.end() ? INVALID_OBJID : found->second;
}

// Each request replaces the last one; only a request of 0 advances the counter.
void XBaseGameWorld::TriggerCutScene(int request) {
  mCutSceneRequest = request;
  if (request == 0) ++mCutSceneCounter;
}

// Messages.

int XBaseGameWorld::messageHandle(const XGameMsg& msg) {
  // Types from XGM_CreateObject up to, but not including, XGM_Entity_Manager_End skip the receiver
  // and go to the default handler. Other types are offered to the receiver first and fall through
  // to the default when it is gone or does not handle them.
  if (msg.mType < XGM_CreateObject || msg.mType >= XGM_Entity_Manager_End) {
    if (XObject* receiver = msg.mReceiver.getObj(false))
      if (int handled = receiver->dealMessage(msg) ? 1 : 0) return handled;
  }
  return defaultMessageHandle(msg);
}

// The level.

int XBaseGameWorld::insertObject(const XObjectID& id) { return mpEntityManager ? mpEntityManager->insert(id) : 0; }

// loadEntityFromXML puts its objects only into the pool, so this has to follow it before the
// entity manager can find them. Objects made later are added one by one through insertObject.
void XBaseGameWorld::buildLevel() {
  if (mpEntityManager) mpEntityManager->build(mObjectPool);
}

// The entity manager goes before the pool whose objects it indexes, and the id table goes with
// them because its entries would name dead objects. Map and terrain stay. A second call does no
// harm, as the pointer is null by then.
void XBaseGameWorld::releaseLevel() {
  delete mpEntityManager;
  mpEntityManager = nullptr;
  mObjectPool.clear();
  mEntityIDs.clear();
}

void XBaseGameWorld::releaseMap() {
  delete mpMap;
  mpMap = nullptr;
}

// The old map is dropped first, so any failure leaves the world without a map. The new one reaches
// mpMap only once it has loaded completely.
int XBaseGameWorld::loadMap(const char* name) {
  releaseMap();
  char path[kPathSize * 2];
  if (!levelPath(name, path, sizeof path)) return 0;
  XMap* map = new XMap;
  if (!map->loadMapFile(path)) {
    delete map;
    return 0;
  }
  mpMap = map;
  return 1;
}

int XBaseGameWorld::loadTerrainFromXML(const char* name) {
  char path[kPathSize * 2];
  if (!levelPath(name, path, sizeof path)) return 0;
  return mTerrain.loadFromXML(path) ? 1 : 0;
}

void XBaseGameWorld::sendMapScrollCmd(const char* command) {
  if (!command || !mpMap) return;
  // "Sync" and "Start" do the same; a command that matches none of the three words exactly, case
  // included, changes nothing.
  if (!std::strcmp(command, "Sync") || !std::strcmp(command, "Start"))
    mpMap->setScrollMode(XMap::kScrollResync);
  else if (!std::strcmp(command, "Stop"))
    mpMap->setScrollMode(XMap::kScrollLocked);
}

// Creates, initialises and registers one object; the pool owns it and the caller only borrows the
// pointer. A null kind silences the report of a class that cannot be created, while a failed
// initialisation is traced in either case.
XObject* XBaseGameWorld::createObject(const char* className, const XInitialParams& record, int levelId,
                                      const char* kind, float x, float y, float z) {
  XObject* object = mObjectPool.CreateGameObject(className);
  if (!object) {
    if (kind) {
      TraceCategoryGuard all(kTraceCategoryAll);
      trace(__FILE__, __LINE__, false, false, false, "[XBaseGameWorld] Create %s %s Error, Position: %d, %d, %d\n",
            kind, className, MapXml::saturatedInt(x), MapXml::saturatedInt(y), MapXml::saturatedInt(z));
    }
    return nullptr;
  }
  // The world is set first so that initialize can already reach it.
  object->setWorld(this);
  if (!object->initialize(&record)) {
    // A half-made object would take part in the level; it goes at once.
    trace(__FILE__, __LINE__, true, false, false, "[XBaseGameWorld] Initialize %s %d Error, removed\n", className,
          levelId);
    mObjectPool.destroy(object->getObjID());
    return nullptr;
  }
  // Written only on success. A repeated level id replaces the earlier entry, and the earlier
  // object stays in the pool but can no longer be found by that number.
  mEntityIDs[levelId] = object->getObjID();
  return object;
}

int XBaseGameWorld::loadEntityFromXML(const char* name) {
  delete mpEntityManager;
  // The new, empty manager is in place before the file is opened, so it is there even when loading
  // fails.
  mpEntityManager = IEntityManager::create(eEntityManage_Array2DTree);

  char path[kPathSize * 2];
  if (!levelPath(name, path, sizeof path)) return 0;
  // What the level's entities load is the level file's to name.
  TitleFile::Referrer from(path);
  TiXmlDocument document;
  if (!XmlFile::LoadTitleFile(document, path)) return 0;
  const TiXmlElement* root = document.RootElement();
  if (!root) return 0;
  mZSortOn = MapXml::decimalAttribute(root, "ZSortOn");

  std::vector<Candidate> candidates;
  if (const TiXmlElement* entities = root->FirstChildElement("Entities")) {
    XEntityInitParams record;
    for (const TiXmlElement* element = entities->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
      // One record serves all elements in turn; an element it cannot read is skipped and the rest
      // still load.
      if (!record.read(*element)) continue;
      XObject* object = createObject(record.typeName, record, record.entityId, "Entity", record.x, record.y, record.z);
      if (object && record.isPlayer > 0) candidates.push_back(Candidate{object->getObjID(), record.isPlayer});
    }
  }
  if (const TiXmlElement* triggers = root->FirstChildElement("Triggers")) {
    XTriggerInitParams record;
    for (const TiXmlElement* element = triggers->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
      if (!record.read(*element)) continue;
      createObject(record.trigTypeName, record, record.triggerId, "Triggers", record.x, record.y, record.z);
    }
  }

  int best = -1;
  XObjectID chosen = INVALID_OBJID;
  for (const Candidate& candidate : candidates)
    if (candidate.priority > best) {
      best = candidate.priority;
      chosen = candidate.id;
    }
  // Runs after entities and triggers exist, so the notice can go to all of them. Its result is not
  // used: a level without a player candidate still counts as loaded.
  setPlayerID(chosen, true);
  return 1;
}

XObject* XBaseGameWorld::createDynamicObject(const tMath::tAABB<float, 2>& box, const char* typeName,
                                             const char* spriteName, int directionFlags) {
  if (!typeName) return nullptr;
  XEntityInitParams record;
  std::memset(record.typeName, 0, sizeof record.typeName);
  std::snprintf(record.typeName, sizeof record.typeName, "%s", typeName);
  if (spriteName) std::snprintf(record.spriteName, sizeof record.spriteName, "%s", spriteName);
  // The number comes from the pool size before the new object is added: with 3 objects it is 3 *
  // 65536 = 196608.
  record.entityId = static_cast<int>(mObjectPool.size()) * 65536;
  record.x = box.min.x;
  record.y = box.min.y;
  record.z = 0;
  // The box serves twice: its minimum corner is the position and the whole of it the update
  // rectangle.
  record.UpdateRectleft = box.min.x;
  record.UpdateRecttop = box.min.y;
  record.UpdateRectright = box.max.x;
  record.UpdateRectbottom = box.max.y;
  record.directionFlags = directionFlags;
  // With a null kind a failure is not reported, so the zero coordinates are never read.
  XObject* object = createObject(typeName, record, record.entityId, nullptr, 0, 0, 0);
  // buildLevel may have run long before, so the object is put into the entity manager here;
  // otherwise neither update nor render would find it.
  if (object) insertObject(object->getObjID());
  return object;
}
