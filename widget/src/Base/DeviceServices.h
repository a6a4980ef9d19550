#pragma once

namespace Morvanta {
namespace Zuli {
class CKernelKio;
class CPowerKio;
class CEventKio;
class CButtonKio;
class CDisplayKio;
class CAccelerometerKio;
class CVideoKio;
}  // namespace Zuli
}  // namespace Morvanta

// The platform device services of the widget, one set per process: created by
// the application object's Enter and deleted by its Exit (null otherwise).
// Everything reads the millisecond clock through gKernelKio.
extern Morvanta::Zuli::CKernelKio* gKernelKio;
extern Morvanta::Zuli::CPowerKio* gPowerKio;
extern Morvanta::Zuli::CEventKio* gEventKio;
extern Morvanta::Zuli::CButtonKio* gButtonKio;
extern Morvanta::Zuli::CDisplayKio* gDisplayKio;
extern Morvanta::Zuli::CAccelerometerKio* gAccelerometerKio;
extern Morvanta::Zuli::CVideoKio* gVideoKio;
