#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "RenderSystem/AnimatedSpriteDataManager.h"

// Adds the runners' sprites (Runners/, made by make-chase-runners.sh) to the
// title in `folder` and reloads the sprite names.
inline void AddRunnerSprites(const std::string& folder) {
  const std::filesystem::path sprites = std::filesystem::path(folder) / "Data/AnimatedSprites";
  std::filesystem::copy(CHASE_RUNNERS_FIXTURE "/Data/AnimatedSprites", sprites,
                        std::filesystem::copy_options::recursive);
  std::ifstream names(sprites / "names.txt");
  std::ofstream list(sprites / "AnimatedSpritesList.txt", std::ios::app);
  list << names.rdbuf();
  list.close();
  anim2d::AnimatedSpriteDataManager::instance().reLoadSpriteName2ID();
}
