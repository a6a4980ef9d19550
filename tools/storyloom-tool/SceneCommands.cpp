// "scene convert", "scene dump" and "scene render": scene files (".xui" XML
// and its binary twin ".xub") through the framework's own readers, writers
// and element builder, for authors and checks.
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/File.h"
#include "Base/Math/float/tMath.h"
#include "IStage/Core/IStageClassTable.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "ScreenPng.h"
#include "ToolCommand.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIData.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiSceneBinary.h"
#include "Xui/Core/XuiSceneText.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/XuiObjectFromData.h"

namespace {

// The framework started with the element library for one command.
class Framework {
 public:
  // Both class sets, the element library's and the book's, are registered before
  // XuiBuildInheritingTree runs, so a new class table belongs above that call.
  Framework() {
    // Rotation tracks interpolate through the player's trigonometry tables.
    tMath::generateFloatTrigonometricFunctionTable();
    Xui::XuiInstallElementLibrary();
    XuiInit(nullptr);
    // The book's element classes, as the engine module registers them, so
    // that a page scene draws as it plays.
    IStage::ISRegisterClassTable();
    XuiBuildInheritingTree();
  }
  // Runs the constructor backwards: queued objects are destroyed first, while their classes are
  // still registered, and XuiUninit comes last.
  ~Framework() {
    Xui::XuiDestroyObjectInQueue();
    IStage::ISUnregisterClassTable();
    XuiUninit();
  }
  // A copy would run the destructor twice and shut the framework down under the other owner.
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;
};

// Case-sensitive. The length test comes first because the subtraction would wrap for a text
// shorter than the ending; for "a.xub" and ".xub" the compare starts at 5 - 4 = 1.
bool EndsWith(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// Takes null, so callers can free without checking whether a load gave a tree. The destructor call
// ends the node's contents and XuiFree then returns the root's own memory.
void FreeTree(XUIObjectData* root) {
  if (!root) return;
  XUIObjectData_Destruct(root);
  XuiFree(root);
}

// Reads exactly the named file; with twin, a ".xui" path reads its ".xub"
// twin first, as the player does. 0 or the reader's status.
std::int32_t LoadScene(const std::string& path, bool twin, XUIObjectData** out) {
  *out = nullptr;
  // A path that already names the binary form is read as it is; twin makes no difference here.
  if (EndsWith(path, ".xub")) {
    File file;
    File::FBuffer buffer;
    if (!file.open(path.c_str(), "rb") || !file.readFile2Buf(&buffer)) return XUI_E_FAIL;
    const std::int32_t status = XuiLoadObjectDataFromBinaryImage(buffer.data, buffer.size, out);
    // The file buffer is released whatever the reader's status was.
    File::releaseFileBuf(&buffer);
    return status;
  }
  // Load recognises a wrong file ending by this status and words its message accordingly.
  if (!EndsWith(path, ".xui")) return XUI_E_INVALIDARG;
  return twin ? XuiLoadObjectDataFromBinary(path.c_str(), out) : XuiLoadObjectDataFromText(path.c_str(), out);
}

// True only with a tree in *out, which the caller then owns and gives to FreeTree. A reader that
// reports success but yields no tree also counts as a failure. Messages are printed here, so
// callers just return.
bool Load(const std::string& path, bool twin, XUIObjectData** out) {
  const std::int32_t status = LoadScene(path, twin, out);
  if (status == XUI_E_INVALIDARG) {
    std::fprintf(stderr, "storyloom-tool: %s is neither .xui nor .xub\n", path.c_str());
  } else if (status < 0 || !*out) {
    std::fprintf(stderr, "storyloom-tool: cannot read %s as a scene file (0x%08x)\n", path.c_str(),
                 static_cast<unsigned>(status));
  }
  // A failed read may have left part of a tree behind; it is freed and cleared so that no caller
  // sees it.
  if (status < 0) {
    FreeTree(*out);
    *out = nullptr;
  }
  return *out != nullptr;
}

int RunConvert(const std::vector<std::string>& args) {
  // The output's ending selects the writer below, so it is checked before any work; the input's
  // ending is checked in LoadScene.
  if (args.size() != 2 || !(EndsWith(args[1], ".xub") || EndsWith(args[1], ".xui"))) {
    std::fputs("usage: storyloom-tool scene convert IN.xui|IN.xub OUT.xub|OUT.xui\n", stderr);
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(args[1])) return 1;
  // Declared before the tree is loaded, so the framework is still up when FreeTree runs and ends
  // only on return.
  Framework framework;
  XUIObjectData* root = nullptr;
  // No twin here: converting page.xui to page.xub must read the XML named, not an older page.xub
  // lying beside it.
  if (!Load(args[0], false, &root)) return 1;
  bool written = false;
  if (EndsWith(args[1], ".xub")) {
    written = XuiWriteObjectDataToBinary(args[1].c_str(), root) >= 0;
  } else {
    Xui::XUIData* tree = Xui::XuiParseTreeFromObjectData(root, args[1].c_str());
    std::string text;
    File out;
    // The output is opened only once the whole text has been made, and success needs a full write
    // and a good close, since buffered data can still fail at that point.
    written = tree && Xui::XuiSaveToText(tree, text) && out.open(args[1].c_str(), "wb") &&
              out.write(text.data(), 1, static_cast<unsigned>(text.size())) == text.size() && out.close() == 1;
    Xui::XuiReleaseFDataFrom(tree);
  }
  FreeTree(root);
  if (!written) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

// ---- dump ----

const char* const kCommands[] = {"play", "stop", "goto", "gotoandplay", "gotoandstop"};
// Four entries, one for each value the mask in DumpNode can leave, so the lookup stays inside the
// table.
const char* const kInterpolations[] = {"linear", "step", "eased", "3"};

// The framework allocates the text, so it is copied and handed back through XuiFree. Strings are
// quoted to set them apart from numbers; a value that cannot be converted prints as "?".
std::string ValueText(const XUIElementPropVal& value) {
  char* text = nullptr;
  if (XUIElementPropVal_ToString(&value, &text) < 0 || !text) return "?";
  std::string result = text;
  XuiFree(text);
  return value.mType == kXUIPropValTypeString ? "\"" + result + "\"" : result;
}

// Names a path by its first definition only, with "?" when there is none.
const char* PathName(const XUITimelinePropPath& path) {
  if (path.mCount <= 0 || !path.mDefinitions || !path.mDefinitions[0] || !path.mDefinitions[0]->mName) return "?";
  return path.mDefinitions[0]->mName;
}

// Prints a node's heading, then its properties, named frames and timelines, and last its children
// by recursion. At depth 1 the heading is indented 2 spaces, properties and child headings 4, and
// keys 6.
void DumpNode(XUIObjectData* node, int depth) {
  const std::string pad(static_cast<size_t>(depth) * 2, ' ');
  const char* id = nullptr;
  XUIObjectData_GetId(node, &id);
  std::printf("%s%s \"%s\"\n", pad.c_str(), node->mClassName ? node->mClassName : "?", id ? id : "");
  // The null test sits in the loop condition, so a node without this list simply prints nothing;
  // the loops below do the same.
  for (std::int32_t i = 0; node->mProperties && i < node->mProperties->mCount; ++i) {
    const XUIPropertyData* p =
        static_cast<const XUIPropertyData*>(node->mProperties->Element(static_cast<std::uint32_t>(i)));
    const char* name = p->mDefinition && p->mDefinition->mName ? p->mDefinition->mName : "?";
    // Only a value the property itself owns is printed; anything else is marked as nested.
    if ((p->mFlags & kXUIPropertyDataOwnsValue) && p->mValue)
      std::printf("%s  %s = %s\n", pad.c_str(), name, ValueText(*p->mValue).c_str());
    else
      std::printf("%s  %s (nested)\n", pad.c_str(), name);
  }
  for (std::int32_t i = 0; node->mNamedFrames && i < node->mNamedFrameCount; ++i) {
    const XUINamedframeData& f = node->mNamedFrames[i];
    std::printf("%s  frame \"%s\" at %u: %s", pad.c_str(), f.mName ? f.mName : "", f.mTime,
                f.mCommand < 5 ? kCommands[f.mCommand] : "?");
    // Play (0) and stop (1) take no parameter; the goto commands from 2 up print theirs, even when
    // it is empty.
    if (f.mCommand > 1) std::printf(" \"%s\"", f.mParameter ? f.mParameter : "");
    std::printf("\n");
  }
  for (std::int32_t t = 0; node->mTimelines && t < node->mTimelineCount; ++t) {
    const XUISubtimelineData& track = node->mTimelines[t];
    std::printf("%s  timeline \"%s\":", pad.c_str(), track.mId ? track.mId : "");
    for (std::int32_t p = 0; track.mPaths && p < track.mPathCount; ++p) std::printf(" %s", PathName(track.mPaths[p]));
    std::printf("\n");
    for (std::int32_t k = 0; track.mKeyframes && k < track.mKeyframeCount; ++k) {
      const XUIKeyframeData& key = track.mKeyframes[k];
      const std::uint32_t interpolation = XUIKeyframeData_Interpolation(&key);
      std::printf("%s    key at %u %s", pad.c_str(), key.mTime, kInterpolations[interpolation & 3]);
      // The ease numbers are printed for eased keys (2) only.
      if (interpolation == 2) std::printf(" (in %d out %d scale %d)", key.mEaseIn, key.mEaseOut, key.mEaseScale);
      std::printf(":");
      for (std::int32_t v = 0; key.mValues && v < key.mValueCount; ++v)
        std::printf("%s %s", v ? "," : "", ValueText(key.mValues[v]).c_str());
      std::printf("\n");
    }
  }
  for (std::int32_t i = 0; node->mChildren && i < node->mChildren->mCount; ++i)
    DumpNode(static_cast<XUIObjectData*>(node->mChildren->Element(static_cast<std::uint32_t>(i))), depth + 1);
}

int RunDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool scene dump FILE.xui|FILE.xub\n", stderr);
    return 2;
  }
  Framework framework;
  XUIObjectData* root = nullptr;
  // Reads exactly the file named, so that a .xui and its .xub can be dumped and compared.
  if (!Load(args[0], false, &root)) return 1;
  DumpNode(root, 0);
  FreeTree(root);
  return 0;
}

// ---- render ----

const char kRenderUsage[] = "FILE.xui [--skin SKIN.xui] --at MS OUT.png";

struct RenderOptions {
  std::string scene;
  std::string skin;
  // Negative means that --at was not given; 0 is a valid time.
  long at = -1;
  std::string out;
};

// Options may stand anywhere among the two file names, and a repeated option keeps its last value.
// False leads the caller to print the usage.
bool ParseRender(const std::vector<std::string>& args, RenderOptions& options) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    // An option standing last has no value, fails this test and the next, and is then refused by
    // the "--" branch.
    if (a == "--skin" && hasValue) {
      options.skin = args[++i];
    } else if (a == "--at" && hasValue) {
      const std::string& text = args[++i];
      char* end = nullptr;
      // A number too large for long comes back as LONG_MAX and so fails the upper limit below.
      options.at = std::strtol(text.c_str(), &end, 10);
      // At most ten minutes of timeline, run in 16 ms steps.
      if (text.empty() || *end != '\0' || options.at < 0 || options.at > 600000) return false;
    } else if (a.compare(0, 2, "--") == 0) {
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 || options.at < 0) return false;
  options.scene = positional[0];
  options.out = positional[1];
  return true;
}

