/*
 * Hands out default property values, each built on first use and shared by all callers. An
 * accessor returns the same address every time, so callers must neither change nor destruct what
 * they get. Before returning, it checks whether the value is empty and fills it if so, which lets
 * a value be released and come back on the next request.
 */
#include "Xui/Core/XuiDefaultValues.h"

#include "Xui/Core/XUIElementPropVal.h"

namespace {

// One shared value, destructed at process exit.
struct SharedValue {
  XUIElementPropVal mValue;
  SharedValue() { XUIElementPropVal_Construct(&mValue); }
  ~SharedValue() { XUIElementPropVal_Destruct(&mValue); }
  // A copy would lead to two destructs of the same contents.
  SharedValue(SharedValue const&) = delete;
  SharedValue& operator=(SharedValue const&) = delete;
};

template <class Fill>
XUIElementPropVal const* Refilled(SharedValue& shared, Fill fill) {
  // The type tag decides, not a separate flag, so a value that has been emptied since the last
  // call is filled again.
  if (shared.mValue.mType == kXUIPropValTypeEmpty) fill(&shared.mValue);
  return &shared.mValue;
}

// Kept outside its accessor, unlike the other values, because XuiReleaseDefaultEmptyString has to
// reach it as well.
SharedValue& EmptyStringValue() {
  static SharedValue value;
  return value;
}

}  // namespace

XUIElementPropVal const* XuiDefault_ColorWhite() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetColorFromARGB(v, 255, 255, 255, 255); });
}

XUIElementPropVal const* XuiDefault_IntegerOne() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetInt(v, 1); });
}

// Zero exists as integer, unsigned, float and bool, because a property value carries its type
// along with its contents.
XUIElementPropVal const* XuiDefault_IntegerZero() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetInt(v, 0); });
}

XUIElementPropVal const* XuiDefault_UnsignedTwo() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetUint(v, 2); });
}

XUIElementPropVal const* XuiDefault_UnsignedOne() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetUint(v, 1); });
}

XUIElementPropVal const* XuiDefault_UnsignedZero() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetUint(v, 0); });
}

XUIElementPropVal const* XuiDefault_FloatOne() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetFloat(v, 1.0f); });
}

XUIElementPropVal const* XuiDefault_FloatZero() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetFloat(v, 0.0f); });
}

// Three zeros and a final one are the identity quaternion, which means no rotation.
XUIElementPropVal const* XuiDefault_Quaternion() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetXUIQuaternion(v, 0.0f, 0.0f, 0.0f, 1.0f); });
}

// Ones leave the size unchanged, whereas the zeros of XuiDefault_Vector would shrink an element to
// nothing.
XUIElementPropVal const* XuiDefault_ScaleVector() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetXUIVector(v, 1.0f, 1.0f, 1.0f); });
}

XUIElementPropVal const* XuiDefault_Vector() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetXUIVector(v, 0.0f, 0.0f, 0.0f); });
}

XUIElementPropVal const* XuiDefault_True() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetBool(v, 1); });
}

XUIElementPropVal const* XuiDefault_False() {
  static SharedValue value;
  return Refilled(value, [](XUIElementPropVal* v) { XUIElementPropVal_SetBool(v, 0); });
}

XUIElementPropVal const* XuiDefault_EmptyString() {
  return Refilled(EmptyStringValue(), [](XUIElementPropVal* v) { XUIElementPropVal_SetString(v, ""); });
}

namespace Xui {

// Releases the contents while the static object lives on. It is destructed once more at process
// exit, so XUIElementPropVal_Destruct must leave a value that can be destructed again.
void XuiReleaseDefaultEmptyString() { XUIElementPropVal_Destruct(&EmptyStringValue().mValue); }

}  // namespace Xui
