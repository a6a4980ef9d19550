#pragma once

// The cue that the last "play_sequence_randomized_in" played, -1 before any;
// a pick equal to it moves on to the next cue of the list.
extern int lastSequencePick;
