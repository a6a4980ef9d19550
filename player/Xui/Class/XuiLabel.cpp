/*
 * Answers every message with success and leaves its handled flag alone.
 */
#include "Xui/Class/XuiLabel.h"

#include "Xui/Core/XuiStatus.h"

namespace Xui {

std::int32_t XuiLabel::DispatchMessage(XuiLabel*, XUIMessage*) { return XUI_S_OK; }

}  // namespace Xui
