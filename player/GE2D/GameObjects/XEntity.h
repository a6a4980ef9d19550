#pragma once
#include "BaseFramework/ITransationInfo.h"
#include "GE2D/BaseObject/XObject.h"
#include "GE2D/Controller/IScriptCtrCmdTranslator.h"
#include "GE2D/IMotionEvent.h"
#include "GE2D/LayerSwitcher.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/AnimationSFXHandler.h"

class BlockObject;
class DynamicTerrain;
class FSMMachine;
class MotionInstance;
class ScriptController;
class ScriptCtrDataContainer;
class StateMachine;
class XCamera;
class XController;
class XGeneralRenderController;
struct Collision2DInput;
struct InputMessage;
struct SCmdGroup;
struct TerrainInfo;

// Why a depth layer cannot be entered.
enum LayerSwitchInfo {
  eLSI_Switchable = 0,
  eLSI_NoLayer = 1,
  eLSI_NoTerrain = 2,
  eLSI_HeightStep = 3,
  eLSI_Blocked = 4,
};

// How the depth follows a layer change: the amount is a speed in depth units
// per second, or a duration in seconds (0: at the next update).
enum eSwitchWay { eSwitchByVelocity = 0, eSwitchByTime = 1 };

// What one collision pass found: the correction of the box and what was hit.
struct XCollisionData {
  float mCorrectionX = 0;
  float mCorrectionY = 0;
  XObjectID mObjectHit = INVALID_OBJID;
  int mReserved = 0;
};

