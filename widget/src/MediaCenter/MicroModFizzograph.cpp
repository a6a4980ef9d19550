/*
 * Fills the drawing module's counts from its configuration file; LoadRoot fails before a count is
 * touched.
 */
#include "MediaCenter/MicroModFizzograph.h"

#include "MediaCenter/MicroModsConfig.h"

bool MicroModFizzograph::LoadMicroModFromFile() {
  TiXmlDocument document;
  TiXmlElement* counts = MicroModsConfig::LoadRoot(document, mMicroModPath, "MicroMods", "MicroModFizzograph");
  if (counts == nullptr) return false;
  // The element belongs to the local document, so it is read here.
  GetTextElementValue<int>(counts, "BrushNumber", mBrushNum);
  GetTextElementValue<int>(counts, "StampNumber", mStampNum);
  GetTextElementValue<int>(counts, "FrameNumber", mFrameNum);
  return true;
}
