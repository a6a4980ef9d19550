#pragma once
#include <algorithm>

#include "IStage/Core/IStageClassTable.h"

// The engine's class rows as they were at construction, put back at
// destruction (after the engine has stopped): a test that glues a stand-in
// leaves the page elements that glued themselves at start-up to the tests
// after it, where putting every placeholder back would not.
class ClassRowsKept {
 public:
  ClassRowsKept() { std::copy_n(IStage::ISClassTable(), IStage::kISClassCount, mRows); }
  ~ClassRowsKept() {
    for (Xui::XuiBuiltInClass const& row : mRows) IStage::ISSetClassGlue(row);
  }
  ClassRowsKept(ClassRowsKept const&) = delete;
  ClassRowsKept& operator=(ClassRowsKept const&) = delete;

 private:
  Xui::XuiBuiltInClass mRows[IStage::kISClassCount];
};
