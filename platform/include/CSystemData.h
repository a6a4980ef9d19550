#pragma once
#include <glibmm/ustring.h>

typedef int tPlayerID;
// The player value for the media library's folders shared by all players.
const tPlayerID kSharedPlayerID = -2;

// Paths, player and package of the device. Every path it returns ends with "/".
class CSystemData {
 public:
  static CSystemData* Instance();

  Glib::ustring GetCurrentTitlePath() const;
  Glib::ustring GetLocalDataPath(tPlayerID player, const Glib::ustring& name) const;
  tPlayerID GetCurrentPlayerID() const;
  Glib::ustring GetCurrentGamePackageID() const;
  // The installed folder of a widget, "" when it is not installed.
  Glib::ustring FindWidget(const Glib::ustring& name) const;
  // The full path of a title's narration file in the shared audio folder, "" when missing.
  Glib::ustring FindBookAudio(const Glib::ustring& name) const;
  // The full path of a device font, "" when missing.
  Glib::ustring FindFont(const Glib::ustring& name) const;
  Glib::ustring GetLocaleCode() const;
  Glib::ustring GetUploadDataPath(const Glib::ustring& name) const;

 private:
  CSystemData() = default;
};
