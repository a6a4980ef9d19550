/*
 * Checks the mapping between message type numbers and their names in both directions, its fallback
 * for input it does not know, and which types count as world-level. Only static members of
 * GameMessage are used, so no world is needed.
 */
#include "GE2D/GameMessage/GameMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameMessage, NamesAndTypesMapBothWays) {
  for (unsigned type = 0; type < XGM_Count; ++type)
    EXPECT_EQ(GameMessage::getGameMessageFromName(GameMessage::getGameMessageName(type)), type) << type;
  EXPECT_STREQ(GameMessage::getGameMessageName(XGM_Notify_PlayerIDChanged), "XGM_Notify_PlayerIDChanged");
  EXPECT_EQ(GameMessage::getGameMessageFromName("XGM_ChangeLayer"), 43u);
  EXPECT_EQ(GameMessage::getGameMessageFromName("XGM_SetRenderMode"), 38u);
}

TEST(GameMessage, UnknownNamesAndTypesFallBackToUnDefine) {
  // Matching is exact: another case, a trailing space or a bare prefix misses, and null is
  // accepted as a miss too.
  for (const char* name : {"xgm_changelayer", "", "XGM_ChangeLayer ", "XGM_", static_cast<const char*>(nullptr)})
    EXPECT_EQ(GameMessage::getGameMessageFromName(name), 0u) << (name ? name : "null");
  for (unsigned type : {44u, 86u, 87u, 0xFFFFFFFFu})
    EXPECT_STREQ(GameMessage::getGameMessageName(type), "XGM_UnDefine");
  // The spare entries past the last type hold empty strings, not null.
  for (int i = XGM_Count; i < GameMessage::kNameTableSize; ++i) EXPECT_STREQ(GameMessage::GameMsgName[i], "") << i;
}

TEST(GameMessage, WorldLevelTypesRunFromCreateObjectToSwitchTripMode) {
  struct Case {
    unsigned type;
    bool world;
  } cases[] = {{XGM_Entity_Manager_Begin, false}, {XGM_CreateObject, true},        {XGM_LaunchScript, true},
               {XGM_SwitchTripMode, true},        {XGM_Entity_Manager_End, false}, {XGM_SetPosition, false}};
  // Both Entity_Manager markers lie outside the range they enclose.
  for (const Case& c : cases) EXPECT_EQ(GameMessage::isWorldLevel(c.type), c.world) << c.type;
}

}  // namespace