// A positioned, animated game object: a sprite instance, a (state, parameter)
// machine whose rules it gives, a render effect, a depth-layer switcher and
// optionally a motion track and a controller. Its frame is seven virtual
// steps that derived classes override one by one.
class XEntity : public TypeInfoSupport<XEntity, XObject, Tag_Concrete_Class, DefaultObjectCreater<XEntity>, 0>,
                public ITransationInfo,
                public IScriptCtrCmdTranslator,
                public IMotionEvent,
                public anim2d::AnimationSFXHandler {
 public:
  // The sound index of a key that stops the key sound.
  static constexpr int kStopSoundKey = 0x7FFE;
  // "outline" index of a sprite without one.
  static constexpr int kNoOutline = 255;
  static constexpr int kOutlineRenderMode = 4;
  static constexpr int kBlinkRenderMode = 5;

  XEntity();
  ~XEntity() override;

  static void InitializeHook();

  int initialize(const XInitialParams* params) override;
  void render() override;
  XRenderParams getRenderParams() override;
  void getRenderAble(XSimpleArray<IRenderAble*, 200>& list) override;
  void update(float dt) override;
  XUpdaterParams getUpdaterParams() override;
  void getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list) override;
  void getLocatedScreen(std::vector<int>& cells) override;
  bool dealMessage(const XGameMsg& msg) override;
  virtual void mouseDown(const InputMessage&) {}
  virtual void renderShadow() {}
  virtual tMath::tAABB<float, 2> getProjectAABB() const;
  virtual float getGravity() { return 800.0f; }
  virtual void bindByCamera(XCamera& camera, int settleSteps);
  virtual void setCameraForcus(XCamera& camera);
  virtual void forceSetPosition(const tMath::tVector<float, 3>& position);
  virtual int changeDirection(eDirection direction);
  // With no layer given, the own layer index is asked of the other entity.
  virtual bool isEntityCollisionNeedDetect(const XEntity* other, unsigned* layer) const;
  virtual bool isEntityCollisionNeedDetect(unsigned layer) const;
  virtual bool isTerrainCollisionNeedDetect(unsigned layer) const;
  virtual float getStateTime(unsigned, unsigned) { return 0.0f; }

  int getStateTransitionInfo(unsigned from, unsigned to) override;
  void onStateExit(unsigned, unsigned) override {}
  void onStateEnter(unsigned state, unsigned param) override;
  int HandleSFXCallback(int& soundInstance, int sound, const anim2d::AnimationTrack& track) override;
  void HandleMotionEvent(eMotionEvent event, const char* text) override;
  void HandleMotionAnimation(int animation) override;
  bool SCMoveCmd_translating(const ScriptCtrData& command, XCtrCmd& out) override;
  bool SCActionCmd_translating(const ScriptCtrData& command, XCtrCmd& out) override;

  virtual int detectCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data);
  virtual int initialIndividuality() { return 0; }
  virtual void postStates();
  virtual void prePostStates();
  virtual void updateController();
  virtual void updateStates();
  virtual void updateLogic();
  virtual void postCollision();
  virtual void refreshScreenID();

  // Contact with the terrain of a layer, the blocking obstacles and the
  // dynamic terrains of the box's cell; y grows downward, so a higher floor
  // has a smaller y. The floor record always receives an answer (the largest
  // float when there is no floor); previous, when given with a motion, is the
  // caller's record of the last frame and may be rewritten.
  virtual void getFloorInfo(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion,
                            TerrainInfo* previous, TerrainInfo* result);
  // Writes (0, 1) into the info's direction on a wall contact; the caller
  // presets it.
  void getWallInfo(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>& motion,
                   TerrainInfo* info);
  // Within a unit below the box; offset goes to the dynamic terrains only.
  bool onGroundTest(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>* offset);

  // Depth layers. Each returns 1 when the test passes or the switch starts,
  // else 0 with the reason in info when one is given.
  int getTerrainLayerSwitchable(int from, int to, const tMath::tAABB<float, 2>& box,
                                const tMath::tVector<float, 2>& motion, LayerSwitchInfo* info);
  // Tests the entity's own current box against the obstacles of its cell.
  int getEntityLayerSwitchable(int to, const tMath::tAABB<float, 2>& box, const Collision2DInput& input,
                               LayerSwitchInfo* info);
  int getLayerSwitchInfo(int from, int to, LayerSwitchInfo* info);
  // With direct 0 the layers in between must be crossable too (a layer
  // without terrain is).
  int switchToLayer(unsigned from, unsigned to, eSwitchWay way, float amount, int direct);
  // The nearest enterable layer of higher (pre) or lower (back) index,
  // skipping layers without terrain under the entity.
  int switchToPreLayer(unsigned layer, eSwitchWay way, float amount);
  int switchToBackLayer(unsigned layer, eSwitchWay way, float amount);
  unsigned getLayerCount() const;

  // (anchor x, anchor y, depth); the anchor is the box's minimum corner plus
  // its alignment offset.
  tMath::tVector<float, 3> getPosition() const;
  // The anchor's movement since the previous frame.
  tMath::tVector<float, 2> getOffset() const {
    return tMath::tVector<float, 2>(
        mCurrentBox.mMinX + mCurrentBox.mAnchorX - (mPreviousBox.mMinX + mPreviousBox.mAnchorX),
        mCurrentBox.mMinY + mCurrentBox.mAnchorY - (mPreviousBox.mMinY + mPreviousBox.mAnchorY));
  }
  XController* getController() const { return mpController; }
  ScriptController* getScriptController() const;
  StateMachine* getEntityState() const { return mpEntityState; }
  eDirection getDirection() const { return mDirection; }
  bool isHide() const { return mHidden != 0; }
  void setShow(bool show) { mHidden = show ? 0 : 1; }
  int getLayerIndex() const { return mLayerIndex; }
  void setLayerIndex(int layer) { mLayerIndex = layer; }
  // Milliseconds; false without a render controller.
  bool setRenderMode(int mode, int milliseconds);
  int getScreenCell() const { return mScreenCell; }
  int getOutlineAnimation() const { return mOutlineAnimation; }
  int getBoundSound() const { return mBoundSound; }
  MotionInstance* getMotion() const { return mpMotion; }
  XGeneralRenderController* getRenderController() const { return mpRenderController; }
  const anim2d::AnimBox& getCurrentBox() const { return mCurrentBox; }
  const anim2d::AnimBox& getPreviousBox() const { return mPreviousBox; }
  const tMath::tAABB<float, 2>& getRenderRect() const { return mRenderRect; }
  float getRenderDepth() const { return mRenderDepth; }
  float getInitialDepth() const { return mInitialDepth; }
  float getDepth() const { return mModel.mPosition.z; }
  anim2d::AnimatedModel2D& getModel() { return mModel; }
  LayerSwitcher& getLayerSwitcher() { return mLayerSwitcher; }
  // The centre of the normalised current box.
  tMath::tVector<float, 2> getBoxCentre() const;
  // The current box with minimum below maximum, and its alignment offset.
  anim2d::AnimBox getAABB() const;
  // Moves the current box, and with it the position.
  void moveBox(float dx, float dy);
  // Facing without the timed-state rule of changeDirection.
  void setDirection(eDirection direction) { mDirection = direction; }

  // Action-script commands on the controller's script manager.
  bool beginPushCommand();
  bool pushCommand(const SCmdGroup& group);
  bool endPushCommand();
  bool postSCommand(const SCmdGroup& group, int restart);
  bool clearCommand();
  bool stopCommand();
  bool isCmdExecuting() const;
  int getCmdNum() const;
  bool executeSCommonCommand(int firstGroup, int groupCount);

  // Sound effects bound to the animation controller's sound instance.
  bool playBindSFX(const char* name, int a, int b, int force);
  bool playBindSFX2(const char* name, int a, int b, int force);
  void stopBindSFX();

  // What the physics states of characters move and mark each frame.
  float mVelocityX = 0;
  float mVelocityY = 0;
  float mJumpTargetX = 0;
  float mJumpTargetY = 0;
  // Cleared in prePostStates; the physics states set their bits.
  unsigned mStatusFlags = 0;

 protected:
  // The terrain's screen offset per unit of depth, (0, 0) without a world.
  tMath::tVector<float, 2> viewOffset() const;
  unsigned legalLayerIndex(float z) const;
  tMath::tAABB<float, 2> normalisedBox() const;
  // The cell of the projected anchor.
  int projectedCell() const;
  bool playBound(const char* name, int a, int b, int force, bool allowLooping);

  // The parts of the floor query: terrain shapes, then dynamic terrains, then
  // the merge with the previous record.
  void floorFromTerrain(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion,
                        TerrainInfo& found);
  void floorFromDynamicTerrain(const tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>* motion,
                               TerrainInfo& found);
  static void mergeFloor(const tMath::tVector<float, 2>* motion, TerrainInfo* previous, const TerrainInfo& found,
                         TerrainInfo* result);
  // The valid blocking obstacles listed in a cell, this entity left out.
  void blockObjectsIn(int cell, XSimpleArray<XObjectID, 200>& out) const;
  // The swept test of the box against the blocking obstacles of this
  // entity's cell: each one met is told with XGM_CollisionDetected at once,
  // the box moves clear of it before the next one and the data gathers the
  // corrections and the last obstacle met.
  bool detectBlockCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data);
  // The dynamic terrains of a cell this entity meets.
  void dynamicTerrainsIn(int cell, XSimpleArray<DynamicTerrain*, 200>& out) const;
  // Where an obstacle stands for this entity on a layer seen at a depth: an
  // all-layer obstacle projected from its depth to that one on any layer,
  // another only when the layer rule lets them meet.
  bool obstacleBox(const BlockObject& obstacle, unsigned layer, float depth, tMath::tAABB<float, 2>& box) const;
  // The boxes of the cell's obstacles that stand for this entity on a layer
  // seen at a depth.
  void obstacleBoxesIn(int cell, unsigned layer, float depth, XSimpleArray<tMath::tAABB<float, 2>, 200>& out) const;
  // Starts the switcher toward the layer's depth; 0 when it refuses.
  int startLayerSwitch(unsigned to, eSwitchWay way, float amount);

  int mHidden = 0;
  float mInitialDepth = 0;
  float mDepthOffset = 0;
  int mRenderVisible = 1;
  float mRenderDepth = 0;
  tMath::tAABB<float, 2> mRenderRect;
  anim2d::AnimatedModel2D mModel;
  FSMMachine* mpPhysicsMachine = nullptr;
  XGeneralRenderController* mpRenderController = nullptr;
  LayerSwitcher mLayerSwitcher;
  anim2d::AnimBox mPreviousBox;
  StateMachine* mpEntityState = nullptr;
  eDirection mDirection = eDIR_Right;
  int mLayerIndex = 0;
  anim2d::AnimBox mCurrentBox;
  tMath::tAABB<float, 2> mUpdateRect;
  float mFrameTime = 0;
  int mScreenCell = -1;
  ScriptCtrDataContainer* mpCommandContainer = nullptr;
  XController* mpController = nullptr;
  MotionInstance* mpMotion = nullptr;
  int mOutlineAnimation = -1;
  int mBoundSound = 0;
};
