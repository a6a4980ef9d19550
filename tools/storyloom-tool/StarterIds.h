#pragma once

// The starter's ids in its MetaInfo.json: a title made from it takes its own
// ("title new" gives them; "title check" warns of a title that keeps these).
namespace StarterIds {
constexpr unsigned long kProductId = 2009;
constexpr const char* kPartNumber = "SL-ST-0001";
constexpr const char* kFolderName = "TheStarter";
}  // namespace StarterIds
