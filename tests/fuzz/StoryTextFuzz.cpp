// The story text's model over outside input: the content and "TimeParam" of
// a text record and the letter positions of a letter highlight. The input is
// split at the first two zero bytes into content, time list and positions;
// the text is split, laid out into blocks of a few sizes and narrated
// through its whole time list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "IStage/StoryText/ISStoryText.h"

namespace {

using namespace IStage::StoryText;

std::string Field(const uint8_t*& data, size_t& size) {
  const void* end = std::memchr(data, 0, size);
  size_t const n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) : size;
  std::string field(reinterpret_cast<const char*>(data), n);
  size_t const used = end ? n + 1 : n;
  data += used;
  size -= used;
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string const content = Field(data, size);
  std::string const times = Field(data, size);
  std::vector<std::int32_t> letters;
  for (size_t i = 0; i + 4 <= size; i += 4) {
    std::int32_t v;
    std::memcpy(&v, data + i, 4);
    letters.push_back(v);
  }

  std::vector<ActiveInfo> pieces;
  Split(
      MarkClosingQuotes(content), {2, 5}, [](std::int32_t n) { return n % 3 == 0 ? 1 : 0; }, pieces);
  std::vector<std::int32_t> timeList;
  ParseTimeList(times, timeList);

  for (std::int32_t height : {0, 5, 24, 272}) {
    std::vector<LayoutPiece> laid(pieces.size());
    LayoutParams params;
    params.width = height == 0 ? 0 : 480;
    params.height = height;
    params.fontHeight = 20;
    params.lineHeight = height == 5 ? 0 : 24;
    params.textStyle = 0x400;
    std::int32_t widest = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      laid[i].width = static_cast<std::int32_t>(pieces[i].m_sText.size()) * 9;
      laid[i].isDrag = pieces[i].m_nCanBeDraged;
      laid[i].isVDWord = pieces[i].m_nIsVDWord;
      laid[i].lineBreak = pieces[i].m_nLineBreak;
      laid[i].first = pieces[i].m_sText.empty() ? 0 : pieces[i].m_sText[0];
      params.totalWidth += laid[i].width;
      if (laid[i].isDrag && laid[i].width > widest) widest = laid[i].width;
    }
    params.blankWidth = widest + 8;
    LayoutResult const result = Layout(params, laid);
    std::int32_t const perPage = LinesPerPage(params.height, params.lineHeight);
    for (const LayoutPiece& p : laid) StartsOtherPage(p.line, perPage, 0);
    (void)result;
  }

  if (!timeList.empty()) {
    std::int64_t const last = timeList.back();
    for (std::int64_t t = 0; t <= last + 1 && t >= 0; t += 1 + last / 64) {
      CurrentOrdinal(timeList, t);
      if (NarrationEnded(timeList, t)) break;
    }
  }
  for (const ActiveInfo& p : pieces) LetterIndices(p.m_sText.size(), letters);
  return 0;
}
