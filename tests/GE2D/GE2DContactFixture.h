#pragma once
#include <string>

#include "GE2D/XEntityInitParams.h"
#include "GE2DWorldFixture.h"

// Terrain written in the test as source-terrain groups (`group(z, shapes)`),
// an empty level over it with its screen-cell index, and objects added by
// class name from the test title's sprites (32 x 32 boxes around their
// position) or adopted after being made by the test.
class ContactWorld : public WorldFixture {
 protected:
  static std::string rect(int x1, int y1, int x2, int y2, const char* attribute = nullptr) {
    return shape("Rectangle", x1, y1, x2, y2, attribute);
  }
  static std::string segment(int x1, int y1, int x2, int y2) { return shape("LineSegment", x1, y1, x2, y2, nullptr); }
  static std::string group(int z, const std::string& shapes) {
    return "<G z=\"" + std::to_string(z) + "\">" + shapes + "</G>";
  }

  // The view offset is (coefficient, 0) per unit of depth; the level holds
  // no entity unless one is given.
  void makeWorld(const std::string& groups, int offsetCoefficient = 0,
                 const std::string& level = "<Level ZSortOn=\"0\"><Entities/></Level>") {
    mWorld.reset(newWorld());
    const std::string source = "<T id=\"1\" TerrainViewOffsetCoefficient=\"" + std::to_string(offsetCoefficient) +
                               "\" TerrainViewOffsetDegree=\"0\"><Terrains>" + groups + "</Terrains></T>";
    ASSERT_TRUE(mWorld->getTerrain().loadFromOriXML(mFolder.write("Data/Levels/Source.xml", source).c_str()));
    mFolder.write("Data/Levels/Level.xml", level);
    ASSERT_EQ(mWorld->loadEntityFromXML("Level.xml"), 1);
    mWorld->buildLevel();
  }

  XEntityInitParams record(const char* sprite, float x, float y, float z, const char* motion = nullptr,
                           int param1 = 0) const {
    XEntityInitParams r;
    std::snprintf(r.spriteName, sizeof r.spriteName, "%s", sprite);
    if (motion) std::snprintf(r.motionName, sizeof r.motionName, "%s", motion);
    r.x = x;
    r.y = y;
    r.z = z;
    r.param1 = param1;
    // The first screen, as the test title's level gives its entities.
    r.UpdateRectright = 480;
    r.UpdateRectbottom = 272;
    return r;
  }

  template <class T>
  T* add(const char* className, const char* sprite, float x, float y, float z = 0, const char* motion = nullptr,
         int param1 = 0) {
    T* object = dynamic_cast<T*>(mWorld->getObjectPool().CreateGameObject(className));
    if (!object) {
      ADD_FAILURE() << className;
      return nullptr;
    }
    return adopted(object, record(sprite, x, y, z, motion, param1));
  }
  // An object the test made, added to the pool and the index.
  template <class T>
  T* adopt(T* object, const char* sprite, float x, float y, float z = 0) {
    mWorld->getObjectPool().add(object);
    return adopted(object, record(sprite, x, y, z));
  }

 protected:
  // The world a test's level goes into.
  virtual XBaseGameWorld* newWorld() { return new XBaseGameWorld; }

 private:
  static std::string shape(const char* kind, int x1, int y1, int x2, int y2, const char* attribute) {
    std::string text = "<Terrain shapeType=\"" + std::string(kind) + "\" usage=\"Terrain\" x1=\"" + std::to_string(x1) +
                       "\" y1=\"" + std::to_string(y1) + "\" x2=\"" + std::to_string(x2) + "\" y2=\"" +
                       std::to_string(y2) + "\"";
    if (attribute) text += std::string(" attribute=\"") + attribute + "\"";
    return text + "/>";
  }
  template <class T>
  T* adopted(T* object, const XEntityInitParams& r) {
    object->setWorld(mWorld.get());
    EXPECT_EQ(object->initialize(&r), 1);
    mWorld->insertObject(object->getObjID());
    return object;
  }
};
