/*
 * Keeps the application's callbacks in one process-wide set. Each setter overwrites a single slot,
 * so the latest registration replaces the one before it and leaves the other slots alone.
 */
#include "BaseFramework/AppCallbacks.h"

AppCallbacks& appCallbacks() {
  // Built on the first call, so a setter that runs during another file's static initialization
  // still finds a constructed set.
  static AppCallbacks callbacks;
  return callbacks;
}

void appSetEnterCallback(tAppEnterCallback callback) { appCallbacks().enter = callback; }
void appSetExitCallback(tAppExitCallback callback) { appCallbacks().exit = callback; }
void appSetUpdateCallback(tAppUpdateCallback callback) { appCallbacks().update = callback; }
void appSetRenderCallback(tAppRenderCallback callback) { appCallbacks().render = callback; }
void appSetMsgHandleCallback(tAppMsgHandleCallback callback) { appCallbacks().msgHandle = callback; }
void appSetErrorCallback(tAppErrorCallback callback) { appCallbacks().error = callback; }
void appSetResizeCallback(tAppResizeCallback callback) { appCallbacks().resize = callback; }
void appPowerLowCallback(tAppPowerLowCallback callback) { appCallbacks().powerLow = callback; }
void appSuspendCallback(tAppSuspendCallback callback) { appCallbacks().suspend = callback; }
void appResumeCallback(tAppResumeCallback callback) { appCallbacks().resume = callback; }
