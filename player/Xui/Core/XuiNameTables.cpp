/*
 * Holds the standard property and class names and joins the property names with their types and
 * defaults into one table of definitions. The name array and kStandardRows are parallel: the same
 * index describes the same property in both, and StandardTable merges them during start-up. Other
 * code reads the result through XUI_ELEM_PROP_DEF_TABLE. The finders scan the tables in order and
 * answer with the table's own row or name pointer instead of the caller's text.
 */
#include "Xui/Core/XuiNameTables.h"

#include <cstring>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"

// The order is binding, because entry i is paired with kStandardRows[i]. Index 4, for example, is
// "Position" here and a vector defaulting to XuiDefault_Vector there. A new name therefore needs a
// row at the same place and a larger kXuiElemPropCount. Surplus entries do not compile, but
// missing ones leave null pointers at the end, which the searches would pass to strcmp. The
// spellings are lookup keys compared exactly, case included, so changing one stops callers who use
// the present form from finding it.
char const* const XUI_ELEM_PROP_NAME_TABLE[kXuiElemPropCount] = {
    "Undefine",
    "Id",
    "Width",
    "Height",
    "Position",
    "Scale",
    "Rotation",
    "DesignTimeData",
    "ImagePath",
    "PressPath",
    "ClassOverride",
    "Visual",
    "DefaultFocus",
    "NavUp",
    "NavDown",
    "NavLeft",
    "NavRight",
    "NavTabForward",
    "NavTabBackward",
    "TransBackFrom",
    "TransBackTo",
    "TransFrom",
    "TransTo",
    "Text",
    "File",
    "Pivot",
    "Show",
    "UnfocusedInput",
    "PressKey",
    "Opacity",
    "SizeMode",
    "BlendMode",
    "Anchor",
    "Volume",
    "DisableTimelineRecursion",
    "DesignTime",
    "Enabled",
    "ClipChildren",
    "EnableEffects",
    "ColorWriteFlags",
    "DisableFocusRecursion",
    "BrushFlags",
    "IgnorePresses",
    "InterruptTransitions",
    "TextColor",
    "DropShadowColor",
    "PointSize",
    "Font",
    "TextStyle",
    "Bold",
    "Italic",
    "Underline",
    "WorldWrap",
    "Dropshadow",
    "Ellipsis",
    "VerticallyCentered",
    "HorizontalAlignment",
    "LineSpacingAdjust",
    "DestTransIndex",
    "StayVisible",
    "SrcTransIndex",
    "State",
    "Finish",
    "Loop",
    "Play",
    "Index",
    "HighLightColor",
    "Wrap",
    "UserInterrupt",
    "VerticalTabs",
    "NoAutoHide",
    "TabCount",
    "DefaultTab",
    "EnableTrigger",
    "CanBeDraged",
    "SequenceID",
    "Dragging",
    "RockEnabled",
    "Tag",
    "UsePointedIntersection",
    "RangeMin",
    "RangeMax",
    "Value",
    "Step",
    "Vertical",
    "AccelInc",
    "AccelTime",
    "AnimationName",
    "XSpace",
    "YSpace",
    "Dragable",
};

// Serves XuiFindClassName only. Being listed here does not register a class; XuiInit does that
// from the table of built-in classes. Nothing in the lookup depends on the order, but the number
// of names has to match kXuiClassNameCount, since a missing one would leave a null pointer for
// strcmp.
char const* const XUI_CLASS_NAME_TABLE[kXuiClassNameCount] = {
    "XuiElement",
    "XuiCanvas",
    "XuiEffect",
    "XuiTextureEffect",
    "XuiGrayscaleEffect",
    "XuiRecolorEffect",
    "XuiBrightPassEffect",
    "XuiEdgeEffect",
    "XuiHVBlurEffect",
    "XuiHBlurEffect",
    "XuiVBlurEffect",
    "XuiFigure",
    "XuiControl",
    "XuiScene",
    "XuiButton",
    "XuiNavButton",
    "XuiBackButton",
    "XuiCheckbox",
    "XuiRadioButton",
    "XuiRadioGroup",
    "XuiText",
    "XuiTextPresenter",
    "XuiVisual",
    "XuiGroup",
    "XuiSound",
    "XuiSoundXACT",
    "XuiSoundXAudio",
    "XuiVideo",
    "XuiTransition",
    "XuiList",
    "XuiCommonList",
    "XuiListItem",
    "XuiScrollEnd",
    "XuiScrollBar",
    "XuiProgressBar",
    "XuiSlider",
    "XuiCaret",
    "XuiEdit",
    "XuiImage",
    "XuiImagePresenter",
    "XuiMessageBox",
    "XuiLabel",
    "XuiTabScene",
    "XuiMessageBoxButton",
    "XuiNineGrid",
    "XuiCamera",
};

