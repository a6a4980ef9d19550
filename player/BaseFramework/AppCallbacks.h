/*
 * Gives a title its way into the game manager: a table of function pointers, one setter per hook
 * and appCallbacks() to reach the table. The game manager tests a hook for null before it calls
 * it, so a title sets just the ones it needs. The hooks take no context pointer, so a title keeps
 * its own state elsewhere.
 */
#pragma once

struct InputMessage;

// The title's hooks into the game manager; each null until its setter runs.
typedef long (*tAppEnterCallback)();
typedef long (*tAppExitCallback)();
// A result of zero or more makes AppGameManager::Update return 1, a negative one 0. It is not
// called while paused.
typedef long (*tAppUpdateCallback)(const float& dt);
typedef long (*tAppRenderCallback)();
typedef long (*tAppMsgHandleCallback)(const InputMessage& msg);
typedef long (*tAppErrorCallback)(const char* text, int code);
typedef long (*tAppResizeCallback)(int x, int y, int width, int height);
typedef long (*tAppPowerLowCallback)();
typedef long (*tAppSuspendCallback)();
typedef long (*tAppResumeCallback)();

void appSetEnterCallback(tAppEnterCallback callback);
void appSetExitCallback(tAppExitCallback callback);
void appSetUpdateCallback(tAppUpdateCallback callback);
void appSetRenderCallback(tAppRenderCallback callback);
void appSetMsgHandleCallback(tAppMsgHandleCallback callback);
void appSetErrorCallback(tAppErrorCallback callback);
void appSetResizeCallback(tAppResizeCallback callback);
void appPowerLowCallback(tAppPowerLowCallback callback);
void appSuspendCallback(tAppSuspendCallback callback);
void appResumeCallback(tAppResumeCallback callback);

// The hooks as set, for the game manager.
struct AppCallbacks {
  // Must return 0 for the start to succeed; another result makes AppGameManager::Initialize return
  // 0.
  tAppEnterCallback enter = nullptr;
  tAppExitCallback exit = nullptr;
  tAppUpdateCallback update = nullptr;
  tAppRenderCallback render = nullptr;
  tAppMsgHandleCallback msgHandle = nullptr;
  tAppErrorCallback error = nullptr;
  tAppResizeCallback resize = nullptr;
  tAppPowerLowCallback powerLow = nullptr;
  tAppSuspendCallback suspend = nullptr;
  tAppResumeCallback resume = nullptr;
};
AppCallbacks& appCallbacks();
