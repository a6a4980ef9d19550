// "spread dump": every record of a compiled spread file, one field per line.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/ByteCursor.h"
#include "Base/File.h"
#include "Base/Trace.h"
#include "IStage/Data/ISSpreadData.h"
#include "ToolCommand.h"

namespace {

using namespace IStage;

// Prints "name: value" lines, nested records indented by two spaces.
class Printer {
 public:
  void field(const char* name, std::int64_t value) { std::printf("%s%s: %lld\n", pad(), name, (long long)value); }
  void field(const char* name, const std::string& text) {
    std::printf("%s%s: \"%s\"\n", pad(), name, escaped(text).c_str());
  }
  void field(const char* name, const NumberList& numbers) {
    std::printf("%s%s: [", pad(), name);
    for (std::size_t i = 0; i < numbers.size(); ++i) std::printf("%s%d", i ? ", " : "", numbers[i]);
    std::printf("]\n");
  }
  void hex(const char* name, std::uint32_t value) { std::printf("%s%s: 0x%08X\n", pad(), name, value); }
  void open(const char* name) {
    std::printf("%s%s:\n", pad(), name);
    ++mDepth;
  }
  void close() { --mDepth; }

  template <class T>
  void record(const char* name, const T* value) {
    if (!value) {
      std::printf("%s%s: null\n", pad(), name);
      return;
    }
    open(name);
    print(*value);
    close();
  }
  template <class T>
  void list(const char* name, const std::vector<T*>& records) {
    std::printf("%s%s: %zu\n", pad(), name, records.size());
    ++mDepth;
    for (std::size_t i = 0; i < records.size(); ++i) record(("[" + std::to_string(i) + "]").c_str(), records[i]);
    --mDepth;
  }

  void print(const TriggerInfo& r) {
    field("m_nId", r.m_nId);
    field("m_nControlType", r.m_nControlType);
  }
  void print(const AnimationControlInfo& r) {
    field("m_nId", r.m_nId);
    field("m_sSourceName", r.m_sSourceName);
    field("m_sStartFrameLabel", r.m_sStartFrameLabel);
    field("m_nInstanceId", r.m_nInstanceId);
  }
  void print(const AudioControlInfo& r) {
    field("m_nId", r.m_nId);
    field("m_sFilePath", r.m_sFilePath);
    field("m_sAuxName", r.m_sAuxName);
    field("m_nVolume", r.m_nVolume);
    field("m_nPlayingId", r.m_nPlayingId);
  }
  void print(const TextInfo& r) {
    field("m_nId", r.m_nId);
    field("m_sContent", r.m_sContent);
    field("m_sTimeParam", r.m_sTimeParam);
    field("m_sSourceName", r.m_sSourceName);
    field("m_nSubIdList", r.m_nSubIdList);
    field("m_nLinkedId", r.m_nLinkedId);
  }
  void print(const ContainerInfo& r) {
    field("m_nId", r.m_nId);
    field("m_sPositionKey", r.m_sPositionKey);
    field("m_nCorrectIdList", r.m_nCorrectIdList);
    field("m_nIsEmpty", r.m_nIsEmpty);
    field("m_nAnswerId", r.m_nAnswerId);
  }
  void print(const CommonControlInfo& r) {
    field("m_nId", r.m_nId);
    field("m_nPageId", r.m_nPageId);
    field("m_nLevel", r.m_nLevel);
    field("m_nControlType", r.m_nControlType);
    field("m_nSubType", r.m_nSubType);
    field("m_nTriggerType", r.m_nTriggerType);
    field("m_nState", r.m_nState);
    field("m_nDelayTime", r.m_nDelayTime);
    list("m_nPreTriggerList", r.m_nPreTriggerList);
    field("m_nReadModeRelate", r.m_nReadModeRelate);
    field("m_nRecordRelate", r.m_nRecordRelate);
    field("m_nTriggerReady", r.m_nTriggerReady);
    field("m_nInfoIndex", r.m_nInfoIndex);
    hex("m_nUsageFlags", r.m_nUsageFlags);
  }
  void print(const BranchSelection& r) {
    field("m_nChoiceSpreadId", r.m_nChoiceSpreadId);
    field("m_nChoicePageId", r.m_nChoicePageId);
    field("m_sChoiceText", r.m_sChoiceText);
    field("m_sChoicePicture", r.m_sChoicePicture);
    field("m_nAudioIndex", r.m_nAudioIndex);
    list("m_nAudioList", r.m_nAudioList);
  }
  void print(const PageInfo& r) {
    field("m_nType", r.m_nType);
    field("m_nNextSpreadId", r.m_nNextSpreadId);
    field("m_nNextPageId", r.m_nNextPageId);
    field("m_sPromptText", r.m_sPromptText);
    record("m_pPromptAudio", r.m_pPromptAudio);
    list("m_nSelectionList", r.m_nSelectionList);
    field("m_nSpreadIdList", r.m_nSpreadIdList);
    field("m_sSpreadIds", r.m_sSpreadIds);
  }
  void print(const VDInfo& r) {
    field("m_nId", r.m_nId);
    record("m_pAnimation", r.m_pAnimation);
    record("m_pWordText", r.m_pWordText);
    record("m_pSentenceText", r.m_pSentenceText);
  }
  void print(const ClueSetting& r) {
    field("m_sVisual", r.m_sVisual);
    field("m_nClueIdList", r.m_nClueIdList);
    field("m_nAudioIdList", r.m_nAudioIdList);
  }
  void print(const PageClueSetting& r) {
    field("m_nPageId", r.m_nPageId);
    field("m_sSourceName", r.m_sSourceName);
    list("m_nClueList", r.m_nClueList);
  }
  void print(const Question& r) {
    field("m_nId", r.m_nId);
    field("m_nType", r.m_nType);
    list("m_nQuestionControls", r.m_nQuestionControls);
    list("m_nAnswerControls", r.m_nAnswerControls);
    list("m_nHintControls", r.m_nHintControls);
  }
  void print(const ActivityInfo& r) {
    field("m_nPageId", r.m_nPageId);
    field("m_nLevel", r.m_nLevel);
    field("m_nProgressIndex", r.m_nProgressIndex);
    record("m_pControl", r.m_pControl);
    field("m_nReserved4", r.m_nReserved4);
    field("m_nSetIndex", r.m_nSetIndex);
    list("m_nQuestionSet", r.m_nQuestionSet);
    list("m_nQuestionList", r.m_nQuestionList);
    field("m_nId", r.m_nId);
  }

