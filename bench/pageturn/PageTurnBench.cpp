// A page turn across spreads: the player in the host, on the last page of
// PageBook's spread 1, gets HUD command 2 (next page) and runs frames back
// to back until the next spread (two pages, forty elements, twelve pictures)
// shows its first frame; against a hand-written load of the same files
// (their XML read, their pictures decoded and uploaded). Prints the ratio.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <png.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchHostOptions.h"
#include "HostRunner.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RatioReporter.h"

namespace fs = std::filesystem;

namespace {

const int kPictures = 12;
const int kPlainElements = 27;  // with the pictures and the page scene: forty

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// PageBook copied into `folder`, started on spread 1's last page, with its
// spread 2 replaced by the turn's target.
bool MakeBook(const fs::path& folder) {
  std::error_code error;
  fs::copy(PAGEBOOK_TITLE, folder, fs::copy_options::recursive, error);
  if (error) return false;
  const fs::path config = folder / "Data/config.xml";
  std::string xml = ReadText(config);
  const std::string start = "<p name=\"StartSpread\" type=\"int\" value=\"0\"/>";
  const std::size_t at = xml.find(start);
  if (at == std::string::npos) return false;
  xml.replace(at, start.size(),
              "<p name=\"StartSpread\" type=\"int\" value=\"1\"/><p name=\"StartPage\" type=\"int\" value=\"2\"/>");
  WriteText(config, xml);

  // Spread 1's last page enters a mini-game on "next"; here it turns.
  const fs::path books = folder / "Data/PageBook/BookConfig.xml";
  std::string book = ReadText(books);
  for (std::size_t game = book.find("<MiniGame "); game != std::string::npos; game = book.find("<MiniGame "))
    book.erase(game, book.find("/>", game) + 2 - game);
  WriteText(books, book);

  const fs::path target = folder / "Data/PageBook/Spread02";
  fs::remove_all(target);
  fs::create_directories(target);
  std::string elements;
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "tile" + std::to_string(i) + ".png";
    fs::copy_file(folder / "Data/PageBook/Spread01" / name, target / name, error);
    if (error) return false;
    elements += "<XuiImage><Properties><Id>Tile" + std::to_string(i) + "</Id><Position>" + std::to_string(i % 6 * 80) +
                "," + std::to_string(i / 6 * 136) + ",0</Position><Width>60</Width><Height>60</Height><ImagePath>" +
                name + "</ImagePath></Properties></XuiImage>";
  }
  for (int i = 0; i < kPlainElements; ++i)
    elements += "<XuiControl><Properties><Id>Spot" + std::to_string(i) + "</Id><Position>" + std::to_string(i * 16) +
                ",200,0</Position><Width>12</Width><Height>12</Height></Properties></XuiControl>";
  WriteText(target / "Spread02.xui",
            "<XuiCanvas version=\"000c\"><Properties><Id>Spread02Root</Id><Width>480</Width><Height>272</Height>"
            "</Properties><XuiScene><Properties><Id>Spread02</Id><Width>480</Width><Height>272</Height>"
            "<ClassOverride>ISScene</ClassOverride></Properties>" +
                elements + "</XuiScene></XuiCanvas>");
  WriteText(target / "Spread02Skin.xui",
            "<XuiCanvas version=\"000c\"><Properties><Id>Spread02Skin</Id></Properties></XuiCanvas>");
  WriteText(target / "Spread02.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Spread><XuiFile>Spread02.xui</XuiFile>"
            "<XuiSkinFile>Spread02Skin.xui</XuiSkinFile><AudioFolderPath>Spread02\\Audio\\</AudioFolderPath>"
            "<Page Id=\"1\"><Events Level=\"0\" Type=\"eET_Story\"><Animations/><Audios/><Texts/><RewardPages/>"
            "<VDPages/></Events></Page><Page Id=\"2\"/></Spread>");
  return true;
}

// The engine's calls, from the player library the host loaded (C++ names:
// the library exports its functions unwrapped).
struct Engine {
  void (*hudEventNotify)(int) = nullptr;
  int (*openSpread)(int, int, int) = nullptr;
  int (*spreadIndex)() = nullptr;
  int (*loadingCount)() = nullptr;
  int (*inTransition)(int) = nullptr;
  int (*pageId)() = nullptr;

  bool Find() {
    void* library = dlopen(STORYLOOM_LIB, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return false;
    hudEventNotify = reinterpret_cast<void (*)(int)>(dlsym(library, "_Z21ISCore_HUDEventNotifyi"));
    openSpread = reinterpret_cast<int (*)(int, int, int)>(dlsym(library, "_Z17ISCore_OpenSpreadiii"));
    spreadIndex = reinterpret_cast<int (*)()>(dlsym(library, "_Z21ISCore_GetSpreadIndexv"));
    loadingCount = reinterpret_cast<int (*)()>(dlsym(library, "_Z27ISCore_GetAsyncLoadingCountv"));
    inTransition = reinterpret_cast<int (*)(int)>(dlsym(library, "_Z19ISCore_InTransitioni"));
    pageId = reinterpret_cast<int (*)()>(dlsym(library, "_Z16ISCore_GetPageIdv"));
    dlclose(library);
    return hudEventNotify && openSpread && spreadIndex && loadingCount && inTransition && pageId;
  }
  bool Shows(int spread, int page) const {
    return spreadIndex() == spread && pageId() == page && loadingCount() == 0 && !inTransition(0);
  }
};

// Frames until the spread and page show, at most `limit`; false when they never do.
bool RunUntil(ZuliHost::HostRunner& runner, const Engine& engine, int spread, int page, int limit = 600) {
  for (int frame = 0; frame < limit; ++frame) {
    if (!runner.Step()) return false;
    if (engine.Shows(spread, page)) return true;
  }
  return false;
}

// The player in the host on spread 1's last page, started once for the
// whole run: the player library keeps state of its own from one start to
// the next in a process, so every repetition turns from this one start, and
// each leaves the player where it found it.
struct Player {
  char device[32] = "/tmp/storyloom-turn-XXXXXX";
  bool made = false;
  std::unique_ptr<ZuliHost::HostRunner> runner;
  Engine engine;
  std::string error;

