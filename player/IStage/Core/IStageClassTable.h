#pragma once
#include <cstddef>
#include <cstdint>

#include "Xui/Core/XuiBuiltInClasses.h"

// The 48 element classes the engine module registers, in registration order
// (bases before the classes built on them). Every row starts as a
// placeholder: a class under the row's name on the row's base that handles
// nothing itself, so scene files naming it load and behave as its base. The
// libraries that build a class put its XuiObjectImplBase<T> glue into the
// row before the module starts, e.g.
//   IStage::ISSetClassGlue(ISMediaText::BuiltInClass("ISMediaText", "XuiLabel"));
namespace IStage {

constexpr std::size_t kISClassCount = 48;

// The rows as the module registers them now.
Xui::XuiBuiltInClass const* ISClassTable();
// The row of that name, or null.
Xui::XuiBuiltInClass const* ISFindClassRow(char const* name);
// Puts a class's glue into the row of its name. False, changing nothing, for
// a name the table does not have, another base than the row's, missing
// functions, or while the rows are registered.
bool ISSetClassGlue(Xui::XuiBuiltInClass const& glue);
// Every row back to its placeholder (while not registered).
void ISRestoreClassPlaceholders();
bool ISIsClassPlaceholder(char const* name);

// Registers the rows in order: a row that fails is skipped, its handle left
// null, and the next one registered. Always 0.
std::int32_t ISRegisterClassTable();
// Clears each row's handle and unregisters the class by name, ignoring
// failures. Always 0.
std::int32_t ISUnregisterClassTable();

}  // namespace IStage
