// "waf pack", "waf list" and "waf cat": the widget's compressed resource archives.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "External/waf/WafWriter.h"
#include "External/waf/wafexp.h"
#include "ToolCommand.h"

namespace {

// Members are named by their paths as given, "./" in front dropped, as the
// widget names its resources ("res/UI/Page/menu.xml").
std::string MemberName(std::string path) {
  while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  return path;
}

int Pack(const std::vector<std::string>& args) {
  if (args.size() < 2) return 2;
  std::vector<WafWriter::Member> members;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!ToolCommand::InputIsFile(args[i], true)) return 1;
    std::ifstream in(args[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "larkspur-tool: cannot read %s\n", args[i].c_str());
      return 1;
    }
    WafWriter::Member member;
    member.name = MemberName(args[i]);
    member.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    members.push_back(member);
  }
  std::string error;
  if (!WafWriter::Write(args[0], members, error)) {
    std::fprintf(stderr, "larkspur-tool: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %zu members\n", args[0].c_str(), members.size());
  return 0;
}

waf_archive* OpenArchive(const std::string& path) {
  waf_archive* archive = waf_archive_open(path.c_str(), 0);
  if (!archive) std::fprintf(stderr, "larkspur-tool: %s is not a valid archive\n", path.c_str());
  return archive;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  waf_archive* archive = OpenArchive(args[0]);
  if (!archive) return 1;
  for (int i = 0; i < archive->count; ++i)
    std::printf("%10d  %s\n", archive->entries[i]->size, archive->entries[i]->name);
  waf_archive_close(archive);
  return 0;
}

int Cat(const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  waf_archive* archive = OpenArchive(args[0]);
  if (!archive) return 1;
  int status = 0;
  waf_file* member = waf_open(archive, args[1].c_str());
  if (!member) {
    std::fprintf(stderr, "larkspur-tool: no member %s in %s\n", args[1].c_str(), args[0].c_str());
    status = 1;
  } else {
    std::vector<char> buffer(kWafBlockSize);
    int got;
    while ((got = waf_read(member, buffer.data(), static_cast<int>(buffer.size()))) > 0)
      std::fwrite(buffer.data(), 1, static_cast<size_t>(got), stdout);
    if (got < 0) {
      std::fprintf(stderr, "larkspur-tool: %s is damaged at byte %d\n", args[1].c_str(), waf_tell(member));
      status = 1;
    }
    waf_close(member);
  }
  waf_archive_close(archive);
  return status;
}

ToolCommand packCommand("waf", "pack", "OUT.waf FILE...   an archive of the files, named by their paths", Pack);
ToolCommand listCommand("waf", "list", "A.waf   size and name of every member", List, 1);
ToolCommand catCommand("waf", "cat", "A.waf NAME   a member's bytes on standard output", Cat, 1);

}  // namespace
