#pragma once
#include <string>

// A mini-game's parameters, read from its book entry once, by the launch,
// each as the type it is used as. A launch fills the fields of its entry's
// type: "XUI2" the scene game's files, "GE2D" the world game's node and
// record flag, "XUI" the page a step-by-step game runs on; the rest stay
// empty. A game's description names the texts it needs by their keys.
struct MiniGameParams {
  // The HUD a game opens on layer 7: "HudPath", "Hud", "HudSkin", "HudSkin2".
  struct Hud {
    std::string path, scene, skin, skin2;
    // The HUD's scene file as a title path; "" when the entry names none.
    std::string file() const { return scene.empty() ? std::string() : path + scene; }
  } hud;
  std::string prefix;       // "ConfigPathPrefix": the entry's keys ("Book.B.Game3.")
  std::string path;         // "Path": a scene game's file of its own
  std::string configFile;   // "ConfigFilePath"
  std::string node;         // "MiniGameConfigPath": a world game's node
  bool saveRecord = false;  // "SaveRecord": a world run keeps its best time
  // A step-by-step game's page: "BasePath", "SpreadIndex", "PageIndex".
  std::string basePath;
  int spread = -1;
  int page = -1;

  // The text of a key a description names ("Path", "ConfigFilePath", ...);
  // null for a key that is no text of a launch.
  std::string const* text(std::string const& key) const;
  std::string* text(std::string const& key) {
    return const_cast<std::string*>(static_cast<MiniGameParams const*>(this)->text(key));
  }
};
