/*
 * Gives the framework's calls one shared set of 32-bit results, made so that a plain sign test
 * tells failure from success.
 */
#pragma once
#include <cstdint>

// Status codes of the scene framework: 0 success, negative failure.
constexpr std::int32_t XUI_S_OK = 0;
// The literals are unsigned and then cast because they exceed INT32_MAX; the set top bit makes the
// result negative, so 0x80004005 becomes -2147467259.
constexpr std::int32_t XUI_E_FAIL = static_cast<std::int32_t>(0x80004005u);
constexpr std::int32_t XUI_E_POINTER = static_cast<std::int32_t>(0x80004003u);
constexpr std::int32_t XUI_E_UNEXPECTED = static_cast<std::int32_t>(0x8000ffffu);
constexpr std::int32_t XUI_E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
constexpr std::int32_t XUI_E_OUTOFMEMORY = static_cast<std::int32_t>(0x8007000eu);
// From here on the codes share the upper half 0x8030 and differ in the lower half, which must stay
// unique.
constexpr std::int32_t XUI_E_CLASS_NOT_REGISTERED = static_cast<std::int32_t>(0x80300004u);
constexpr std::int32_t XUI_E_CLASS_ALREADY_REGISTERED = static_cast<std::int32_t>(0x80300005u);
constexpr std::int32_t XUI_E_PROPERTY_NOT_FOUND = static_cast<std::int32_t>(0x80300007u);
constexpr std::int32_t XUI_E_PROPERTY_TYPE = static_cast<std::int32_t>(0x80300008u);
constexpr std::int32_t XUI_E_NO_PROPERTY_OBJECT = static_cast<std::int32_t>(0x80300009u);
constexpr std::int32_t XUI_E_INVALID_HANDLE = static_cast<std::int32_t>(0x8030000au);
constexpr std::int32_t XUI_E_NO_CANVAS = static_cast<std::int32_t>(0x8030000bu);
// Returned by XuiElementGetBounds when the message was sent without failure but no handler marked
// it handled.
constexpr std::int32_t XUI_E_NOT_ANSWERED = static_cast<std::int32_t>(0x80300011u);
constexpr std::int32_t XUI_E_NOT_A_CONTROL = static_cast<std::int32_t>(0x80300016u);
constexpr std::int32_t XUI_E_CHILD_NOT_FOUND = static_cast<std::int32_t>(0x80300017u);
constexpr std::int32_t XUI_E_SKIN_NOT_FOUND = static_cast<std::int32_t>(0x80300026u);
