#pragma once
#include "GE2D/BaseObject/IUpdateAble.h"
#include "GE2D/Map/XMapData.h"

// The background layer of a map (full arrangement); its update animates the
// map's textures.
class XBackgroundMapData : public XMapData, public IUpdateAble {
 public:
  explicit XBackgroundMapData(XMap* map) : XMapData(map) {}

  void render() override;
  void renderZPass() override {}
  int bindMapData(MapLayer layer) override;
  void update(float dt) override;

  CompressedMap::XOrigArrangeMapData* mBgData = nullptr;

 protected:
  const CompressedMap::XLayerDesc* boundDesc() const override { return mBgData ? &mBgData->mDesc : nullptr; }
};