 private:
  const char* pad() {
    mPad.assign(2 * mDepth, ' ');
    return mPad.c_str();
  }
  // Quotes and unprintable bytes escaped, so that one field stays one line.
  static std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (std::isprint(c)) {
        out += static_cast<char>(c);
      } else {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", c);
        out += code;
      }
    }
    return out;
  }

  int mDepth = 0;
  std::string mPad;
};

// Why the loader refused a file, from its first two words.
std::string refusal(const std::string& path) {
  File file;
  unsigned char head[8] = {};
  const unsigned got = file.open(path.c_str(), "rb") ? file.read(head, 1, sizeof head) : 0;
  ByteCursor words(head, got);
  const std::uint32_t magic = words.u32();
  const std::uint32_t schema = words.u32();
  if (got < 4 || magic != SpreadData::kMagic) {
    std::string start;
    for (unsigned i = 0; i < 4 && i < got; ++i) start += std::isprint(head[i]) ? static_cast<char>(head[i]) : '.';
    return "is not a spread file (it starts with \"" + start + "\", not \"TDPS\")";
  }
  if (got < 8) return "ends before its schema";
  return "has schema " + std::to_string(schema) + "; this player reads schema " + std::to_string(SpreadData::kSchema);
}

int runDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool spread dump FILE.spd\n", stderr);
    return 2;
  }
  // The loader's traces would break into the dump; the error below says why.
  setTraceLevel(0);
  SpreadData data;
  if (!data.load(args[0])) {
    std::fprintf(stderr, "storyloom-tool: %s %s\n", args[0].c_str(), refusal(args[0]).c_str());
    return 1;
  }
  Printer out;
  out.hex("magic", data.m_nMagic);
  out.field("schema", data.m_nSchema);
  out.field("source file", data.m_sSourceFile);
  out.field("source time", data.m_nSourceTime);
  out.field("page count", data.m_nTotalPageNum);
  const SpreadResourceData& r = data.m_nSpreadResource;
  out.open("resources");
  out.field("m_sPath0", r.m_sPath0);
  out.field("m_sXuiFile", r.m_sXuiFile);
  out.field("m_sXuiSkinFile", r.m_sXuiSkinFile);
  out.field("m_sAudioFolderPath", r.m_sAudioFolderPath);
  out.field("m_sSisiAudioPoolPath", r.m_sSisiAudioPoolPath);
  out.field("m_sPath5", r.m_sPath5);
  out.field("m_sPath6", r.m_sPath6);
  out.close();
  out.list("pages", data.m_nPageInfoList);
  out.list("controls", data.m_nControlList);
  out.list("animations", data.m_nAnimationInfoList);
  out.list("clue settings", data.m_nPageClueList);
  out.list("audio", data.m_nAudioInfoList);
  out.list("texts", data.m_nTextInfoList);
  out.list("containers", data.m_nContainerInfoList);
  out.list("visual dictionary", data.m_nVDInfoList);
  out.list("activities", data.m_nActivityInfoList);
  return 0;
}

const ToolCommand kDump("spread", "dump", "FILE.spd   print a compiled spread file's header, strings and records",
                        runDump, 1);

}  // namespace
