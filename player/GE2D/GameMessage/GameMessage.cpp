#include "GE2D/GameMessage/GameMessage.h"

#include <cstring>

const char* const GameMessage::GameMsgName[kNameTableSize] = {
    "XGM_UnDefine",
    "XGM_Debug",
    "XGM_InputMessage",
    "XGM_Entity_Manager_Begin",
    "XGM_CreateObject",
    "XGM_DeleteObject",
    "XGM_ReclaimObject",
    "XGM_ChangeLevel",
    "XGM_SetPlayer",
    "XGM_ShowObject",
    "XGM_ScreenEffect",
    "XGM_LaunchMiniGame",
    "XGM_LaunchScript",
    "XGM_ForceCameraPosition",
    "XGM_LayerScroll",
    "XGM_SystemSound",
    "XGM_SFXSound",
    "XGM_AmbientSound",
    "XGM_PlayMusic",
    "XGM_SwitchTripMode",
    "XGM_Entity_Manager_End",
    "XGM_Notify_LevelEnter",
    "XGM_Notify_LevelRefresh",
    "XGM_Notify_PlayerIDChanged",
    "XGM_Notify_LevelExit",
    "XGM_Notify_Active",
    "XGM_Transmission",
    "XGM_SetPosition",
    "XGM_CollisionDetected",
    "XGM_StartMotion",
    "XGM_TriggerBlock",
    "XGM_GotItem",
    "XGM_ChangeAnimation",
    "XGM_RunActionScript",
    "XGM_NearBy",
    "XGM_Wait",
    "XGM_Stop",
    "XGM_PickUp",
    "XGM_SetRenderMode",
    "XGM_ShowHint",
    "XGM_Jump",
    "XGM_BindSFXSound",
    "XGM_AdjustSpeed",
    "XGM_ChangeLayer",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
};

const char* GameMessage::getGameMessageName(unsigned type) {
  return type < XGM_Count ? GameMsgName[type] : GameMsgName[XGM_UnDefine];
}

unsigned GameMessage::getGameMessageFromName(const char* name) {
  if (!name) return XGM_UnDefine;
  for (unsigned type = 0; type < XGM_Count; ++type)
    if (std::strcmp(GameMsgName[type], name) == 0) return type;
  return XGM_UnDefine;
}
