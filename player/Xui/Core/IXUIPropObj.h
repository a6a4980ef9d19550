#pragma once
#include <cstdint>

struct XUIElementPropDef;
struct XUIElementPropVal;

// The property interface of one object level: its class's table, lookups by
// name and id, and reads and writes of tagged values. The index argument
// selects an element inside an embedded property object; the levels' own
// properties ignore it.
class IXUIPropObj {
 public:
  virtual ~IXUIPropObj() = default;
  virtual XUIElementPropDef const* GetPropDef(unsigned long* count) = 0;
  virtual std::int32_t GetPropertyId(char const* name, unsigned long* id) = 0;
  virtual std::int32_t GetPropertyDef(char const* name, XUIElementPropDef const** out) = 0;
  virtual std::int32_t GetPropertyRef(unsigned long id, void** out) = 0;
  virtual std::int32_t GetProperty(unsigned long id, unsigned long index, XUIElementPropVal* out) = 0;
  virtual std::int32_t SetProperty(unsigned long id, unsigned long index, XUIElementPropVal const* value) = 0;
  virtual std::int32_t GetPropertyCount(unsigned long id, unsigned long* count) = 0;
};
