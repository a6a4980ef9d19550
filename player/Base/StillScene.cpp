/*
 * Defines the scene's shared flags; starting unwalked keeps Clean() false until WalkBegin.
 */
#include "Base/StillScene.h"

bool StillScene::sMarked = true;
bool StillScene::sTracked = false;
bool StillScene::sWalked = false;
int StillScene::sRoots = 0;
int StillScene::sUntrackedCallbacks = 0;

void StillScene::WalkBegin() {
  sMarked = false;
  sTracked = true;
  sWalked = true;
}