namespace {

// A row stores the function and not its result, so kStandardRows can be a compile-time constant
// although the default values are built only when first asked for.
typedef XUIElementPropVal const* (*DefaultValue)();

// Carries no name: the row's index supplies it from XUI_ELEM_PROP_NAME_TABLE.
struct StandardRow {
  std::uint32_t mType;
  DefaultValue mDefault;
};

// Type and default of each standard row, in table order.
constexpr StandardRow kStandardRows[kXuiElemPropCount] = {
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // Undefine
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // Id
    {kXUIPropValTypeFloat, XuiDefault_FloatZero},        // Width
    {kXUIPropValTypeFloat, XuiDefault_FloatZero},        // Height
    {kXUIPropValTypeVector, XuiDefault_Vector},          // Position
    {kXUIPropValTypeVector, XuiDefault_ScaleVector},     // Scale
    {kXUIPropValTypeQuaternion, XuiDefault_Quaternion},  // Rotation
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // DesignTimeData
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // ImagePath
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // PressPath
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // ClassOverride
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // Visual
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // DefaultFocus
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // NavUp
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // NavDown
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // NavLeft
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // NavRight
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // NavTabForward
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // NavTabBackward
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // TransBackFrom
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // TransBackTo
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // TransFrom
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // TransTo
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // Text
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // File
    {kXUIPropValTypeVector, XuiDefault_Vector},          // Pivot
    {kXUIPropValTypeBool, XuiDefault_True},              // Show
    {kXUIPropValTypeBool, XuiDefault_False},             // UnfocusedInput
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // PressKey
    {kXUIPropValTypeFloat, XuiDefault_FloatOne},         // Opacity
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // SizeMode
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // BlendMode
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // Anchor
    {kXUIPropValTypeFloat, XuiDefault_FloatZero},        // Volume
    {kXUIPropValTypeBool, XuiDefault_False},             // DisableTimelineRecursion
    {kXUIPropValTypeBool, XuiDefault_False},             // DesignTime
    {kXUIPropValTypeBool, XuiDefault_True},              // Enabled
    {kXUIPropValTypeBool, XuiDefault_False},             // ClipChildren
    {kXUIPropValTypeBool, XuiDefault_False},             // EnableEffects
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // ColorWriteFlags
    {kXUIPropValTypeBool, XuiDefault_False},             // DisableFocusRecursion
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // BrushFlags
    {kXUIPropValTypeBool, XuiDefault_False},             // IgnorePresses
    {kXUIPropValTypeBool, XuiDefault_False},             // InterruptTransitions
    {kXUIPropValTypeColor, XuiDefault_ColorWhite},       // TextColor
    {kXUIPropValTypeColor, XuiDefault_ColorWhite},       // DropShadowColor
    {kXUIPropValTypeFloat, XuiDefault_FloatZero},        // PointSize
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // Font
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // TextStyle
    {kXUIPropValTypeBool, XuiDefault_False},             // Bold
    {kXUIPropValTypeBool, XuiDefault_False},             // Italic
    {kXUIPropValTypeBool, XuiDefault_False},             // Underline
    {kXUIPropValTypeBool, XuiDefault_False},             // WorldWrap
    {kXUIPropValTypeBool, XuiDefault_False},             // Dropshadow
    {kXUIPropValTypeBool, XuiDefault_False},             // Ellipsis
    {kXUIPropValTypeBool, XuiDefault_False},             // VerticallyCentered
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // HorizontalAlignment
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // LineSpacingAdjust
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // DestTransIndex
    {kXUIPropValTypeBool, XuiDefault_False},             // StayVisible
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // SrcTransIndex
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // State
    {kXUIPropValTypeBool, XuiDefault_False},             // Finish
    {kXUIPropValTypeBool, XuiDefault_False},             // Loop
    {kXUIPropValTypeBool, XuiDefault_False},             // Play
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // Index
    {kXUIPropValTypeColor, XuiDefault_ColorWhite},       // HighLightColor
    {kXUIPropValTypeBool, XuiDefault_False},             // Wrap
    {kXUIPropValTypeBool, XuiDefault_False},             // UserInterrupt
    {kXUIPropValTypeBool, XuiDefault_False},             // VerticalTabs
    {kXUIPropValTypeBool, XuiDefault_False},             // NoAutoHide
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // TabCount
    {kXUIPropValTypeUint, XuiDefault_UnsignedZero},      // DefaultTab
    {kXUIPropValTypeBool, XuiDefault_False},             // EnableTrigger
    {kXUIPropValTypeBool, XuiDefault_False},             // CanBeDraged
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // SequenceID
    {kXUIPropValTypeBool, XuiDefault_False},             // Dragging
    {kXUIPropValTypeBool, XuiDefault_False},             // RockEnabled
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // Tag
    {kXUIPropValTypeBool, XuiDefault_False},             // UsePointedIntersection
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // RangeMin
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // RangeMax
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // Value
    {kXUIPropValTypeInt, XuiDefault_IntegerOne},         // Step
    {kXUIPropValTypeBool, XuiDefault_False},             // Vertical
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // AccelInc
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // AccelTime
    {kXUIPropValTypeString, XuiDefault_EmptyString},     // AnimationName
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // XSpace
    {kXUIPropValTypeInt, XuiDefault_IntegerZero},        // YSpace
    {kXUIPropValTypeBool, XuiDefault_True},              // Dragable
};

// Merges the two parallel arrays into full definitions, once, in its constructor. mRows()
// value-initialises the rows first, so the loop needs to assign only the three fields that differ
// from row to row.
struct StandardTable {
  XUIElementPropDef mRows[kXuiElemPropCount];
  StandardTable() : mRows() {
    for (std::uint32_t i = 0; i < kXuiElemPropCount; ++i) {
      // Stores the name table's own pointer and not a copy, so a canonical name from
      // XuiFindPropName later matches its row by address alone.
      mRows[i].mName = XUI_ELEM_PROP_NAME_TABLE[i];
      mRows[i].mType = kStandardRows[i].mType;
      // Calls the function now and keeps the address it returns. That address stays good across a
      // stop and restart of the framework, since stopping releases the empty string's text but not
      // the value. Every row must name a function: one left out of kStandardRows would be a null
      // call during start-up.
      mRows[i].mDefault = kStandardRows[i].mDefault();
    }
  }
};

// Returns 1 when the text is in the table and 0 otherwise, null name included. On success
// *canonical receives the table's own pointer. "Width" held in a temporary buffer, for example,
// matches entry 2 by text, and the caller gets a pointer that outlives the buffer. On failure
// *canonical is left as it was, so the result has to be checked before it is used. canonical may
// be null when only the yes or no matters.
std::int32_t FindName(char const* name, char const* const* table, std::uint32_t count, char const** canonical) {
  if (!name) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The address test comes first because a name already taken from the table then needs no
    // strcmp on its own entry.
    if (table[i] == name || std::strcmp(table[i], name) == 0) {
      if (canonical) *canonical = table[i];
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Filled by its constructor during start-up; the rows point to the shared
// default values, which are themselves built on first use.
static StandardTable const sStandardTable;
// The reference keeps the array's bound in its type, so a range-based for works on it, while the
// table object stays private to this file. The rows are filled only once the constructor above has
// run, so a static initialiser in another file cannot count on finding them.
XUIElementPropDef const (&XUI_ELEM_PROP_DEF_TABLE)[kXuiElemPropCount] = sStandardTable.mRows;

namespace Xui {

// Searches the standard properties only, whatever class they are meant for;
// XuiFindClassPropertyDef is the one that asks a particular class and its bases. The row returned
// lives in the static table, so the caller neither frees it nor needs to copy it.
XUIElementPropDef const* XuiFindPropDefName(char const* name) {
  if (!name) return nullptr;
  for (XUIElementPropDef const& row : XUI_ELEM_PROP_DEF_TABLE) {
    // Rows share their name pointers with the name table, so a canonical name is recognised here
    // without comparing text.
    if (row.mName == name || std::strcmp(row.mName, name) == 0) return &row;
  }
  return nullptr;
}

std::int32_t XuiFindPropName(char const* name, char const** canonical) {
  return FindName(name, XUI_ELEM_PROP_NAME_TABLE, kXuiElemPropCount, canonical);
}

// A result of 1 says that the name is a standard one, not that the class is registered at the
// moment.
std::int32_t XuiFindClassName(char const* name, char const** canonical) {
  return FindName(name, XUI_CLASS_NAME_TABLE, kXuiClassNameCount, canonical);
}

}  // namespace Xui