// Advances the running timelines to exactly ms after their start.
void RunTimelines(long ms) {
  Xui::_XuiAnimRun(0);  // the plays start
  // For 40 ms the steps are 16, 16 and 8, so the total is exact; for 0 ms only the starting run
  // above happens.
  for (; ms >= 16; ms -= 16) Xui::_XuiAnimRun(16);
  if (ms > 0) Xui::_XuiAnimRun(static_cast<std::int32_t>(ms));
}

int RunRender(const std::vector<std::string>& args) {
  RenderOptions options;
  if (!ParseRender(args, options)) {
    std::fprintf(stderr, "usage: storyloom-tool scene render %s\n", kRenderUsage);
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(options.out)) return 1;
  if (!options.skin.empty() && !ToolCommand::InputIsFile(options.skin)) return 1;
  // The pictures a scene names lie beside it, as a page's do under its
  // spread folder in the player: the scene's folder is the working one.
  std::error_code pathError;
  // The paths are made absolute now, because the working folder changes below and relative ones
  // would then point elsewhere.
  options.scene = std::filesystem::absolute(options.scene, pathError).string();
  if (!options.skin.empty()) options.skin = std::filesystem::absolute(options.skin, pathError).string();
  options.out = std::filesystem::absolute(options.out, pathError).string();
  // The fonts a skin or scene names are the title's, as on the device.
  std::string inTitle = options.scene;
  ToolCommand::EnterTitleOf(inTitle);
  const std::string fonts = std::filesystem::current_path(pathError).string() + "/Data/Fonts";
  // A changed inTitle is the sign that a title was entered. The size must be below kPathSize to
  // leave room for the closing zero; otherwise the font path stays as it was.
  if (inTitle != options.scene && fonts.size() < XFontManager::kPathSize)
    std::snprintf(XFontManager::sPath, XFontManager::kPathSize, "%s", fonts.c_str());
  std::filesystem::current_path(std::filesystem::path(options.scene).parent_path(), pathError);
  if (pathError) {
    std::fprintf(stderr, "storyloom-tool: cannot work beside %s: %s\n", options.scene.c_str(),
                 pathError.message().c_str());
    return 1;
  }
  // Declared outside the block below, so the GL context outlives the framework, the scene's
  // objects and the render system.
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid()) {
    std::fputs("no GL pbuffer\n", stderr);
    return 1;
  }
  // Only a written PNG sets this to 0, so each failure below needs no more than its message.
  int status = 1;
  {
    Framework framework;
    XUIObjectData* scene = nullptr;
    // The skin is the default skin while the scene is drawn: its controls
    // build their visuals from it.
    bool skinned = options.skin.empty();
    if (!skinned) {
      const std::int32_t loaded = XuiLoadVisualFromText(options.skin.c_str(), nullptr);
      skinned = loaded >= 0;
      if (!skinned)
        std::fprintf(stderr, "storyloom-tool: cannot read %s (0x%08x)\n", options.skin.c_str(),
                     static_cast<unsigned>(loaded));
    }
    // Unlike convert and dump, this asks for the twin, so the picture shows what the player would
    // load.
    if (skinned && Load(options.scene, true, &scene)) {
      _XUIOBJ* root = nullptr;
      const std::int32_t built = XuiCreateObjectFromData(scene, &root, 1, 1, 0);
      // The root decides whether the build worked; the status only goes into the message.
      if (!root) {
        std::fprintf(stderr, "storyloom-tool: cannot build %s (0x%08x)\n", options.scene.c_str(),
                     static_cast<unsigned>(built));
      } else {
        // Images load, fonts are made and controls build their visuals.
        XUIMessage init;
        XuiMessage(&init, XM_INIT_RESOURCES);
        XuiBroadcastMessage(root, &init);
        RunTimelines(options.at);
        const int w = Morvanta::Zuli::ZuliOpenGLConfig::kWidth;
        const int h = Morvanta::Zuli::ZuliOpenGLConfig::kHeight;
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        RH_Set2DMode(0, 0, w, h);
        XUIMessage message;
        XUIMessageRender payload;
        XuiMessageRender(&message, &payload, nullptr, 0xFFFFFFFFu, 0);
        XuiInvokeRender(root, &message);
        // Waits for the drawing to finish before the frame is read back.
        glFinish();
        std::vector<uint8_t> rgba;
        if (gl.ReadFrame(rgba) && WriteScreenPng(options.out, rgba))
          status = 0;
        else
          std::fprintf(stderr, "storyloom-tool: cannot write %s\n", options.out.c_str());
        XuiDestroyObject(root);
        // Empties the destroy queue now, before the tree and the skins that the objects were built
        // from are freed.
        Xui::XuiDestroyObjectInQueue();
      }
    }
    // Still null when the skin or the scene did not load, which FreeTree accepts.
    FreeTree(scene);
    Xui::XuiDestroySkins();
  }
  // Runs after the block has ended the framework but while the GL context still exists.
  RH_UninitRenderSystem();
  return status;
}

const ToolCommand kConvert("scene", "convert", "IN.xui|IN.xub OUT.xub|OUT.xui", RunConvert, 1);
const ToolCommand kDump("scene", "dump", "FILE.xui|FILE.xub", RunDump, 1);
// Shares its usage text with the message in RunRender, so the two cannot drift apart.
const ToolCommand kRender("scene", "render", kRenderUsage, RunRender, 1);

}  // namespace
