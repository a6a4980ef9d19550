#include "XmlNesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "TitleFile.h"

namespace {

// The offset past the first `end` at or after `from`; `size` when there is none.
std::size_t Past(const char* text, std::size_t size, std::size_t from, const char* end) {
  const std::size_t length = std::strlen(end);
  for (std::size_t i = from; i + length <= size; ++i)
    if (std::memcmp(text + i, end, length) == 0) return i + length;
  return size;
}

bool StartsWith(const char* text, std::size_t size, std::size_t at, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  return at + length <= size && std::memcmp(text + at, prefix, length) == 0;
}

}  // namespace

std::string XmlNesting::Reason() { return "nested deeper than " + std::to_string(kMaxDepth) + " levels"; }

bool XmlNesting::Within(const char* text, std::size_t size, int limit) {
  int depth = 0;
  std::size_t i = 0;
  while (i < size) {
    if (text[i] != '<') {
      ++i;
    } else if (StartsWith(text, size, i, "<!--")) {
      i = Past(text, size, i + 4, "-->");
    } else if (StartsWith(text, size, i, "<![CDATA[")) {
      i = Past(text, size, i + 9, "]]>");
    } else if (StartsWith(text, size, i, "<?")) {
      i = Past(text, size, i + 2, "?>");
    } else if (StartsWith(text, size, i, "<!")) {
      i = Past(text, size, i + 2, ">");
    } else if (StartsWith(text, size, i, "</")) {
      if (depth > 0) --depth;
      i = Past(text, size, i + 2, ">");
    } else {
      // An opening tag: to its '>', past quoted values that may hold one.
      // Counting every '<' that opens no comment or end as an element errs
      // only towards refusing.
      std::size_t j = i + 1;
      while (j < size && text[j] != '>') {
        if (text[j] == '"' || text[j] == '\'') {
          const char quote = text[j];
          ++j;
          while (j < size && text[j] != quote) ++j;
        }
        if (j < size) ++j;
      }
      const bool empty = j < size && text[j - 1] == '/';
      if (!empty && ++depth > limit) return false;
      i = j < size ? j + 1 : size;
    }
  }
  return true;
}

bool XmlNesting::AdmitFile(const std::string& path) {
  // Without O_NONBLOCK a named pipe would hold the open until a writer comes.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    TitleFile::Report(path, "is not a regular file");
    return false;
  }
  std::vector<char> text;
  char chunk[64 * 1024];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) text.insert(text.end(), chunk, chunk + got);
  close(fd);
  if (Within(text.data(), text.size())) return true;
  TitleFile::Report(path, Reason());
  return false;
}
