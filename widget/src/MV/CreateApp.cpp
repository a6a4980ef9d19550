#include <boost/make_shared.hpp>

#include "CAppInterface.h"

namespace {

// Stands in until the recorder's application object lands.
class LarkspurStub : public CAppInterface {
 public:
  int Enter() override { return 1; }
  void Update() override {}
  void Exit() override {}
};

}  // namespace

extern "C" __attribute__((visibility("default"))) CAppInterfacePtr CreateApp(void*) {
  return CAppInterfacePtr(new LarkspurStub());
}
