#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Xui/Core/XuiBuiltInClasses.h"

// The element classes the engine module registers with the scene framework.
// The table holds no class of its own: each library registers the classes
// it builds, with the base each stands on, from its own sources, before the
// module starts, e.g. at namespace scope in the class's source
//   IStage::ISClassRegistration const kClass(ISMediaText::BuiltInClass("ISMediaText", "XuiLabel"));
// The module registers them all at start-up, each base before the classes
// built on it. Names are kept by address: they are the glue's literals.
namespace IStage {

class IStageClassTable {
 public:
  // The table the engine module registers.
  static IStageClassTable& Engine();

  // Adds a class's glue. A name added twice or glue without its functions
  // is kept as a refusal, which Register tells and fails on.
  void Add(Xui::XuiBuiltInClass const& glue);
  // The class of that name as Register would register it now, or null.
  Xui::XuiBuiltInClass const* Find(char const* name) const;
  // A stand-in's glue in place of the class of its name (on the same base),
  // or beside the others when no library added that name, until
  // RestoreGlue. False, changing nothing, for another base than the
  // class's, missing functions, or while the classes are registered.
  bool SetGlue(Xui::XuiBuiltInClass const& glue);
  // Every class back to the glue its library added; stand-ins added beside
  // them go (while not registered).
  void RestoreGlue();
  // Registers every class, each base first. A refusal kept by Add, a name
  // the framework already has, or a base that is neither the framework's
  // nor added is one "Storyloom:" line each; then nothing stays registered
  // and the status is negative. 0 when every class is in.
  std::int32_t Register();
  // Clears each class's handle and unregisters it by name. Always 0.
  std::int32_t Unregister();

 private:
  struct Entry {
    Xui::XuiBuiltInClass mOwn;
    Xui::XuiBuiltInClass mGlue;
    bool mStandIn = false;
  };
  Entry* EntryOf(char const* name);

  std::vector<Entry> mEntries;
  std::vector<std::string> mRefusals;
  bool mRegistered = false;
};

// Adds a class to the engine's table where a static initializer is the
// place to do it.
class ISClassRegistration {
 public:
  explicit ISClassRegistration(Xui::XuiBuiltInClass const& glue) { IStageClassTable::Engine().Add(glue); }
};

// The engine table's operations, as the module and the tests call them.
inline Xui::XuiBuiltInClass const* ISFindClassRow(char const* name) { return IStageClassTable::Engine().Find(name); }
inline bool ISSetClassGlue(Xui::XuiBuiltInClass const& glue) { return IStageClassTable::Engine().SetGlue(glue); }
inline void ISRestoreClassGlue() { IStageClassTable::Engine().RestoreGlue(); }
inline std::int32_t ISRegisterClassTable() { return IStageClassTable::Engine().Register(); }
inline std::int32_t ISUnregisterClassTable() { return IStageClassTable::Engine().Unregister(); }

}  // namespace IStage
