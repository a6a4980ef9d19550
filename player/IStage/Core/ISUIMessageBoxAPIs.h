#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Xui/Class/XuiMessageBox.h"

// The branch selection box: a child picks how a branching story goes on by
// a choice's picture or text, then confirms with a button or cancels by a
// press elsewhere. The box reports to the spread monitor as HUD commands 12
// (shown), 13 (choice), 14 (confirmed) and 15 (cancelled).
namespace IStage {

// Filled by the caller and read only during the call (ten words on the
// device).
struct ISSpreadBranchSelectionParams {
  static constexpr int kMaxButtons = 5;

  char const* szTitle = nullptr;
  char const* szMessage = nullptr;
  char const* szButtons[kMaxButtons] = {};
  // Also picks the visual: 4 "ISSpreadBranchSection_4", 3
  // "ISSpreadBranchSection_3", any other "ISSpreadBranchSection".
  int nChoiceCount = 0;
  std::vector<std::string> pictures;
  std::vector<std::string> texts;
  int nPictureAndTextCount = 0;
  // Null: ISBranchSelectionButtonsHandle, ISBranchSelectionHandle,
  // ISBranchSelectionTransHandle.
  XuiMessageBoxPressFunc pfnPress = nullptr;
  XuiMessageBoxCloseFunc pfnClose = nullptr;
  XuiMessageBoxTransitionFunc pfnTransition = nullptr;
};

// Branch boxes that started coming in and have not finished going out.
extern int GBranchSelectionCount;
// The choice made in the open box, -1 for none.
extern int _bi;

// The default callbacks of the box.
void ISBranchSelectionTransHandle(_XUIOBJ* box, std::uint32_t kind, std::uint32_t end);
void ISBranchSelectionButtonsHandle(_XUIOBJ* box, std::int32_t button, _XUIOBJ* pressed);
void ISBranchSelectionHandle(_XUIOBJ* box, std::int32_t result, void* userData, std::uint32_t reserved);

}  // namespace IStage

// The framework's status; 0x80004005 while a branch box is counted.
int ISUI_MessageBox_Branch(IStage::ISSpreadBranchSelectionParams const* params);
// 1 while a branch box is counted.
int ISUI_IsSpreadBranchSelectePromptingVisible();
