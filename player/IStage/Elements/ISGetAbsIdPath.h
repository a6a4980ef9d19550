#pragma once
#include <string>

struct _XUIOBJ;

namespace IStage {

// The id path by which a page element finds its records: its id preceded by
// each ancestor's id and "/", up to and not including the nearest page scene
// ("ISBaseScene" or "ISMiniGameScene"), or up to the root when there is none.
// Backslashes stay as authored; the record finders compare with slashes.
std::string ISGetAbsIdPath(_XUIOBJ* element);

}  // namespace IStage
