/*
 * Holds the one definition of each name the book's readers look up, plus two tables that turn a
 * control kind into text. The element table is indexed by the kind itself, the trace table by kind
 * + 1, which leaves its slot 0 for an invalid kind. ControlTypeName does that shift and its range
 * check, so callers pass the plain kind.
 */
#include "IStage/Core/ISBookVocabulary.h"

namespace IStage {

// The second const would give these pointers internal linkage; the extern declarations in the
// included header are what make them visible to other sources.
char const* const COMMON_BOOK_PATH = "Data";
char const* const BOOK_CONFIG_FILE = "BookConfig.xml";
char const* const SPREAD_STR = "Spread";
char const* const MINI_GAME_STR = "MiniGame";
char const* const SPREAD_ID_STR = "SpreadId";
char const* const PAGE_ID_STR = "PageId";
char const* const NAME_STR = "Name";
char const* const FILE_PATH_STR = "FilePath";
char const* const ID_STR = "Id";
char const* const XUI_FILE_STR = "XuiFile";
char const* const XUI_SKIN_FILE_STR = "XuiSkinFile";
char const* const AUDIO_FOLER_STR = "AudioFolderPath";
char const* const MINIGAME_INNER_FILE_STR = "GameInnerSpreadFile";
char const* const PAGE_STR = "Page";
char const* const TYPE_STR = "Type";
char const* const LEVEL_STR = "Level";
char const* const CONTROL_TYPE_STR = "ControlType";
char const* const TRIGGER_TYPE_STR = "TriggerType";
char const* const READ_MODE_RELATE_STR = "ReadModeRelate";
char const* const RECORD_RELATE_STR = "RecordRelate";
char const* const DELAY_TIME_STR = "DelayTime";
char const* const TRUE_STR = "true";
char const* const VD_PAGE_KEY = "eET_ShowVDPage";
char const* const ACTIVITY_KEY = "eET_Activity";
char const* const BRANCH_PROMPT_STR = "PromptText";
char const* const BRANCH_PROMPT_AUDIO_STR = "PromptAudioFile";
char const* const BRANCH_SELECTION_STR = "ChoiceText";
char const* const BRANCH_SELECTION_SPREAD_ID_STR = "ChoiceSpreadId";
char const* const BRANCH_SELECTION_PAGE_ID_STR = "ChoicePageId";
char const* const BRANCH_SELECTION_PICTURE_STR = "ChoicePicture";
char const* const BRANCH_SELECTION_AUDIO_STR = "ChoiceAudioFile";
char const* const BRANCH_SPREAD_ID_LIST_STR = "SpreadIDs";
char const* const CLUE_NUM_STR = "VisualNum";
char const* const CLUE_VISUAL_STR = "Visual";
char const* const CLUE_ID_STR = "ClueID";
char const* const CLUE_TOUCH_AUDIO_FILE_STR = "AudioFile";
// The empty string keeps slot 5 occupied so that "Container" stays at kind 6; removing it would
// shift that name to the wrong kind.
char const* const CONTROL_NODE_TYPE_STR[kControlNodeTypeCount] = {"Animation", "Audio", "Text",     "RewardPage",
                                                                  "VDPage",    "",      "Container"};
char const* const SOURCE_NAME_STR = "SourceName";
char const* const START_FRAME_LABLE_STR = "StartFrameLabel";
char const* const VOLUME_STR = "Volume";
char const* const CONTENT_STR = "Content";
char const* const TIME_PARAM_STR = "TimeParam";
char const* const SUBID_STR = "SubId";
char const* const POS_RESOURCE_STR = "PositionKey";
char const* const CA_ID_SET_STR = "CAIDs";
char const* const TRIGGER_NODE_STR = "PreTrigger";

// The order must follow CONTROL_NODE_TYPE_STR, one slot later: "Audio" is kind 1 there and index 2
// here. A new kind needs an entry in both tables and both counts raised.
char const* const CONTROL_TYPE_STRING[kControlTypeStringCount] = {"InValid",    "Animation", "Audio",     "Text",
                                                                  "RewardPage", "VDPage",    "HUDButton", "Container"};

char const* ControlTypeName(int kind) {
  // Valid kinds run from -1 to 6, since the table has 8 entries: 6 gives index 7, "Container", and
  // 7 falls back to "InValid". Testing before the addition also keeps kind + 1 from overflowing.
  if (kind < -1 || kind >= kControlTypeStringCount - 1) return CONTROL_TYPE_STRING[0];
  return CONTROL_TYPE_STRING[kind + 1];
}

}  // namespace IStage
