#pragma once

// The element and attribute names of "BookConfig.xml" and of the spread
// descriptions; every reader looks names up through these.
namespace IStage {

extern char const* const COMMON_BOOK_PATH;
extern char const* const BOOK_CONFIG_FILE;
extern char const* const SPREAD_STR;
extern char const* const MINI_GAME_STR;
extern char const* const SPREAD_ID_STR;
extern char const* const PAGE_ID_STR;
extern char const* const NAME_STR;
extern char const* const FILE_PATH_STR;
extern char const* const ID_STR;
extern char const* const XUI_FILE_STR;
extern char const* const XUI_SKIN_FILE_STR;
extern char const* const AUDIO_FOLER_STR;
extern char const* const MINIGAME_INNER_FILE_STR;
extern char const* const PAGE_STR;
extern char const* const TYPE_STR;
extern char const* const LEVEL_STR;
extern char const* const CONTROL_TYPE_STR;
extern char const* const TRIGGER_TYPE_STR;
extern char const* const READ_MODE_RELATE_STR;
extern char const* const RECORD_RELATE_STR;
extern char const* const DELAY_TIME_STR;
extern char const* const TRUE_STR;
extern char const* const VD_PAGE_KEY;
extern char const* const ACTIVITY_KEY;
extern char const* const BRANCH_PROMPT_STR;
extern char const* const BRANCH_PROMPT_AUDIO_STR;
extern char const* const BRANCH_SELECTION_STR;
extern char const* const BRANCH_SELECTION_SPREAD_ID_STR;
extern char const* const BRANCH_SELECTION_PAGE_ID_STR;
extern char const* const BRANCH_SELECTION_PICTURE_STR;
extern char const* const BRANCH_SELECTION_AUDIO_STR;
extern char const* const BRANCH_SPREAD_ID_LIST_STR;
extern char const* const CLUE_NUM_STR;
extern char const* const CLUE_VISUAL_STR;
extern char const* const CLUE_ID_STR;
extern char const* const CLUE_TOUCH_AUDIO_FILE_STR;
// Control element names by control kind; kind 5 (HUD button) has none.
constexpr int kControlNodeTypeCount = 7;
extern char const* const CONTROL_NODE_TYPE_STR[kControlNodeTypeCount];
extern char const* const SOURCE_NAME_STR;
extern char const* const START_FRAME_LABLE_STR;
extern char const* const VOLUME_STR;
extern char const* const CONTENT_STR;
extern char const* const TIME_PARAM_STR;
extern char const* const SUBID_STR;
extern char const* const POS_RESOURCE_STR;
extern char const* const CA_ID_SET_STR;
extern char const* const TRIGGER_NODE_STR;

// Kind names for traces, indexed by kind + 1.
constexpr int kControlTypeStringCount = 8;
extern char const* const CONTROL_TYPE_STRING[kControlTypeStringCount];
// The name of a kind, "InValid" for any kind outside the table.
char const* ControlTypeName(int kind);

}  // namespace IStage
