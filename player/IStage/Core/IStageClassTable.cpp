#include "IStage/Core/IStageClassTable.h"

#include <algorithm>
#include <cstring>

#include "Base/Trace.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {

bool Complete(Xui::XuiBuiltInClass const& glue) {
  // mGetPropDef is not asked for: Register gives a class without it no property table and a count
  // of 0.
  return glue.mName && glue.mBaseName && glue.mObjectProc && glue.mCreateInstance && glue.mDestroyInstance &&
         glue.mClassHandle;
}

std::string Named(char const* name) { return name ? name : "(no name)"; }

}  // namespace

IStageClassTable& IStageClassTable::Engine() {
  // Built on the first call, so a registration object in another source can add its class however
  // early its initializer runs.
  static IStageClassTable table;
  return table;
}

IStageClassTable::Entry* IStageClassTable::EntryOf(char const* name) {
  if (!name) return nullptr;
  // mName cannot be null here, since Add and SetGlue store only glue that passed Complete.
  for (Entry& entry : mEntries)
    if (std::strcmp(entry.mGlue.mName, name) == 0) return &entry;
  return nullptr;
}

void IStageClassTable::Add(Xui::XuiBuiltInClass const& glue) {
  if (!Complete(glue)) {
    mRefusals.push_back("[IStageClassTable] element class without its functions: " + Named(glue.mName));
  } else if (Entry const* known = EntryOf(glue.mName)) {
    mRefusals.push_back("[IStageClassTable] element class registered twice: " + Named(glue.mName) + " (on " +
                        known->mOwn.mBaseName + " and on " + glue.mBaseName + ")");
  } else {
    mEntries.push_back({glue, glue, false});
  }
}

Xui::XuiBuiltInClass const* IStageClassTable::Find(char const* name) const {
  Entry const* entry = const_cast<IStageClassTable*>(this)->EntryOf(name);
  return entry ? &entry->mGlue : nullptr;
}

bool IStageClassTable::SetGlue(Xui::XuiBuiltInClass const& glue) {
  if (mRegistered || !Complete(glue)) return false;
  Entry* entry = EntryOf(glue.mName);
  if (!entry) {
    mEntries.push_back({glue, glue, true});
    return true;
  }
  if (std::strcmp(glue.mBaseName, entry->mGlue.mBaseName) != 0) return false;
  entry->mGlue = glue;
  return true;
}

void IStageClassTable::RestoreGlue() {
  if (mRegistered) return;
  mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [](Entry const& e) { return e.mStandIn; }),
                 mEntries.end());
  for (Entry& entry : mEntries) entry.mGlue = entry.mOwn;
}

std::int32_t IStageClassTable::Register() {
  // A copy: what Add refused is told again by each Register, while the refusals found below last
  // for this call only.
  std::vector<std::string> refusals = mRefusals;
  // By name, so that every program registers in the same order whatever
  // order its libraries' initializers ran in.
  std::vector<Entry*> pending;
  for (Entry& entry : mEntries) pending.push_back(&entry);
  std::sort(pending.begin(), pending.end(),
            [](Entry const* a, Entry const* b) { return std::strcmp(a->mGlue.mName, b->mGlue.mName) < 0; });
  // Each pass registers the classes whose base is known by then. With A on B and B on a framework
  // class, the first pass skips A and registers B, the second registers A. A pass without progress
  // ends the loop, so a missing base or a circle of bases stays in pending.
  for (bool progress = true; progress && !pending.empty();) {
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      Xui::XuiBuiltInClass const& row = (*it)->mGlue;
      if (!XuiFindClass(row.mBaseName)) {
        ++it;
        continue;
      }
      unsigned long count = 0;
      XUIElementPropDef const* props = row.mGetPropDef ? row.mGetPropDef(&count) : nullptr;
      XUIClass const record = {0,
                               row.mName,
                               row.mBaseName,
                               0,
                               row.mObjectProc,
                               row.mCreateInstance,
                               row.mDestroyInstance,
                               props,
                               static_cast<std::uint32_t>(props ? count : 0),
                               0};
      _XUICLASS* handle = nullptr;
      if (XuiRegisterClass(&record, &handle) >= 0)
        *row.mClassHandle = handle;
      else
        refusals.push_back(std::string("[IStageClassTable] element class name already taken: ") + row.mName);
      // A refused class leaves the list too; kept there with progress set, it would be tried again
      // without end.
      it = pending.erase(it);
      progress = true;
    }
  }
  for (Entry const* entry : pending)
    refusals.push_back(std::string("[IStageClassTable] element class on an unknown base: ") + entry->mGlue.mName +
                       " on " + entry->mGlue.mBaseName);
  mRegistered = true;
  if (refusals.empty()) return 0;
  for (std::string const& line : refusals) reportFailure("%s", line.c_str());
  Unregister();
  return XUI_E_FAIL;
}

std::int32_t IStageClassTable::Unregister() {
  for (Entry& entry : mEntries) {
    _XUICLASS*& handle = *entry.mGlue.mClassHandle;
    // Only a class this table registered goes: a refused name may belong to
    // somebody else's class.
    if (handle) XuiUnregisterClass(entry.mGlue.mName);
    handle = nullptr;
  }
  mRegistered = false;
  return 0;
}

}  // namespace IStage
