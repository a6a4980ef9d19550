#pragma once
#include <string>
#include <vector>

#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIEventObserver.h"

// Records a page's reports as lines: "focus-in NAME", "focus-out NAME",
// "finish NAME", "start NAME" (the page sends no input messages itself).
struct GridObserver : YGUIEventObserver {
  std::vector<std::string> events;
  void NotifyEventYGUI(ENotifyEventType type, void* first, void*) override {
    switch (type) {
      case ENET_FocusIn:
        events.push_back("focus-in " + static_cast<YGUIControl*>(first)->mName);
        break;
      case ENET_FocusOut:
        events.push_back("focus-out " + static_cast<YGUIControl*>(first)->mName);
        break;
      case ENET_AnimeFinish:
        events.push_back("finish " + *static_cast<std::string*>(first));
        break;
      case ENET_Message:
        events.push_back("start " + *static_cast<std::string*>(first));
        break;
    }
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
};
