#pragma once
#include <cstddef>

#include "RenderSystem/BMPData.h"
#include "RenderSystem/BMPFile.h"

// The widget's picture files. Loaders return 0 or a negative code:
//  -1 out of memory
//  -2 the data is short, corrupt or of a kind the widget cannot use
//  -3 the file does not open
//  -4 BMP data not beginning with "BM"; LoadImageFromFile: no extension of three characters
//  -5 LoadImageFromFile: an unknown extension or an unreadable BMP
//  -6 no record, no data, or (LoadImageFromFile) an empty name
// A failed load leaves the record's pixels as they were, except a run-length
// TGA whose packets overrun the picture: its record is left without pixels.
// Memory loaders take the number of bytes present and read nothing beyond it.
const int kImageOk = 0;
const int kImageNoMemory = -1;
const int kImageBadData = -2;
const int kImageCannotOpen = -3;
const int kImageNotBmp = -4;
const int kImageUnsupported = -5;
const int kImageBadArgument = -6;

// By the first three characters after the last '.', in any case: bmp, tga, udi.
int LoadImageFromFile(const char* file, BMPData* out);

// 0, or -2 for any failure.
int LoadUDIFile(const char* file, BMPData* out);

// Uncompressed true colour of 8 to 32 bits or run-length true colour of 24 or
// 32 bits; rows come out top first.
int LoadTGAFile(const char* file, BMPData* out);
int LoadTGAFromMemory(const void* data, std::size_t size, BMPData* out);

// 8, 16, 24 or 32 bits, uncompressed; the pixels start at the header's offset.
int LoadBMPFile(const char* file, BMPFile* out);
int LoadBMPFromMemory(const void* data, std::size_t size, BMPFile* out);
// The BMP path of LoadImageFromFile on its own: 0; -5 an unreadable file; -2
// another depth or a failed conversion.
int LoadBMPFile(const char* file, BMPData* out);

// 1 converted (top row first); 0 for another depth, a short file or no memory.
int LoadBMPDataBit32(BMPFile* file, BMPData* out);
int LoadBMPDataBit24(BMPFile* file, BMPData* out);
int LoadBMPDataBit16_To_24(BMPFile* file, BMPData* out);
int LoadBMPDataBit8_To_24(BMPFile* file, BMPData* out);

// Reverses the order of the rows: 1, or 0 without pixels or memory.
int FlipBMPData(BMPData* image);

// Writers replace the file atomically; 1 written, 0 not. The TGA writer takes
// 32-bit records only; both write the files' own byte order (B, G, R, A) so
// that the loaders read the record back as it was.
int SaveTGA32Data(const char* file, BMPData* image);
int SaveBMPData(const char* file, BMPData* image);

// The DDS block decoder; nothing in the widget calls it.
int DECODEDDSFormat(int kind, unsigned char* data, int width, int height, char** out);
