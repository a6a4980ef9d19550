#pragma once

// An object whose resources are taken and released by explicit calls rather
// than by construction and destruction. No virtual destructor: owners delete
// through the concrete class or through a base that declares its own.
class IManagerResourceManually {
 public:
  virtual void Initialize() = 0;
  virtual void Destroy() = 0;

 protected:
  ~IManagerResourceManually() = default;
};
