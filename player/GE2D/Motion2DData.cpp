/*
 * Reads a motion track from an XML file into a curve and can turn that curve into a line for
 * drawing. load collects the key frames, adds end points where the curve needs them and lets the
 * curve initialise itself. createRenderData then works from the finished curve, so it does nothing
 * until a load has given it points. The GL buffer it makes belongs to the object and is deleted
 * with it.
 */
#include "GE2D/Motion2DData.h"

#include <GLES/gl.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "GE2D/Motion2DDataManager.h"
#include "RenderSystem/GLPort.h"
#include "TitlePath.h"
#include "XmlFile.h"

namespace {

// No track comes near this size; a larger file is refused unread.
constexpr std::uintmax_t kMaxTrackFileSize = 4u << 20;
// At one point every 4 units this limits the sampled length to 16384 units.
constexpr int kMaxLinePoints = 4096;

bool LoadTrackFile(TiXmlDocument& document, const std::string& path) {
  std::string resolved;
  if (!TitlePath::Resolve(path, resolved)) return false;
  // With an error code these calls report a failed lookup by value instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(resolved, ec) || std::filesystem::file_size(resolved, ec) > kMaxTrackFileSize ||
      ec)
    return false;
  return XmlFile::LoadTitleFile(document, resolved);
}

// The missing value stands in only for an absent attribute; text without leading digits reads as
// 0.
int IntAttribute(const TiXmlElement* element, const char* name, int missing) {
  const char* text = element->Attribute(name);
  return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : missing;
}

// Infinities and NaN become 0 too, so the curve is given finite numbers.
float FloatAttribute(const TiXmlElement* element, const char* name) {
  float value = 0;
  return element->QueryFloatAttribute(name, &value) == TIXML_SUCCESS && std::isfinite(value) ? value : 0.0f;
}

}  // namespace

Motion2DData::~Motion2DData() {
  if (lineBuffer) GLPort::tglDeleteBuffers(1, &lineBuffer);
}

// Returns 0 without a name, a readable file, an AnimatedMotion root or a key frame. The curve is
// cleared only after those checks, so until then it keeps its earlier track, though moveMode may
// already be new.
int Motion2DData::load(const char* name) {
  TiXmlDocument document;
  const std::string path = std::string(Motion2DDataManager::getMotionFolder()) + "/" + (name ? name : "") + ".xml";
  if (!name || !*name || !LoadTrackFile(document, path)) return 0;
  const TiXmlElement* root = document.FirstChildElement("AnimatedMotion");
  if (!root) return 0;
  const int curveType = IntAttribute(root, "curveType", 0);
  const int speed = IntAttribute(root, "speed", -1);
  moveMode = IntAttribute(root, "moveMode", 0);

  std::vector<TrackNode> nodes;
  bool anyEvent = false;
  for (const TiXmlElement* key = root->FirstChildElement("KeyFrame"); key; key = key->NextSiblingElement()) {
    TrackNode node;
    node.animID = IntAttribute(key, "id", 0);
    node.x = FloatAttribute(key, "x");
    node.y = FloatAttribute(key, "y");
    node.time = FloatAttribute(key, "time");
    const char* event = key->Attribute("event");
    // The presence of the attribute counts here, even when its text is not a known event.
    anyEvent = anyEvent || event;
    node.event = event && std::strcmp(event, "ChangeDirection") == 0 ? ChangeDirection : eMotionEvent_None;
    nodes.push_back(node);
  }
  if (nodes.empty()) return 0;
  // Done before the ends are doubled, so the copy placed in front carries the mark as well.
  if (!anyEvent) nodes.front().event = static_cast<eMotionEvent>(-1);
  // A spline passes near its points, not through them: doubling the ends
  // starts and ends it near the first and last key frame.
  if (curveType != 0) {
    // Keys A, B, C become A, A, B, C, C, and the copies keep the time and event of their
    // originals.
    nodes.insert(nodes.begin(), nodes.front());
    nodes.push_back(nodes.back());
  }
  curve.clear();
  for (TrackNode& node : nodes) curve.add_node(node);
  return curve.init(static_cast<unsigned>(curveType), static_cast<float>(speed));
}

// The origin is added into the stored vertices. The line is built once: while lineBuffer exists, a
// later call returns at once, even with another origin.
void Motion2DData::createRenderData(tVector2 origin) {
  const std::vector<tVector2>& points = curve.getPoints();
  if (lineBuffer || points.empty()) return;
  std::vector<float> line;
  if (curve.getKind() == RealTimeCurveMovement::kLine) {
    for (const tVector2& p : points) line.insert(line.end(), {p.x + origin.x, p.y + origin.y});
  } else {
    const float total = curve.getTotalTime();
    // One point every 4 units; a path from a file can be of any length.
    const float length = std::min(curve.getTotalLength(), 4.0f * kMaxLinePoints);
    // A length of 100 gives 26 points; a very short path still gets the two a line needs.
    const int count = std::max(2, static_cast<int>(std::trunc(length)) / 4 + 1);
    for (int i = 0; i < count; ++i) {
      // The last point is taken at the total time itself, because i / count would stop at 25/26 of
      // it for 26 points.
      const float t = i + 1 == count ? total : total * static_cast<float>(i) / count;
      const tVector2 p = curve.get_pos_value(t, nullptr, nullptr);
      line.insert(line.end(), {p.x + origin.x, p.y + origin.y});
    }
  }
  glGenBuffers(1, &lineBuffer);
  GLPort::tglBindVertexBuffer(lineBuffer);
  // GL copies the data during this call, so the local vector can go afterwards.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(line.size() * sizeof(float)), line.data(), GL_STATIC_DRAW);
  // While a buffer stays bound, GL reads vertex pointers as offsets into it, which would upset
  // later drawing from memory.
  GLPort::tglBindVertexBuffer(0);
  linePointCount = static_cast<int>(line.size() / 2);
}
