/*
 * Turns a probe contact into a bump: the object hit is looked up, filtered by the racer's
 * invincibility and by type, and what remains is traced and knocks the racer down.
 */
#include "MiniGames/DerUvad/Quernelle_OnGround.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/DerUvad/DerUvadBlockObject.h"
#include "MiniGames/DerUvad/Quernelle.h"

namespace {

const unsigned kBumpState = 11;

}  // namespace

Quernelle_OnGround::Quernelle_OnGround(Quernelle* owner) : Skelvane_OnGround(owner), mpRacer(owner) {}

void Quernelle_OnGround::probed(bool met, const XCollisionData& contact) {
  // Every contact counts, whichever way it pushes.
  const XObject* hit = met ? contact.mObjectHit.getObj(true) : nullptr;
  // Without a contact hit is null, so this return must come before the type tests.
  if (!hit || mpRacer->isInvincible()) return;
  if (!hit->isKindOfByTypeInfo(&DerUvadBlockObject::mTypeInfo) &&
      !hit->isKindOfByTypeInfo(&AllLayerBlockObject::mTypeInfo))
    return;
  {
    // The block ends the guard before the knock-down, so its category covers this trace alone.
    TraceCategoryGuard diagnostics(kTraceCategoryDiagnostics);
    trace("MiniGames/DerUvad", __LINE__, false, false, false,
          "[Quernelle_OnGround] mHost->getEntityState()->setStateForce");
  }
  ChaseContact::knockDown(*mpRacer, kBumpState, Quernelle::kBumpParam);
}
