/*
 * Checks the tagged value that carries one XUI property: parsing from text, printing, copying,
 * comparing and releasing. The type tag decides which part of the shared payload counts, so the
 * tests look at the tag together with the words or floats behind it. Strings are the payload that
 * needs ownership: a copy allocates its own text, and overwriting or destructing a value releases
 * it. Most cases go through a small wrapper that pairs construction with destruction, so an early
 * exit from a test still frees its strings.
 */
#include "Xui/Core/XUIElementPropVal.h"

#include <gtest/gtest.h>

#include <string>

#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// A value that is destructed whatever the test does with it.
struct Value {
  XUIElementPropVal v;
  // Constructing first matters because the setters and Copy may release what the value held
  // before, which must not be leftover memory.
  Value() { XUIElementPropVal_Construct(&v); }
  ~Value() { XUIElementPropVal_Destruct(&v); }
};

// Turns the allocated text into a std::string and frees it at once. A negative status means no
// text was allocated, so that path has nothing to free.
std::string Text(XUIElementPropVal const& v) {
  char* text = nullptr;
  if (XUIElementPropVal_ToString(&v, &text) < 0) return "<none>";
  std::string result = text;
  XuiFree(text);
  return result;
}

// One round trip: the type to parse as, the input text, and the text expected when the parsed
// value is printed.
struct ParseCase {
  std::uint32_t mType;
  char const* mText;
  char const* mPrinted;
};

}  // namespace

TEST(XUIElementPropVal, ParsesAndPrintsEachType) {
  // The printed form often differs from the input: "-42x" stops at the first non-digit, a colour
  // that cannot be parsed becomes 0x0, and missing vector components become zero.
  ParseCase const cases[] = {
      {kXUIPropValTypeBool, "TRUE", "true"},
      {kXUIPropValTypeBool, "t", "true"},
      {kXUIPropValTypeBool, "1", "false"},
      {kXUIPropValTypeBool, "yes", "false"},
      {kXUIPropValTypeInt, "-42x", "-42"},
      {kXUIPropValTypeUint, "-1", "-1"},
      {kXUIPropValTypeFloat, "1.5", "1.500000"},
      {kXUIPropValTypeString, "Play button", "Play button"},
      {kXUIPropValTypeColor, "FFFF0000", "0xffff0000"},
      {kXUIPropValTypeColor, "0x80402010", "0x80402010"},
      {kXUIPropValTypeColor, "7f01fe81", "0x7f01fe81"},
      {kXUIPropValTypeColor, "green", "0x0"},
      {kXUIPropValTypeVector, "1,2.5,-3", "1.000000,2.500000,-3.000000"},
      {kXUIPropValTypeVector, "7", "7.000000,0.000000,0.000000"},
      {kXUIPropValTypeQuaternion, "0,0,0,1", "0.000000,0.000000,0.000000,1.000000"},
      {kXUIPropValTypeEmpty, "anything", ""},
  };
  for (ParseCase const& c : cases) {
    Value value;
    ASSERT_EQ(XUIElementPropVal_FromString(&value.v, c.mType, c.mText), 0) << c.mText;
    EXPECT_EQ(value.v.mType, c.mType) << c.mText;
    EXPECT_EQ(Text(value.v), c.mPrinted) << c.mText;
    std::uint32_t length = 0;
    ASSERT_EQ(XUIElementPropVal_GetStringLen(&value.v, &length), 0);
    // The reported length leaves out the terminating zero, so a buffer for the text needs one more
    // character.
    EXPECT_EQ(length, std::string(c.mPrinted).size());
  }
}

