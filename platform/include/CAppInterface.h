#pragma once
#include <boost/shared_ptr.hpp>

// The interface through which the application manager drives an application,
// always on its one thread.
class CAppInterface {
 public:
  CAppInterface() = default;
  virtual ~CAppInterface() = default;
  // Non-zero when the application started.
  virtual int Enter() = 0;
  virtual void Update() = 0;
  virtual void Exit() = 0;
  virtual void Suspend() {}
  virtual void Resume() {}
};

typedef boost::shared_ptr<CAppInterface> CAppInterfacePtr;

// Every application library exports `CreateApp` with C linkage. `params` is
// null or the address of the launcher's boost::shared_ptr<QVR::CJSonFile>.
typedef CAppInterfacePtr (*tCreateAppFunc)(void* params);
#define ZULI_CREATE_APP_SYMBOL "CreateApp"
