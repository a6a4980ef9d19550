#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

class ConfigFile;

// The keys of a configuration file in its XML form, with their lines, and
// the keys of it that a game never reads, each with the nearest key the game
// does read ("Gaol: did you mean Goal?").
class ConfigKeys {
 public:
  struct Setting {
    std::string value;
    int line = 0;
  };
  // Every property of the XML text by its dotted key ("Root.StartBook"), and
  // every node's line by its dotted path.
  static void Read(const std::string& text, std::map<std::string, Setting>* properties,
                   std::map<std::string, int>* nodes);
  // The file's keys under `under` (a dotted prefix, "" for all) that are not
  // in `read`, one warning each "FILE:LINE: warning: ...", and then each key
  // of `needed` the file lacks.
  static std::vector<std::string> Unread(const std::string& file, const std::map<std::string, Setting>& properties,
                                         const std::string& under, const std::set<std::string>& read,
                                         const std::vector<std::string>& needed);
  // For each key of `types` (a key a game asks for, with the type it asks
  // for) that `loaded` holds as another type and `properties` places, one
  // warning "FILE:LINE: warning: ..." that it reads as nothing; the keys of
  // `refused` are left out (the game refuses them itself).
  static std::vector<std::string> Mistyped(const std::string& file, const ConfigFile& loaded,
                                           const std::map<std::string, Setting>& properties,
                                           const std::map<std::string, int>& types,
                                           const std::set<std::string>& refused);
  // The key of `known` nearest to `key`: of those under the same node, the
  // one whose last part is fewest edits away; "" when none is near.
  static std::string Nearest(const std::string& key, const std::set<std::string>& known);
};
