/*
 * Keeps a process-wide count of constructed objects, raised and lowered by constructor and
 * destructor.
 */
#include "QVR/CSystem.h"

namespace QVR {

namespace {
int gInstances = 0;
}

CSystem::CSystem() { ++gInstances; }
CSystem::~CSystem() { --gInstances; }
std::string CSystem::GetVersion() const { return "1.0"; }
int CSystem::InstanceCount() { return gInstances; }

}  // namespace QVR
