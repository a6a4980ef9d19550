#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "IStage/Core/MiniGameParams.h"

// A launch's parameters as a table of cases writes them: the texts by their
// keys ("Path", "ConfigFilePath", ...), a key no launch gives being a slip
// of the table's.
inline MiniGameParams LaunchParams(std::initializer_list<std::pair<char const*, char const*>> texts,
                                   bool saveRecord = false) {
  MiniGameParams params;
  for (auto const& text : texts)
    if (std::string* field = params.text(text.first)) *field = text.second;
  params.saveRecord = saveRecord;
  return params;
}
