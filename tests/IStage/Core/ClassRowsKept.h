#pragma once
#include "IStage/Core/IStageClassTable.h"

// Puts every engine class back to the glue its library added at destruction
// (after the engine has stopped): a test that glues a stand-in leaves the
// page elements as they registered themselves to the tests after it.
class ClassRowsKept {
 public:
  ClassRowsKept() = default;
  ~ClassRowsKept() { IStage::ISRestoreClassGlue(); }
  ClassRowsKept(ClassRowsKept const&) = delete;
  ClassRowsKept& operator=(ClassRowsKept const&) = delete;
};