  Player() {
    made = mkdtemp(device) != nullptr;
    if (!made) {
      error = "no temporary folder";
      return;
    }
    const fs::path book = fs::path(device) / "PageBook";
    if (!MakeBook(book)) {
      error = "PageBook could not be copied";
      return;
    }
    runner.reset(new ZuliHost::HostRunner(benchHostOptions(device, STORYLOOM_LIB, book.string())));
    if (runner->Start() != 0 || !engine.Find() || !RunUntil(*runner, engine, 1, 2))
      error = "the player did not open spread 1";
  }
  ~Player() {
    if (runner) runner->Finish();
    runner.reset();
    if (made) fs::remove_all(device);
  }
};
Player* gPlayer = nullptr;

void BM_PageTurnToTheNextSpread(benchmark::State& state) {
  if (!gPlayer) gPlayer = new Player;
  if (!gPlayer->error.empty()) {
    state.SkipWithError(gPlayer->error.c_str());
    return;
  }
  ZuliHost::HostRunner& runner = *gPlayer->runner;
  const Engine& engine = gPlayer->engine;
  for (auto _ : state) {
    engine.hudEventNotify(2);
    if (!RunUntil(runner, engine, 2, 1)) {
      state.SkipWithError("the turn never showed spread 2");
      break;
    }
    runner.Step();  // the first frame of the new spread
    state.PauseTiming();
    engine.openSpread(1, 2, -1);
    const bool back = RunUntil(runner, engine, 1, 2);
    state.ResumeTiming();
    if (!back) {
      state.SkipWithError("spread 1 did not open again");
      gPlayer->error = "spread 1 did not open again";
      break;
    }
  }
  glFinish();
}
BENCHMARK(BM_PageTurnToTheNextSpread)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same files loaded by hand: the spread's description and scene read
// with TinyXML, its pictures decoded with libpng and uploaded as textures.
void BM_HandWrittenLoad(benchmark::State& state) {
  char folder[] = "/tmp/storyloom-turn-XXXXXX";
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!mkdtemp(folder) || !gl.IsValid() || !MakeBook(fs::path(folder) / "PageBook")) {
    state.SkipWithError("no book or no GL");
    return;
  }
  const fs::path spread = fs::path(folder) / "PageBook/Data/PageBook/Spread02";
  for (auto _ : state) {
    TiXmlDocument description((spread / "Spread02.xml").string().c_str());
    TiXmlDocument scene((spread / "Spread02.xui").string().c_str());
    if (!description.LoadFile() || !scene.LoadFile()) {
      state.SkipWithError("unreadable XML");
      break;
    }
    std::vector<GLuint> textures(kPictures);
    glGenTextures(kPictures, textures.data());
    for (int i = 0; i < kPictures; ++i) {
      png_image image{};
      image.version = PNG_IMAGE_VERSION;
      const std::string path = (spread / ("tile" + std::to_string(i) + ".png")).string();
      if (!png_image_begin_read_from_file(&image, path.c_str())) break;
      image.format = PNG_FORMAT_RGBA;
      std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
      png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
      glBindTexture(GL_TEXTURE_2D, textures[i]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glFinish();
    glDeleteTextures(kPictures, textures.data());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_HandWrittenLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // What the player prints on standard output is its trace, which the host
  // sends nowhere unless asked (--trace): so does this run, its table going
  // to the real standard output.
  std::fflush(stdout);
  const int out = dup(STDOUT_FILENO);
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> tableBuffer;
  if (out >= 0) tableBuffer.reset(new __gnu_cxx::stdio_filebuf<char>(out, std::ios::out));
  std::ostream table(tableBuffer.get());
  RatioReporter reporter;
  const int nowhere = open("/dev/null", O_WRONLY);
  const bool quiet = out >= 0 && nowhere >= 0 && dup2(nowhere, STDOUT_FILENO) >= 0;
  if (nowhere >= 0) close(nowhere);
  if (quiet) reporter.SetOutputStream(&table);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  delete gPlayer;
  gPlayer = nullptr;
  std::fflush(stdout);
  table.flush();
  if (quiet) dup2(out, STDOUT_FILENO);
  std::printf("%-40s %.1f ms (goal 100 ms)\n", "page turn to the next spread, CPU",
              reporter.time("BM_PageTurnToTheNextSpread/iterations:10"));
  reporter.printRatio("page turn / hand-written load", "BM_PageTurnToTheNextSpread/iterations:10",
                      "BM_HandWrittenLoad");
  benchmark::Shutdown();
  return 0;
}
