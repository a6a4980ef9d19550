#pragma once

// The reader's progress in the title save file: visited spreads and pages,
// the story clue, each activity's current question, and the saving step.
// A missing section is created empty first. Spreads outside 0..63, pages
// outside 0..31 and activities outside 0..255 touch nothing (getters give 0).

// The saving step: the latest position on the title page when the reader
// has been nowhere else, the levels, then the file (never for player 3).
void ISCore_SaveAll();
// Writes the title save file when anything in it changed since it was last
// written: called every frame, so that the place, the levels, the badges,
// the bests and the flags are on the device the moment they are made.
void ISCore_KeepProgress();

void ISCore_SetPageNumOnSpread(int spread, int count);
void ISCore_SetPageVisited(int spread, int page);
int ISCore_IsPageVisited(int spread, int page);
int ISCore_IsSpreadVisited(int spread);
// The page count stays.
void ISCore_ClearSpreadVisitData(int spread);
int ISCore_DecideClueIndex();
int ISCore_GetClueIndex();

void ISActivity_SetQuestionID(int activity, int id);
int ISActivity_GetQuestionID(int activity);

namespace IStage {
// Marks an activity as checked in the level section; ids outside its table
// write nothing and are traced.
void ISActivity_MarkChecked(int id);
}  // namespace IStage

// Shows or hides the activity menu's "ButtonRestart"; 1 when it was found.
int ISCore_EnableActivityReplay(int show);

// The book's idle range of ambient animations in ms (each stored when its
// pointer is given): 1 when the book sets one, else 0 with the default.
int ISAnim_GetAmbientIdleTimeRange(int* min, int* max);
void ISAnim_GetDefaultAmbientIdleTimeRange(int* min, int* max);
constexpr int kISDefaultAmbientIdleMinMs = 2000;
constexpr int kISDefaultAmbientIdleMaxMs = 5000;

// Counts the finished mini-game towards its achievement.
int ISCore_CheckMiniGameAchievement();
