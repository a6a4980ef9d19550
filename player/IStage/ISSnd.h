#pragma once
#include "IStage/ISSequencer.h"

// The sound sequencer's interface: ten channels that play sound cues of three
// package slots. Results: 0 ok; kISSndFailure when a cue cannot be started.

constexpr int kISSndFailure = static_cast<int>(0x80004005u);
// Matches every channel in ISSnd_IsSequencePlaying.
constexpr unsigned long kISSndAnyCaller = 0xFFFFFFFFul;

int ISSnd_InitSequencer();
int ISSnd_RunSequencer(int ms);
void ISSnd_DestroySequencer();
int ISSnd_PlaySequence(char const* name, unsigned long callerId, int type, int package, unsigned long exclusive,
                       _XUIOBJ* owner, int notify);
int ISSnd_StopSequence(int notify, unsigned long callerId, int package);
int ISSnd_StopAllSequencer();
int ISSnd_IsSequencePlaying(unsigned long callerId);
// 1 while a channel of that caller plays a cue of that package slot.
int ISSnd_IsPackageSequencePlaying(unsigned long callerId, int package);
int ISSnd_BindSequenceStopEvent(IStage::ISSequenceStopEvent const& event);
// Needs the channels (ISSnd_InitSequencer or ISSnd_BindSequenceStopEvent first);
// without them the argument is emptied.
void ISSnd_GetSequenceStopEvent(IStage::ISSequenceStopEvent& event);
int ISSnd_ClearSequenceStopEvent();
// Slot n from "Book.<StartBook>.SequencePkg.Pkg_<n>"; 0 on success or when
// already loaded, 1 when the cue file cannot be read or n is not a slot.
int ISSnd_LoadSequencerPackage(int n);
int ISSnd_UnloadSequencerPackage(int n);
