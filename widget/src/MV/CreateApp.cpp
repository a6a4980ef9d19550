#include "CAppInterface.h"
#include "MV/WbLarkspurInstance.h"

// The one exported entry: the platform owns the object through the pointer.
extern "C" __attribute__((visibility("default"))) CAppInterfacePtr CreateApp(void* params) {
  return CAppInterfacePtr(new WbLarkspurInstance(params));
}
