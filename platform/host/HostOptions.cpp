/*
 * Reads the host's command line into the fields of HostOptions and makes its relative paths
 * absolute. Parse walks the arguments once, storing option values as it meets them and setting the
 * remaining words aside, then checks the combinations that depend on several options. Only after
 * those checks does it store the library and title folder. ResolvePaths is a separate step for
 * after Parse, since it rewrites the fields Parse has filled.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace ZuliHost {

namespace {

bool ParseNumber(const std::string& text, long low, long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number of at least low. On failure out is left alone, so a field
  // keeps its default.
  if (errno != 0 || *end != '\0' || value < low) return false;
  out = value;
  return true;
}

// A comma-separated list of frame numbers: "1,", ",2" and "" are mistakes, not empty lists.
bool ParseFrameList(const std::string& text, std::set<long>& out) {
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // For "3,10" the first pass takes "3" and moves start to 2; the second finds no comma, takes
    // "10" and returns. A comma at the end leaves an empty item, which ParseNumber refuses.
    // Repeated frames merge in the set.
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long frame = 0;
    if (!ParseNumber(item, 0, frame)) return false;
    out.insert(frame);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

const char* HostOptions::Usage() {
  // The defaults named in this text are written out by hand and must be kept in step with the
  // initializers in HostOptions.
  return "usage: zuli-host [options] APPLICATION.so [TITLE_FOLDER]\n"
         "  --headless          no window; render into an off-screen surface\n"
         "  --frames N          stop after N frames, then exit the application\n"
         "  --virtual-clock     the clock advances exactly one frame step (1/60 s) per frame\n"
         "  --draw-every-frame  the application draws every frame whole, none kept, as on a\n"
         "                      surface that keeps nothing between frames\n"
         "  --events FILE       event script: one 'FRAME KIND ARGS...' per line\n"
         "  --capture DIR       write captured frames into DIR as FRAME.png (480 x 272)\n"
         "  --capture-at LIST   frames to capture, comma separated (with --capture)\n"
         "  --heap-at LIST      print the live heap after these frames, comma separated,\n"
         "                      as lines 'heap: FRAME BYTES'\n"
         "  --audio-out FILE    mix the sound into this WAV file instead of the speakers\n"
         "  --accel-log FILE    write 'FRAME mode M rate R' whenever the application sets the\n"
         "                      accelerometer's mode or rate\n"
         "  --mic FILE          a WAV file that stands for the microphone\n"
         "  --params FILE.json  start the application with this parameter document; print\n"
         "                      what it left as a last line 'params: {...}'\n"
         "  --device DIR        the device storage folder (default build/device)\n"
         "  --player ID         the current player (default 1)\n"
         "  --trace             the applications' trace lines, on standard error\n";
}

bool HostOptions::Parse(int argc, const char* const* argv, std::string& error) {
  std::vector<std::string> positional;
  // Options seen so far; a failed insert reveals a repeat. The help options are exempt, so
  // repeating them does no harm.
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given twice is a mistake, not the last one winning: a
    // wrapper's --device replaced by the user's would pass unseen.
    if (arg.size() > 1 && arg[0] == '-' && arg != "--help" && arg != "-h" && !given.insert(arg).second) {
      error = arg + " given twice";
      return false;
    }
    // The next argument is the value, unless it is the next option.
    auto value = [&](std::string& out) {
      // Only a leading "--" marks the next option. "--frames -5" therefore takes -5 as its value,
      // and the number check then refuses it.
      if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
        error = arg + " needs a value";
        return false;
      }
      // Moves the outer loop's index past the value, which would otherwise be read again as an
      // argument of its own.
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--virtual-clock") {
      virtualClock = true;
    } else if (arg == "--draw-every-frame") {
      drawEveryFrame = true;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      // At least 1 is required, so the default of -1 stays distinct and means no limit in the
      // checks below.
      if (!ParseNumber(text, 1, frames)) {
        error = "--frames needs a positive whole number, not '" + text + "'";
        return false;
      }
    } else if (arg == "--events") {
      if (!value(eventsFile)) return false;
    } else if (arg == "--capture") {
      if (!value(captureDir)) return false;
    } else if (arg == "--capture-at") {
      if (!value(text)) return false;
      if (!ParseFrameList(text, captureAt)) {
        error = "--capture-at needs frame numbers separated by commas, not '" + text + "'";
        return false;
      }
    } else if (arg == "--heap-at") {
      if (!value(text)) return false;
      if (!ParseFrameList(text, heapAt)) {
        error = "--heap-at needs frame numbers separated by commas, not '" + text + "'";
        return false;
      }
    } else if (arg == "--audio-out") {
      if (!value(audioOut)) return false;
    } else if (arg == "--accel-log") {
      if (!value(accelLog)) return false;
    } else if (arg == "--mic") {
      if (!value(mic)) return false;
    } else if (arg == "--params") {
      if (!value(paramsFile)) return false;
    } else if (arg == "--device") {
      if (!value(device)) return false;
    } else if (arg == "--player") {
      if (!value(text)) return false;
      long id = 0;
      // The upper limit also ensures that the value fits the int it is cast to.
      if (!ParseNumber(text, 0, id) || id > 1000000) {
        error = "--player needs a player number, not '" + text + "'";
        return false;
      }
      player = static_cast<int>(id);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this test and counts as a positional word.
      error = "unknown option " + arg;
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  // Help skips the checks below, so it works without a library. A bad option anywhere on the line
  // still fails first, inside the loop.
  if (help) return true;
  if (positional.empty()) {
    error = "no application library given";
    return false;
  }
  if (positional.size() > 2) {
    error = "a second title folder " + positional[2] + "; the title folder is " + positional[1];
    return false;
  }
  // These checks wait until the loop is over so that the options may come in either order. A
  // folder without frames, or frames without a folder, is refused.
  if (!captureAt.empty() && captureDir.empty()) {
    error = "--capture-at needs --capture DIR";
    return false;
  }
  if (!captureDir.empty() && captureAt.empty()) {
    error = "--capture needs --capture-at LIST";
    return false;
  }
  // The set is sorted, so its last element is the latest frame: frames 1 and 30 with --frames 20
  // fail, naming 30. A capture at the last frame itself is allowed.
  if (frames >= 0 && !captureAt.empty() && *captureAt.rbegin() > frames) {
    error = "--capture-at " + std::to_string(*captureAt.rbegin()) + " is after the last frame (--frames " +
            std::to_string(frames) + ")";
    return false;
  }
  if (frames >= 0 && !heapAt.empty() && *heapAt.rbegin() > frames) {
    error = "--heap-at " + std::to_string(*heapAt.rbegin()) + " is after the last frame (--frames " +
            std::to_string(frames) + ")";
    return false;
  }
  // Stored only once everything is valid, whereas option fields may already have changed when
  // Parse fails.
  library = positional[0];
  if (positional.size() == 2) titleFolder = positional[1];
  return true;
}

void HostOptions::ResolvePaths(const std::string& base) {
  // Options that were not given stay empty, because AbsolutePath returns an empty path as it is;
  // an empty titleFolder so keeps its meaning.
  for (std::string* path : {&eventsFile, &captureDir, &audioOut, &accelLog, &mic, &device, &titleFolder})
    *path = AbsolutePath(*path, base);
  // A bare library name is left to the loader's search path.
  if (library.find('/') != std::string::npos) library = AbsolutePath(library, base);
}

std::string HostOptions::AbsolutePath(const std::string& path, const std::string& base) {
  // An absolute path, or any path when base is empty, comes back unchanged. Otherwise the two are
  // joined with one slash: "out" against "/work" or "/work/" gives "/work/out". Parts such as ".."
  // are not resolved.
  if (path.empty() || path[0] == '/' || base.empty()) return path;
  return base.back() == '/' ? base + path : base + "/" + path;
}

}  // namespace ZuliHost
