#pragma once

// Black in a planar YUV 4:2:0 display buffer: per row, `width` luma bytes 0
// and the rest of the pitch (the chroma) 128.
void ClearYV12Buffer(unsigned char* buffer, int pitch, int width, int height);
