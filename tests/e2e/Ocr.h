#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "FrameCapture.h"
#include "HostRun.h"

// The words tesseract reads in the box (x, y, w, h) of a captured frame,
// scaled up three times first (the device's small type reads badly at its
// own size) and made black where the frame is dark (the looks' ink) and
// white elsewhere, as one line of text; in lower case without spaces (the
// reader splits a word now and then); empty when the frame or the reader
// fails. `scratch` names the files it writes (scratch.png,
// scratch.txt). A lone digit reads better with a white margin of `pad`
// pixels around it. With `block`, the box holds lines of words (a card's
// rule), read as a block, its letters and digits alone.
inline std::string WordsIn(const std::string& png, int x, int y, int w, int h, const std::string& scratch, int pad = 0,
                           bool block = false) {
  std::vector<uint8_t> rgba;
  int fw = 0, fh = 0;
  if (!ZuliHost::FrameCapture::ReadPng(png, rgba, fw, fh) || x < 0 || y < 0 || x + w > fw || y + h > fh) return "";
  const int k = 3, bw = w * k + 2 * pad, bh = h * k + 2 * pad;
  std::vector<uint8_t> big(static_cast<std::size_t>(bw) * bh * 4, 255);
  for (int yy = 0; yy < h * k; ++yy)
    for (int xx = 0; xx < w * k; ++xx) {
      const uint8_t* p = &rgba[(static_cast<std::size_t>(y + yy / k) * fw + x + xx / k) * 4];
      const bool ink = 3 * p[0] + 6 * p[1] + p[2] < 1000;
      uint8_t* q = &big[(static_cast<std::size_t>(yy + pad) * bw + xx + pad) * 4];
      q[0] = q[1] = q[2] = ink ? 0 : 255;
    }
  std::string error;
  if (!ZuliHost::FrameCapture::WritePng(scratch + ".png", big, bw, bh, error)) return "";
  const std::string command = "OMP_THREAD_LIMIT=1 tesseract " + HostRun::Quote(scratch + ".png") + " " +
                              HostRun::Quote(scratch) + (block ? " --psm 6" : " --psm 7") + " > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::string letters;
  for (char c : ReadAll(scratch + ".txt"))
    if (block ? std::isalnum(static_cast<unsigned char>(c)) : !std::isspace(static_cast<unsigned char>(c)))
      letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return letters;
}

// The words OCR reads in a box of frame `frame` of a run captured into
// dir/cap.
inline std::string Words(const TempFolder& dir, int frame, int x, int y, int w, int h) {
  return WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), x, y, w, h, dir / "ocr");
}

// The seconds of a time "mm:ss" as OCR reads it (which may take a 0 for an
// "o" and lose the colon); -1 when it reads none.
inline int Seconds(std::string words) {
  std::replace(words.begin(), words.end(), 'o', '0');
  const std::regex clock("([0-9][0-9])[:.,;]?([0-9][0-9])");
  std::smatch m;
  if (!std::regex_search(words, m, clock)) return -1;
  return std::stoi(m[1]) * 60 + std::stoi(m[2]);
}
