#pragma once
#include <glibmm/ustring.h>

#include <vector>

#include "CSystemData.h"

namespace QVR {

// The content packages that players downloaded for the device's built-in
// apps: one folder per package under "Players/ID/Downloads/" of the device
// root, each with its "MetaInfo.json".
class CMicroDownloads {
 public:
  CMicroDownloads() = default;
  ~CMicroDownloads() = default;

  // That player's content folders, without a trailing separator, in name
  // order; empty when the player has none.
  std::vector<Glib::ustring> get(tPlayerID player) const;
};

}  // namespace QVR
