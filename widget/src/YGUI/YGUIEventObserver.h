#pragma once

// ENET_Message carries either a YGUIMessage with the control that handled it,
// or the std::string name of a page animation that starts with a null second
// argument; observers tell the two apart by that null.
enum ENotifyEventType {
  ENET_Message = 0,
  ENET_AnimeFinish = 1,
  ENET_FocusIn = 2,
  ENET_FocusOut = 3,
};

// The receiver of a page's reports.
class YGUIEventObserver {
 public:
  virtual void NotifyEventYGUI(ENotifyEventType type, void* first, void* second) = 0;

 protected:
  ~YGUIEventObserver() = default;
};
