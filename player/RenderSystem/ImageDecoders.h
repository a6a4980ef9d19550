#pragma once
#include <cstddef>
#include <string>

#include "RenderSystem/BMPData.h"
#include "RenderSystem/BMPFile.h"
#include "RenderSystem/DDSDecode.h"

// The image decoders: each fills a BMPData and returns 0, or a small negative
// code on failure:
//  -1 an allocation failed; LoadImageFromFile: the name has no '.'
//  -2 the data is truncated, corrupt or of an unsupported kind
//  -3 the file could not be opened; a writer could not create its file
//  -4 BMP data not beginning with "BM"; LoadImageFromFile: under three characters after the '.'
//  -5 LoadImageFromFile: an unknown extension or an unreadable BMP; PNG: no signature,
//     a palette or a depth other than 8 bits
//  -6 a null record or empty name; null data; a BMP converter given another depth
// A record a decoder failed on may still hold pixels; BMPData::Clear frees them.
// Memory decoders take the number of bytes present and read nothing beyond it.

const int kImageOk = 0;
const int kImageNoMemory = -1;
const int kImageBadData = -2;
const int kImageCannotOpen = -3;
const int kImageNotBmp = -4;
const int kImageUnsupported = -5;
const int kImageBadArgument = -6;

// By the first three characters after the last '.', in any case: bmp, tga, udi, png, jpg.
int LoadImageFromFile(const char* file, BMPData* out);

// Why LoadImageFromFile refuses the file, in words its author can act on
// ("a palette PNG: write 8-bit RGB or RGBA, ..."); "" when it decodes.
std::string ImageFileRefusal(const char* file);

int LoadTGAFile(const char* file, BMPData* out);
int LoadPNGFile(const char* file, BMPData* out);
int LoadJPGFile(const char* file, BMPData* out);

// Uncompressed or run-length encoded true colour, 24 or 32 bits.
int LoadTGAFromMemory(const void* data, std::size_t size, BMPData* out);
// 8-bit gray (format 7), gray and alpha (5), RGB (6) or RGBA (1).
int LoadPNGFromMemory(const void* data, std::size_t size, BMPData* out);
// Always R, G, B (format 6): gray files are converted by the library.
int LoadJPGFromMemory(const void* data, std::size_t size, BMPData* out);

int LoadBMPFile(const char* file, BMPFile* out);
int LoadBMPFromMemory(const void* data, std::size_t size, BMPFile* out);
int LoadBMPDataBit24(BMPFile* file, BMPData* out);
int LoadBMPDataBit32(BMPFile* file, BMPData* out);
int LoadBMPDataBit8_To_24(BMPFile* file, BMPData* out);
int LoadBMPDataBit16_To_24(BMPFile* file, BMPData* out);
// The BMP path of LoadImageFromFile on its own: 0; -5 an unreadable file; -2
// another depth or a failed conversion.
int LoadBMPFile(const char* file, BMPData* out);

int FlipBMPData(BMPData* data);

// Writes header and body as one file that replaces `file` atomically: 0, -3
// when it cannot be created, -2 when it was not written whole.
int WriteImageFile(const char* file, const unsigned char* header, std::size_t headerSize, const unsigned char* body,
                   std::size_t bodySize);

// 32-bit direct-colour records only (other depths write nothing and return 0).
int SaveTGA32Data(const char* file, BMPData* data);
// 24- or 32-bit direct-colour records.
int SaveBMPData(const char* file, BMPData* data);
