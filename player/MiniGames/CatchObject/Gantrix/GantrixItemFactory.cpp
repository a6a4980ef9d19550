/*
 * Creates the items of the turnstile game from configuration keys that start with mItemTypeName.
 * Create makes the frame element, puts it in the scene's layer and lets CreateDifferentItem fill
 * it; a frame left without an item is destroyed again. An eItem_GXItem first has to pass
 * CheckCreateCondition, then gets its look, its position and a velocity towards the entry point,
 * while other kinds go to the base factory.
 */
#include "MiniGames/CatchObject/Gantrix/GantrixItemFactory.h"

#include <cmath>

#include "IStage/Core/ISUIMessages.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItem.h"
#include "MiniGames/CatchObject/Gantrix/GantrixVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

typedef CatchObjectParamReader Reader;
typedef CatchObjectItemBase::Vec3 Vec3;

// The unit vector from a to b; zero when they meet (the item stands still).
Vec3 Towards(Vec3 const& a, Vec3 const& b) {
  float const dx = b.x - a.x, dy = b.y - a.y;
  float const length = std::sqrt(dx * dx + dy * dy);
  return length > 0 ? Vec3(dx / length, dy / length, 0) : Vec3();
}

float Length(Vec3 const& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// Refuses an item in the sector of the one before. With mLastSector at 2, a hot point in sector 2
// is refused, and one in sector 3 is allowed and remembered. A point in no sector is refused and
// leaves mLastSector as it was.
bool GantrixItemFactory::CheckCreateCondition() {
  ConfigFile const& c = Reader::Get();
  float const x = static_cast<float>(Reader::ReadInt(c, (mItemTypeName + ".HotPointX").c_str()));
  float const y = static_cast<float>(Reader::ReadInt(c, (mItemTypeName + ".HotPointY").c_str()));
  int const sector = GantrixVehicle::SectorOf(x, y);
  if (sector < 0) return false;
  bool const allowed = sector != mLastSector;
  mLastSector = sector;
  return allowed;
}

_XUIOBJ* GantrixItemFactory::Create(int kind) {
  _XUIOBJ* element = nullptr;
  if (XuiCreateObject("ISCatchObjectItemFrame", &element) < 0 || !element) return nullptr;
  // In the layer before it is built: its visual is found through the skins
  // of its parents.
  _XUIOBJ* layer = Xui::XuiFindChildAll(mScene, "LettersWillAppearInThisLayer", nullptr);
  if (layer) XuiElementAddChild(layer, element);
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
  if (frame) CreateDifferentItem(frame, kind);
  // CreateDifferentItem returns 0 for a refused item as well as for a finished one, so success is
  // read from mItem.
  if (!frame || !frame->mItem) {
    XuiDestroyObject(element);
    return nullptr;
  }
  // Null for the other kinds, which then keep their place in the layer.
  GantrixItem const* item = dynamic_cast<GantrixItem*>(frame->mItem);
  _XUIOBJ* first = nullptr;
  if (layer) XuiElementGetFirstChild(layer, &first);
  // Obstacles are drawn beneath the other items.
  if (item && item->mType == GantrixItem::eType_Obstacle && first && first != element) {
    // The element is already a child of the layer, so it is taken out before it goes in ahead of
    // the first one.
    XuiElementUnlink(element);
    XuiElementInsertChild(layer, element, nullptr, first);
  }
  Initialise(element);
  return element;
}

int GantrixItemFactory::CreateDifferentItem(CatchObjectItemFrame* frame, int kind) {
  if (kind != eItem_GXItem) return CatchObjectItemFactory::CreateDifferentItem(frame, kind);
  // Asked before anything is allocated, so a refusal leaves the frame empty for Create to destroy.
  if (!CheckCreateCondition()) return 0;
  ConfigFile const& c = Reader::Get();
  auto key = [&](char const* suffix) { return mItemTypeName + suffix; };
  GantrixItem* item = new GantrixItem;
  frame->Attach(item);
  item->Create(frame->m_hObj);
  item->mItemKind = eItem_GXItem;
  item->mScore = Reader::ReadInt(c, key(".Score").c_str());
  Reader::ReadFloat(c, key(".Radio").c_str(), item->mRadio);
  std::string const type = Reader::ReadText(c, key(".ItemType").c_str());
  item->mType = GantrixItem::TypeOfText(type.c_str());
  Xui::XuiControlSetVisual(frame->m_hObj, Reader::ReadText(c, key(".Visual").c_str()).c_str());
  item->mHotPoint = Vec3(static_cast<float>(Reader::ReadInt(c, key(".HotPointX").c_str())),
                         static_cast<float>(Reader::ReadInt(c, key(".HotPointY").c_str())), 0);
  Vec3 const u = Towards(item->mHotPoint, Reader::Get().mGXEnterPoint);
  // Just the length of the configured pair counts; the direction comes from the hot point. From
  // (100, 0) to an entry at (400, 400) the unit vector is (0.6, 0.8), so a Speed of (0, 10) gives
  // a velocity of (6, 8).
  float const speed = Length(Reader::ReadPair(c, key(".Speed").c_str()));
  item->mSpeedBase = item->mSpeed = Vec3(u.x * speed, u.y * speed, 0);
  ConfigDefine::tVector<2> riding{{0, 0}};
  // Without a SpeedEx key the plain speed is used, which makes mSpeedStop equal to mSpeedBase.
  float const ride = c.getProperty_Vec2(key(".SpeedEx").c_str(), riding)
                         ? std::sqrt(riding.v[0] * riding.v[0] + riding.v[1] * riding.v[1])
                         : speed;
  item->mSpeedStop = Vec3(u.x * ride, u.y * ride, 0);
  // The element's position is read apart from the hot point, so changing one in the configuration
  // does not move the other.
  float const p[3] = {static_cast<float>(Reader::ReadInt(c, key(".StartPosX").c_str())),
                      static_cast<float>(Reader::ReadInt(c, key(".StartPosY").c_str())), 0};
  XuiElementSetPosition(frame->m_hObj, p);
  IStage::ISSendShowState(frame->m_hObj, 1);
  int const sector = GantrixVehicle::SectorOf(item->mHotPoint.x, item->mHotPoint.y);
  // Sector 0 gives track 1, which keeps 0 free for an item without a track.
  if (sector >= 0) item->mTrack = 1 + sector;
  return 0;
}
