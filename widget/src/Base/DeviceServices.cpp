/*
 * Storage for the shared service pointers, null from constant initialisation, so even static
 * constructors can test them.
 */
#include "Base/DeviceServices.h"

Morvanta::Zuli::CKernelKio* gKernelKio = nullptr;
Morvanta::Zuli::CPowerKio* gPowerKio = nullptr;
Morvanta::Zuli::CEventKio* gEventKio = nullptr;
Morvanta::Zuli::CButtonKio* gButtonKio = nullptr;
Morvanta::Zuli::CDisplayKio* gDisplayKio = nullptr;
Morvanta::Zuli::CAccelerometerKio* gAccelerometerKio = nullptr;
Morvanta::Zuli::CVideoKio* gVideoKio = nullptr;
