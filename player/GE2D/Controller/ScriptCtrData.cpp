/*
 * Two tables tie the command names of action scripts to their codes and to the type their
 * parameter text is parsed as. SCDataManager::findCommandInfoByName walks them by name and hands
 * out pointers to their rows.
 */
#include "GE2D/Controller/ScriptCtrData.h"

// The codes skip 8, so a code is not a row index: "ChangeLayer" is row 8 but code 9.
const XCommandStringMapItem XSMCommandStringMapItems[] = {
    {eSCMove_UnDefine, "UnDefine", eCCPT_None},
    {eSCMove_Idle, "Idle", eCCPT_Float},
    {eSCMove_Walk, "Walk", eCCPT_Float},
    {eSCMove_Run, "Run", eCCPT_Float},
    {eSCMove_Sprint, "Sprint", eCCPT_Float},
    {eSCMove_WalkTo, "WalkTo", eCCPT_Vector3},
    {eSCMove_RunTo, "RunTo", eCCPT_Vector3},
    {eSCMove_SprintTo, "SprintTo", eCCPT_Vector3},
    {eSCMove_ChangeLayer, "ChangeLayer", eCCPT_Direction},
    {eSCMove_ChangeLayerTo, "ChangeLayerTo", eCCPT_Int},
    {eSCMove_ChangeLayerToZ, "ChangeLayerToZ", eCCPT_Float},
};
// Counted here because the header declares the array without a size; a new row is included by
// itself.
const unsigned XSMCommandStringMapItemCount = sizeof XSMCommandStringMapItems / sizeof XSMCommandStringMapItems[0];

const XCommandStringMapItem XSACommandStringMapItems[] = {
    {eSCAction_NoAction, "NoAction", eCCPT_None},   {eSCAction_Jump, "Jump", eCCPT_Vector2},
    {eSCAction_Stop, "Stop", eCCPT_None},           {eSCAction_ChangeDir, "ChangeDir", eCCPT_Direction},
    {eSCAction_Wait, "Wait", eCCPT_None},           {eSCAction_Resume, "Resume", eCCPT_None},
    {eSCAction_Teaching, "Teaching", eCCPT_String}, {eSCAction_Blink, "Blink", eCCPT_Vector3},
    {eSCAction_UseTool, "UseTool", eCCPT_Int},      {eSCAction_Pick, "Pick", eCCPT_None},
};
const unsigned XSACommandStringMapItemCount = sizeof XSACommandStringMapItems / sizeof XSACommandStringMapItems[0];
