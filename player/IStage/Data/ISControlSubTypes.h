#pragma once
// The sub-types ("Type", m_nSubType) of a page's controls: what each number
// means to the spread monitor on a page, to an activity's question and to
// the step-by-step games' monitor. The book's records carry the numbers;
// every layer that tells them apart names them from here.
namespace IStage {

// Animation sub-types on a page.
constexpr int kAnimStory = 0;
constexpr int kAnimNothing = 1;
// A touch animation; loading also gives one that follows narration its
// narration's delay.
constexpr int kAnimTouch = 2;
constexpr int kAnimVisualDictionary = 4;
constexpr int kAnimAnswer = 5;
constexpr int kAnimOutro = 9;
// A shake of the device starts it.
constexpr int kAnimShaken = 11;
constexpr int kAnimClue = 12;

// Audio sub-types on a page.
constexpr int kAudioNarration = 0;
constexpr int kAudioNarrationLike = 1;
// A clue's sound, made by loading.
constexpr int kAudioClueSpeech = 2;
constexpr int kAudioSisi = 3;
constexpr int kAudioMusic = 4;
constexpr int kAudioEffect = 5;
constexpr int kAudioActivityEnd = 6;
constexpr int kAudioVisualDictionary = 7;
constexpr int kAudioOffer = 8;
constexpr int kAudioAmbient = 10;
constexpr int kAudioLoopedEffect = 11;

// Text sub-types on a page.
constexpr int kTextStory = 0;
constexpr int kTextWord = 1;
constexpr int kTextSisi = 2;
constexpr int kTextVisualDictionary = 4;
constexpr int kTextNothing = 6;

// Sub-types of the controls filed in an activity's question.
// An answer sound that gives a type 1 question its right-answer credit; an
// answer text that is a type 1 question's text.
constexpr int kActivityCredit = 0;
// A question sound taken whatever its state; a question animation re-armed
// with the question's voices.
constexpr int kActivityVoice = 5;
// The right answer (an answer animation or text) and its response; an
// answer sound of this sub-type is also the activity's end sound.
constexpr int kActivityRight = 6;
constexpr int kActivityWrongFirstKind = 7;
// Also, on a question sound, the prompt to press the confirm button.
constexpr int kActivityWrongSecondKind = 8;
constexpr int kActivityConfirmPrompt = 8;
// An answer sound without pre-triggers: the response to a press outside
// every answer; a question control: the one that takes the confirm button
// away.
constexpr int kActivityOutside = 9;
constexpr int kActivityConfirmAway = 9;
constexpr int kActivityHint = 10;

// Animation sub-types in a step-by-step game.
// The scene's own timeline (a step animation when it is automatic).
constexpr int kStepAnimTimeline = 0;
// With one container pre-trigger: a container's effect.
constexpr int kStepAnimContainerEffect = 1;
// Only marked running.
constexpr int kStepAnimUnplayed = 3;
constexpr int kStepAnimChoice = 5;
// Effect animations, counted apart so that a press does not stop them.
constexpr int kStepAnimEffectFirst = 6;
constexpr int kStepAnimEffectLast = 8;
// As a press control it completes the game.
constexpr int kStepAnimFinish = 9;

// The text sub-type that starts a step-by-step game's steps: its "Content"
// is a step number.
constexpr int kStepText = 0;

// Audio sub-types in a step-by-step game (music, effects and ambience as on
// a page).
// Its end or its stop completes the game.
constexpr int kStepAudioClosing = 6;
// Voice-overs that hold input until they end.
constexpr int kStepAudioHeldFirst = 8;
constexpr int kStepAudioHeldLast = 9;

}  // namespace IStage
