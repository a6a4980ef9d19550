#pragma once

// The property interface of one object level; the property calls are added
// with the property tables.
class IXUIPropObj {
 public:
  virtual ~IXUIPropObj() = default;
};
