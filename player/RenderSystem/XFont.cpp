/*
 * Forwards each font call to the shared font manager with this handle's slot, so the handle itself
 * holds no metrics or texture.
 */
#include "RenderSystem/XFont.h"

#include "RenderSystem/XFontManager.h"

int XFont::getFontHeight() const { return XFontManager::instance().getFontHeight(mSlot); }

int XFont::setXSpace(int value) { return XFontManager::instance().setXSpace(mSlot, value); }

void XFont::draw(const char* text, std::vector<std::string>& lines, const tMath::tVector<Fixed, 2>& pos, unsigned flags,
                 tMath::tMatrix<Fixed, 4, 4>* matrix) const {
  XFontManager::instance().draw(mSlot, text, lines, pos, flags, matrix);
}
