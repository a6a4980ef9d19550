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
  // Whether debug output is written at all; zuli-host turns it on with
  // --trace. On by default, so that programs other than the host keep it.
  static void SetOutputOn(bool on);
  static bool IsOutputOn();

 private:
  int mSettings;
};

}  // namespace Zuli
}  // namespace Morvanta
