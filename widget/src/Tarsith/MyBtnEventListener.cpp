/*
 * Turns each button message into the input manager's per-button flags. A message carries a whole
 * mask rather than a single press, so the handler drops the old flags and sets those whose bits
 * are on, walking a table that pairs mask bits with slots.
 */
#include "Tarsith/MyBtnEventListener.h"

#include <cstdio>

#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CButtonMessage.h"

namespace {

struct ButtonBit {
  uint32_t mask;
  int slot;
  const char* line;  // printed for the four directions
};

// In the order the bits are tested.
const ButtonBit kButtonBits[] = {
    {0x1, InputManager::eButtonUp, "BUTTON UP!"},
    {0x2, InputManager::eButtonDown, "BUTTON DOWN!"},
    {0x8, InputManager::eButtonLeft, "BUTTON LEFT!"},
    {0x4, InputManager::eButtonRight, "BUTTON RIGHT!"},
    {0x10, InputManager::eButtonA, nullptr},
    {0x20, InputManager::eButtonB, nullptr},
    {0x40, InputManager::eButtonLeftShoulder, nullptr},
    {0x80, InputManager::eButtonRightShoulder, nullptr},
    {0x100, InputManager::eButtonMenu, nullptr},
    {0x200, InputManager::eButtonHint, nullptr},
    {0x10000, InputManager::eButtonExtra, nullptr},
};

}  // namespace

MyBtnEventListener gEventListerner;

MyBtnEventListener::MyBtnEventListener() : IEventListener({Morvanta::Zuli::kAllButtonEvents}) {}

int MyBtnEventListener::Notify(const Morvanta::Zuli::IEventMessage& message) {
  if (message.GetEventType() != Morvanta::Zuli::kButtonStateChanged) return 1;
  const uint32_t down = static_cast<const Morvanta::Zuli::CButtonMessage&>(message).GetButtonState().buttonState;
  InputManager* input = InputManager::sInstancePtr();
  if (input == nullptr) {
    puts("receive Button message after exit!");
    return 1;
  }
  // Cleared first because the loop only sets flags: a button missing from the new mask would
  // otherwise stay pressed.
  input->ReleaseAll();
  printf("BUTTON:%x!\n", down);
  // A mask of 0x11 sets the eButtonUp and eButtonA slots but prints only "BUTTON UP!", since
  // eButtonA has no line.
  for (const ButtonBit& bit : kButtonBits) {
    if (!(down & bit.mask)) continue;
    input->mButtonEvent[bit.slot] = true;
    if (bit.line) puts(bit.line);
  }
  return 1;
}