TEST(XUIElementPropVal, ColourComponentsAndWideUnsigned) {
  Value red;
  // The text lists alpha, red, green, blue, while the floats are stored as red, green, blue,
  // alpha.
  XUIElementPropVal_FromString(&red.v, kXUIPropValTypeColor, "FFFF0000");
  EXPECT_FLOAT_EQ(red.v.mFloats[0], 1.0f);
  EXPECT_FLOAT_EQ(red.v.mFloats[1], 0.0f);
  EXPECT_FLOAT_EQ(red.v.mFloats[2], 0.0f);
  EXPECT_FLOAT_EQ(red.v.mFloats[3], 1.0f);

  Value wide;
  XUIElementPropVal_SetUint(&wide.v, 4294967295u);
  // Unsigned values print through a signed conversion, so 4294967295 comes out as -1.
  EXPECT_EQ(Text(wide.v), "-1");

  // Components outside 0..1 print clamped instead of converting out of range.
  Value bright;
  float const rgba[4] = {2.0f, -1.0f, 0.5f, 1.0f};
  XUIElementPropVal_SetQuaternion(&bright.v, rgba);
  // Changing the tag alone turns the four floats into a colour whose components were never limited
  // to 0..1.
  bright.v.mType = kXUIPropValTypeColor;
  // Red 2.0 clamps to ff, green -1.0 to 00, and blue 0.5 gives 127.5, which rounds to 128 or 80 in
  // hex. Alpha is printed first.
  EXPECT_EQ(Text(bright.v), "0xffff0080");
}

TEST(XUIElementPropVal, TypesWithoutTextAreRefused) {
  Value custom;
  XUIElementPropVal_SetCustom(&custom.v, 1, 2);
  // A recognisable non-null start value shows whether a failed call wrote to the output pointer.
  char* text = reinterpret_cast<char*>(&custom);
  EXPECT_EQ(XUIElementPropVal_ToString(&custom.v, &text), XUI_E_FAIL);
  EXPECT_EQ(text, reinterpret_cast<char*>(&custom)) << "nothing allocated";
  EXPECT_EQ(XUIElementPropVal_FromString(&custom.v, kXUIPropValTypeCustom, "1"), XUI_E_FAIL);
  EXPECT_EQ(XUIElementPropVal_FromString(&custom.v, kXUIPropValTypePropObj, "1"), XUI_E_FAIL);
  // Type 11 reports success yet changes nothing, so a zero status alone does not prove that the
  // value was set.
  EXPECT_EQ(XUIElementPropVal_FromString(&custom.v, 11, "1"), 0);
  EXPECT_EQ(custom.v.mType, kXUIPropValTypeCustom) << "left unchanged";
  EXPECT_EQ(XUIElementPropVal_ToBinary(&custom.v, nullptr, nullptr), XUI_E_FAIL);
}

TEST(XUIElementPropVal, StringsAreOwnedByEachValue) {
  Value source;
  Value copy;
  XUIElementPropVal_SetString(&source.v, "Narration");
  ASSERT_EQ(XUIElementPropVal_Copy(&copy.v, &source.v), 0);
  EXPECT_NE(copy.v.mString, source.v.mString);
  // The wrapper destructs this value again at the end, so Destruct has to leave it in a state that
  // can be reused and destructed once more.
  XUIElementPropVal_Destruct(&source.v);
  EXPECT_STREQ(copy.v.mString, "Narration");
  // Releasing the old string before copying would destroy the source here, as both are the same
  // value.
  EXPECT_EQ(XUIElementPropVal_Copy(&copy.v, &copy.v), 0) << "a value copied onto itself";
  EXPECT_STREQ(copy.v.mString, "Narration");

  // A bool copied over a string releases it (the sanitizer sees a leak else).
  Value flag;
  XUIElementPropVal_SetBool(&flag.v, 1);
  XUIElementPropVal_Copy(&copy.v, &flag.v);
  EXPECT_EQ(copy.v.mType, kXUIPropValTypeBool);
  EXPECT_EQ(copy.v.mUint, 1u);

  Value constructed;
  XUIElementPropVal_SetString(&source.v, "Page");
  XUIElementPropVal_CopyConstruct(&constructed.v, &source.v);
  EXPECT_STREQ(constructed.v.mString, "Page");
  XUIElementPropVal_Reset(&constructed.v);
  EXPECT_EQ(constructed.v.mType, kXUIPropValTypeEmpty);
}

