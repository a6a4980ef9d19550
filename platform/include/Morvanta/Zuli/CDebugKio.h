#pragma once

namespace Morvanta {
namespace Zuli {

// Debug output; on this host every level goes to standard error.
class CDebugKio {
 public:
  explicit CDebugKio(int settings = 0);
  ~CDebugKio();
  void DebugOut(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));
  int GetSettings() const { return mSettings; }

 private:
  int mSettings;
};

}  // namespace Zuli
}  // namespace Morvanta
