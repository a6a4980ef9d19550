/*
 * Looks up one of a run's parameters by name and traces the name when it is absent.
 */
#include "MiniGames/IMiniGameBase.h"

#include "Xui/Core/XuiTrace.h"

bool IMiniGameBase::getParam(NameValuePairList const& params, std::string const& name, std::string& out) {
  auto const it = params.find(name);
  if (it == params.end()) {
    Xui::XuiTrace("it != params.end() : %s", name.c_str());
    return false;
  }
  out = it->second;
  return true;
}