TEST(XUIElementPropVal, CopyTakesOnlyThePayloadOfTheType) {
  Value dst;
  XUIElementPropVal_SetXUIQuaternion(&dst.v, 1.0f, 2.0f, 3.0f, 4.0f);
  Value src;
  XUIElementPropVal_SetFloat(&src.v, 9.0f);
  XUIElementPropVal_Copy(&dst.v, &src.v);
  EXPECT_EQ(dst.v.mType, kXUIPropValTypeFloat);
  EXPECT_EQ(dst.v.mFloats[0], 9.0f);
  // The earlier payload was 1, 2, 3, 4 and a float copy replaces just the first, leaving 9, 2, 3,
  // 4. Code must not read past what the tag covers.
  EXPECT_EQ(dst.v.mFloats[1], 2.0f) << "words beyond the type keep their contents";
}

TEST(XUIElementPropVal, Equality) {
  Value a;
  Value b;
  EXPECT_TRUE(XUIElementPropVal_IsEqual(&a.v, &b.v)) << "two empty values";
  XUIElementPropVal_SetInt(&a.v, 3);
  XUIElementPropVal_SetUint(&b.v, 3);
  // Both hold the same bits for 3, but the tag is part of the comparison.
  EXPECT_FALSE(XUIElementPropVal_IsEqual(&a.v, &b.v)) << "types differ";
  XUIElementPropVal_SetString(&a.v, "x");
  XUIElementPropVal_SetString(&b.v, "x");
  EXPECT_TRUE(XUIElementPropVal_IsEqual(&a.v, &b.v));
  XUIElementPropVal_SetFloat(&a.v, 0.0f);
  XUIElementPropVal_SetFloat(&b.v, -0.0f);
  // 0.0 and -0.0 are equal as numbers but differ in the sign bit.
  EXPECT_FALSE(XUIElementPropVal_IsEqual(&a.v, &b.v)) << "floats compare by bit pattern";
  XUIElementPropVal_SetXUIVector(&a.v, 1, 2, 3);
  XUIElementPropVal_SetXUIVector(&b.v, 1, 2, 4);
  EXPECT_FALSE(XUIElementPropVal_IsEqual(&a.v, &b.v));
  // Colours alike in red only are different colours.
  XUIElementPropVal_SetColorFromARGB(&a.v, 255, 255, 0, 0);
  XUIElementPropVal_SetColorFromARGB(&b.v, 255, 255, 255, 0);
  EXPECT_FALSE(XUIElementPropVal_IsEqual(&a.v, &b.v));
  XUIElementPropVal_SetColorFromARGB(&b.v, 255, 255, 0, 0);
  EXPECT_TRUE(XUIElementPropVal_IsEqual(&a.v, &b.v));
}

TEST(XUIElementPropVal, ColourFromArgbDividesEachComponent) {
  Value v;
  // The arguments run alpha, red, green, blue. Blue 0x133 is 307, whose low byte is 51, and 51 /
  // 255 gives 0.2; green is 102 / 255, or 0.4.
  XUIElementPropVal_SetColorFromARGB(&v.v, 51, 255, 102, 0x133);
  EXPECT_FLOAT_EQ(v.v.mFloats[0], 1.0f);
  EXPECT_FLOAT_EQ(v.v.mFloats[1], 0.4f);
  EXPECT_FLOAT_EQ(v.v.mFloats[2], 0.2f) << "blue is taken as a byte";
  EXPECT_FLOAT_EQ(v.v.mFloats[3], 0.2f);
  XUIElementPropVal_SetColorFromUint(&v.v, 0xFF00FF00u);
  EXPECT_EQ(v.v.mType, kXUIPropValTypeColor);
  // The packed number is kept as it is in the first word, not split into four floats as the ARGB
  // setter does.
  EXPECT_EQ(v.v.mWords[0], 0xFF00FF00u);
}
