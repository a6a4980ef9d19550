#pragma once

struct XUIElementPropVal;

// The shared default values every property table points to. Each is one
// process-wide value, built on first use and destroyed at exit; callers treat
// them as read-only. White, true, false and the empty string are filled again
// whenever they are found empty (the framework's stop empties the string).
XUIElementPropVal const* XuiDefault_ColorWhite();
XUIElementPropVal const* XuiDefault_IntegerOne();
XUIElementPropVal const* XuiDefault_IntegerZero();
XUIElementPropVal const* XuiDefault_UnsignedTwo();
XUIElementPropVal const* XuiDefault_UnsignedOne();
XUIElementPropVal const* XuiDefault_UnsignedZero();
XUIElementPropVal const* XuiDefault_FloatOne();
XUIElementPropVal const* XuiDefault_FloatZero();
XUIElementPropVal const* XuiDefault_Quaternion();
XUIElementPropVal const* XuiDefault_ScaleVector();
XUIElementPropVal const* XuiDefault_Vector();
XUIElementPropVal const* XuiDefault_True();
XUIElementPropVal const* XuiDefault_False();
XUIElementPropVal const* XuiDefault_EmptyString();

namespace Xui {
// Releases the heap text of the shared empty string (the value stays, empty).
void XuiReleaseDefaultEmptyString();
}  // namespace Xui
