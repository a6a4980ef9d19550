#pragma once
#include <glibmm/ustring.h>

#include <map>
#include <string>
#include <vector>

namespace QVR {

enum ValueType { nullValue = 0, intValue, uintValue, realValue, stringValue, booleanValue, arrayValue, objectValue };

// A JSON value. Members of an object are found or created by key.
class Value {
 public:
  Value(ValueType type = nullValue);
  Value(int value);
  Value(unsigned value);
  Value(double value);
  Value(bool value);
  Value(const char* value);
  Value(const std::string& value);
  Value(const Glib::ustring& value);

  ValueType type() const { return mType; }
  bool isNull() const { return mType == nullValue; }
  bool isObject() const { return mType == objectValue; }
  bool isMember(const char* key) const;
  // Creates the member (and turns a null value into an object) when missing.
  Value& operator[](const char* key);
  Value& operator[](const std::string& key) { return (*this)[key.c_str()]; }
  // A missing member reads as a null value.
  const Value& operator[](const char* key) const;
  Value& append(const Value& value);
  size_t size() const;
  const Value& at(size_t index) const;
  std::vector<std::string> getMemberNames() const;
  // The member names in the order the members were created.
  const std::vector<std::string>& getMemberNamesInCreationOrder() const { return mMemberOrder; }

  int asInt() const;
  unsigned asUInt() const;
  double asDouble() const;
  bool asBool() const;
  Glib::ustring asString() const;

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  ValueType mType;
  long long mInt = 0;
  double mReal = 0;
  bool mBool = false;
  std::string mString;
  std::map<std::string, Value> mMembers;
  std::vector<std::string> mMemberOrder;
  std::vector<Value> mItems;
};

}  // namespace QVR
