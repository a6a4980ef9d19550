/*
 * Implements a variant that holds null, a number, a boolean, a string, an array or an object, with
 * mType saying which field counts. Non-const access builds structure, turning the value into an
 * object or array as needed, while const access yields a shared null for whatever is absent. The
 * as... methods convert between scalar types and fall back to zero, false or empty text where no
 * conversion applies.
 */
#include "QVR/Value.h"

#include <cmath>
#include <cstdlib>

namespace QVR {

namespace {
// One static null outlives each lookup, so const accessors can return a reference for a missing
// key or index without inserting anything.
const Value& NullValue() {
  static const Value null;
  return null;
}
}  // namespace

Value::Value(ValueType type) : mType(type) {}
Value::Value(int value) : mType(intValue), mInt(value) {}
Value::Value(unsigned value) : mType(uintValue), mInt(value) {}
Value::Value(double value) : mType(realValue), mReal(value) {}
Value::Value(bool value) : mType(booleanValue), mBool(value) {}
// A null pointer becomes an empty string, not a null value.
Value::Value(const char* value) : mType(stringValue), mString(value ? value : "") {}
Value::Value(const std::string& value) : mType(stringValue), mString(value) {}
Value::Value(const Glib::ustring& value) : mType(stringValue), mString(value.raw()) {}

bool Value::isMember(const char* key) const { return mType == objectValue && key && mMembers.count(key) != 0; }

Value& Value::operator[](const char* key) {
  // Whatever was held before is discarded: writing a key into the number 5 leaves an object with
  // that key alone.
  if (mType != objectValue) {
    *this = Value(objectValue);
  }
  const std::string name = key ? key : "";
  auto found = mMembers.find(name);
  if (found != mMembers.end()) return found->second;
  // Reached only for a new name, so mMemberOrder holds it once however often it is looked up.
  mMemberOrder.push_back(name);
  return mMembers[name];
}

const Value& Value::operator[](const char* key) const {
  if (mType != objectValue || !key) return NullValue();
  auto it = mMembers.find(key);
  return it == mMembers.end() ? NullValue() : it->second;
}

Value& Value::append(const Value& value) {
  if (mType != arrayValue) *this = Value(arrayValue);
  mItems.push_back(value);
  return mItems.back();
}

size_t Value::size() const {
  if (mType == arrayValue) return mItems.size();
  if (mType == objectValue) return mMembers.size();
  return 0;
}

const Value& Value::at(size_t index) const {
  return (mType == arrayValue && index < mItems.size()) ? mItems[index] : NullValue();
}

std::vector<std::string> Value::getMemberNames() const {
  std::vector<std::string> names;
  // The names follow the iteration order of mMembers, not mMemberOrder.
  for (const auto& member : mMembers) names.push_back(member.first);
  return names;
}

int Value::asInt() const {
  switch (mType) {
    case intValue:
    case uintValue:
      return static_cast<int>(mInt);
    case realValue:
      // Casting an out-of-range double to int is undefined, so NaN, infinities and values at or
      // beyond either limit give 0; 2147483646.9 still passes and truncates to 2147483646.
      if (!std::isfinite(mReal) || mReal >= 2147483647.0 || mReal <= -2147483648.0) return 0;
      return static_cast<int>(mReal);
    case booleanValue:
      return mBool ? 1 : 0;
    case stringValue:
      // Leading digits are enough: "12abc" gives 12 and "abc" gives 0.
      return static_cast<int>(std::strtol(mString.c_str(), nullptr, 10));
    default:
      return 0;
  }
}

unsigned Value::asUInt() const { return static_cast<unsigned>(asInt()); }

double Value::asDouble() const {
  switch (mType) {
    case intValue:
    case uintValue:
      return static_cast<double>(mInt);
    case realValue:
      return mReal;
    case booleanValue:
      return mBool ? 1.0 : 0.0;
    case stringValue:
      return std::strtod(mString.c_str(), nullptr);
    default:
      return 0.0;
  }
}

bool Value::asBool() const {
  switch (mType) {
    case booleanValue:
      return mBool;
    case intValue:
    case uintValue:
      return mInt != 0;
    case realValue:
      return mReal != 0.0;
    case stringValue:
      // Text is not interpreted, so "false" and "0" are both true.
      return !mString.empty();
    default:
      return false;
  }
}

Glib::ustring Value::asString() const {
  switch (mType) {
    case stringValue:
      return mString;
    case intValue:
    case uintValue:
      return std::to_string(mInt);
    case realValue:
      // std::to_string prints six decimals, so 0.5 becomes "0.500000".
      return std::to_string(mReal);
    case booleanValue:
      return mBool ? "true" : "false";
    default:
      return "";
  }
}

bool Value::operator==(const Value& other) const {
  // No conversion is tried: an int 1 and an unsigned 1 differ although both sit in mInt.
  if (mType != other.mType) return false;
  switch (mType) {
    case nullValue:
      return true;
    case intValue:
    case uintValue:
      return mInt == other.mInt;
    case realValue:
      return mReal == other.mReal;
    case booleanValue:
      return mBool == other.mBool;
    case stringValue:
      return mString == other.mString;
    case arrayValue:
      return mItems == other.mItems;
    case objectValue:
      return mMembers == other.mMembers;
  }
  return false;
}

}  // namespace QVR
