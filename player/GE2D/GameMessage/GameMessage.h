#pragma once

// The types of the game world's messages. 4 to 19 are the world's own: the
// world hands them to its default handler, never to the receiver.
enum eGameMsgType : unsigned {
  XGM_UnDefine = 0,
  XGM_Debug = 1,
  XGM_InputMessage = 2,
  XGM_Entity_Manager_Begin = 3,
  XGM_CreateObject = 4,
  XGM_DeleteObject = 5,
  XGM_ReclaimObject = 6,
  XGM_ChangeLevel = 7,
  XGM_SetPlayer = 8,
  XGM_ShowObject = 9,
  XGM_ScreenEffect = 10,
  XGM_LaunchMiniGame = 11,
  XGM_LaunchScript = 12,
  XGM_ForceCameraPosition = 13,
  XGM_LayerScroll = 14,
  XGM_SystemSound = 15,
  XGM_SFXSound = 16,
  XGM_AmbientSound = 17,
  XGM_PlayMusic = 18,
  XGM_SwitchTripMode = 19,
  XGM_Entity_Manager_End = 20,
  XGM_Notify_LevelEnter = 21,
  XGM_Notify_LevelRefresh = 22,
  XGM_Notify_PlayerIDChanged = 23,
  XGM_Notify_LevelExit = 24,
  XGM_Notify_Active = 25,
  XGM_Transmission = 26,
  XGM_SetPosition = 27,
  XGM_CollisionDetected = 28,
  XGM_StartMotion = 29,
  XGM_TriggerBlock = 30,
  XGM_GotItem = 31,
  XGM_ChangeAnimation = 32,
  XGM_RunActionScript = 33,
  XGM_NearBy = 34,
  XGM_Wait = 35,
  XGM_Stop = 36,
  XGM_PickUp = 37,
  XGM_SetRenderMode = 38,
  XGM_ShowHint = 39,
  XGM_Jump = 40,
  XGM_BindSFXSound = 41,
  XGM_AdjustSpeed = 42,
  XGM_ChangeLayer = 43,
  XGM_Count = 44,
};

class GameMessage {
 public:
  // The names of the types; the entries after the last type are empty.
  static constexpr int kNameTableSize = 87;
  static const char* const GameMsgName[kNameTableSize];

  // "XGM_UnDefine" for a type above the last.
  static const char* getGameMessageName(unsigned type);
  // The first type of exactly that name (case counts); 0 when none has it.
  static unsigned getGameMessageFromName(const char* name);
  // Whether the world keeps the type to itself.
  static bool isWorldLevel(unsigned type) { return type >= XGM_CreateObject && type <= XGM_SwitchTripMode; }
};
