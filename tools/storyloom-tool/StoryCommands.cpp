// "story split": a story text as the story text block splits it, with the
// numbers the block gives each piece and the narration time window of each
// word, so that an author can check a text's "TimeParam" against its words.
#include <cstdio>
#include <string>
#include <vector>

#include "IStage/Elements/ISStoryText.h"
#include "ToolCommand.h"

namespace {

using IStage::StoryText::ActiveInfo;

// The piece's text quoted, with control characters (the closing quote mark
// among them) and quotes escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int RunSplit(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fputs("usage: storyloom-tool story split \"CONTENT\" [\"TIMEPARAM\"]\n", stderr);
    return 2;
  }
  std::vector<ActiveInfo> pieces;
  IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(args[0]), {}, nullptr, pieces);
  std::vector<std::int32_t> times;
  if (args.size() == 2) IStage::StoryText::ParseTimeList(args[1], times);

  std::printf("%-4s %-20s %-9s %-4s %-4s %-7s %s\n", "#", "text", "separator", "word", "sub", "ordinal", "time");
  int word = 0, ordinal = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const ActiveInfo& p = pieces[i];
    bool const isWord = !p.m_nIsSeparator;
    // "--" is a separator piece that still counts as a word.
    bool const counted = isWord || p.m_sText == "--";
    std::string const number = counted ? std::to_string(++word) : "-";
    std::string sub = "-", order = "-", window = "-";
    if (isWord) {
      sub = std::to_string(ordinal + 1);
      order = std::to_string(ordinal);
      if (static_cast<std::size_t>(ordinal) < times.size()) {
        std::int32_t const from = ordinal == 0 ? 0 : times[ordinal - 1];
        window = std::to_string(from) + "-" + std::to_string(times[ordinal]) + " ms";
      }
      ++ordinal;
    }
    std::printf("%-4zu %-20s %-9d %-4s %-4s %-7s %s%s\n", i, Quoted(p.m_sText).c_str(), p.m_nIsSeparator,
                number.c_str(), sub.c_str(), order.c_str(), window.c_str(), p.m_nLineBreak ? " (line break after)" : "");
  }
  if (args.size() == 2 && times.size() != static_cast<std::size_t>(ordinal)) {
    std::fprintf(stderr, "storyloom-tool: warning: %zu time values for %d narration words\n", times.size(), ordinal);
  }
  return 0;
}

const ToolCommand kSplit("story", "split", "\"CONTENT\" [\"TIMEPARAM\"]", RunSplit);

}  // namespace
