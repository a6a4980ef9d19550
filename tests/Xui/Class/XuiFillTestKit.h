#pragma once
#include <GLES/gl.h>

#include "Xui/Class/XuiElement.h"

// Fills the element's rectangle in one grey under its full transform (its
// transform brought up to date by the caller); the model-view matrix is left
// at identity.
inline void FillElementRect(Xui::XuiElement const* e, float grey) {
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(e->m_matFullXForm.data());
  GLfloat const quad[8] = {0, 0, e->Width, 0, 0, e->Height, e->Width, e->Height};
  glColor4f(grey, grey, grey, 1.0f);
  glDisable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, quad);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
  glLoadIdentity();
}
