// storyloom-tool terrain: a level terrain file built from a source terrain of
// plain shape lists, and what the player reads of a level terrain file.
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/File.h"
#include "GE2D/Map/GeoShape.h"
#include "GE2D/Map/TerrainManager.h"
#include "ToolCommand.h"
#include "XmlFile.h"

namespace {

// The words a source shape may carry. oneOf compares them with strcmp, so "rectangle" or "Solid "
// with a trailing space does not match.
const char* const kShapeTypes[] = {"Rectangle", "LineSegment"};
const char* const kUsages[] = {"Terrain", "Camera"};
const char* const kAttributes[] = {"Solid", "Slope", "ForbidLeft", "ForbidUp", "ForbidRight", "ForbidDown"};

// N is deduced from the table passed in, so a word can be added to a table without a count to keep
// in step.
template <std::size_t N>
bool oneOf(const char* text, const char* const (&names)[N]) {
  // A missing attribute comes in as null and counts as no match. checkSource relies on this to
  // refuse a shape without a shapeType or usage.
  if (!text) return false;
  for (const char* name : names)
    if (!std::strcmp(text, name)) return true;
  return false;
}

// Nine significant digits are enough for a float to read back as the same float, so z values and
// offsets survive the trip through text; 0.5 is written as "0.5".
std::string real(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}
// For printed reports only, never for the level file. The longest finite float, about -3.4e38,
// takes 43 characters with its two decimals, so the buffer holds it.
std::string decimals(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

bool loadDocument(const std::string& path, TiXmlDocument& document) {
  // A document can load and still have no root element. Both callers use RootElement or the
  // player's loader right after this, so that case fails here too, with its own words below.
  if (XmlFile::LoadOwnFile(document, path) && document.RootElement()) return true;
  std::fprintf(stderr, "storyloom-tool: %s: line %d: %s\n", path.c_str(), document.ErrorRow(),
               document.Error() ? document.ErrorDesc() : "no root element");
  return false;
}

// The shapes the source loader would drop without a word, said one by one.
int checkSource(const std::string& path, const TiXmlElement& root) {
  // Shapes are numbered from 1 through all groups together, refused ones included, so the number
  // in a message is the shape's place in the file.
  int shapes = 0, refused = 0;
  // A source without Terrains leaves the loop at once and counts as zero shapes with nothing
  // refused.
  const TiXmlElement* groups = root.FirstChildElement("Terrains");
  for (const TiXmlElement* group = groups ? groups->FirstChildElement() : nullptr; group;
       group = group->NextSiblingElement())
    for (const TiXmlElement* e = group->FirstChildElement("Terrain"); e; e = e->NextSiblingElement()) {
      ++shapes;
      const char* why = nullptr;
      // The first test that fails names the attribute at fault, so a shape with two wrong
      // attributes is reported once. Only "attribute" may be left out; the other two are required.
      if (!oneOf(e->Attribute("shapeType"), kShapeTypes))
        why = "shapeType";
      else if (!oneOf(e->Attribute("usage"), kUsages))
        why = "usage";
      else if (e->Attribute("attribute") && !oneOf(e->Attribute("attribute"), kAttributes))
        why = "attribute";
      if (!why) continue;
      // why is also the attribute's name in the file, so it fetches the value to show. A missing
      // attribute prints as "".
      const char* given = e->Attribute(why);
      std::fprintf(stderr, "storyloom-tool: %s: line %d: shape %d: %s \"%s\" is not one the player reads\n",
                   path.c_str(), e->Row(), shapes, why, given ? given : "");
      ++refused;
    }
  // One slot fewer than kSourceShapeSlots may be used: with 100 slots, 99 shapes would pass and
  // 100 be refused. The excess adds one to the count, however large it is.
  if (shapes > static_cast<int>(TerrainManager::kSourceShapeSlots) - 1) {
    std::fprintf(stderr, "storyloom-tool: %s: %d shapes, the player reads at most %u\n", path.c_str(), shapes,
                 TerrainManager::kSourceShapeSlots - 1);
    ++refused;
  }
  // RunBuild takes anything but zero as a reason to stop before the player's loader runs.
  return refused;
}

void points(Terrain2D::GeoShape* shape, float out[4]) {
  // The zeros stand when the shape is neither of the two kinds below, so callers can read all four
  // values after any call.
  out[0] = out[1] = out[2] = out[3] = 0;
  if (auto* line = dynamic_cast<Terrain2D::LineSegment*>(shape)) {
    out[0] = line->x1, out[1] = line->y1, out[2] = line->x2, out[3] = line->y2;
  } else if (auto* box = dynamic_cast<Terrain2D::Rectangle*>(shape)) {
    out[0] = box->x1, out[1] = box->y1, out[2] = box->x2, out[3] = box->y2;
  }
}

// The terrain in the level file's form; boxes are whole numbers there, so
// each node's box is rounded outward to keep what it covers.
TiXmlDocument levelTerrain(const TerrainManager& terrain, int id) {
  // Each element made with new below is handed to LinkEndChild, which gives it to its parent. The
  // document therefore frees the whole tree, and nothing here may be deleted by hand.
  TiXmlDocument document;
  document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("Level");
  document.LinkEndChild(root);
  root->SetAttribute("id", id);
  root->SetAttribute("TerrainViewOffsetCoefficient", real(terrain.mViewOffsetCoefficient));
  root->SetAttribute("TerrainViewOffsetDegree", real(terrain.mViewOffsetDegree));
  auto* layers = new TiXmlElement("LayerZValue");
  root->LinkEndChild(layers);
  for (float z : terrain.mLayerZValues) {
    auto* layer = new TiXmlElement("Layer");
    layer->SetAttribute("z", real(z));
    layers->LinkEndChild(layer);
  }

  const QuadTree& tree = terrain.mQuadTree;
  // Slot 0 is the root, which the loader takes as the tree's start.
  std::vector<const QuadTreeNode*> order;
  // The root goes first and the others keep their order: nodes A, R, B with root R become R, A, B
  // in slots 0, 1, 2. A null root is pushed too, but the size and the loop below both test mRoot,
  // so an empty tree writes size 0 and no nodes.
  order.push_back(tree.mRoot);
  for (const QuadTreeNode* node : tree.mNodes)
    if (node != tree.mRoot) order.push_back(node);
  // Links between nodes are pointers in memory and slot numbers in the file. This map has to be
  // complete before the first node is written, since a node may link to one that comes later.
  std::map<const QuadTreeNode*, int> index;
  for (std::size_t i = 0; i < order.size(); ++i) index[order[i]] = static_cast<int>(i);
  // A null child or neighbour is written as -1, which no real slot can have.
  auto slotOf = [&](const QuadTreeNode* node) { return node ? index[node] : -1; };

  auto* quat = new TiXmlElement("QuatTree");
  quat->SetAttribute("FileType", "QuatTreeFile");
  root->LinkEndChild(quat);
  auto* nodes = new TiXmlElement("Tree");
  nodes->SetAttribute("QuadTreeSize", tree.mRoot ? static_cast<int>(order.size()) : 0);
  quat->LinkEndChild(nodes);
  for (std::size_t i = 0; tree.mRoot && i < order.size(); ++i) {
    const QuadTreeNode* node = order[i];
    auto* e = new TiXmlElement("QuadTreeNode");
    e->SetAttribute("QTNodeIndex", static_cast<int>(i));
    // floor for the minimum and ceil for the maximum: -3.2 to 10.1 becomes -4 to 11. A plain cast
    // cuts toward zero and would give -3 to 10, leaving the edges uncovered.
    e->SetAttribute("BBoxMinX", static_cast<int>(std::floor(node->bbox.min.x)));
    e->SetAttribute("BBoxMinY", static_cast<int>(std::floor(node->bbox.min.y)));
    e->SetAttribute("BBoxMaxX", static_cast<int>(std::ceil(node->bbox.max.x)));
    e->SetAttribute("BBoxMaxY", static_cast<int>(std::ceil(node->bbox.max.y)));
    for (int c = 0; c < 4; ++c) {
      e->SetAttribute(("indexChild" + std::to_string(c)).c_str(), slotOf(node->child[c]));
      e->SetAttribute(("indexNeighbor" + std::to_string(c)).c_str(), slotOf(node->neighbor[c]));
    }
    for (const LayerData& layer : node->layers) {
      auto* data = new TiXmlElement("QuadTreeNodeData");
      data->SetAttribute("LayerZValue", real(layer.zValue));
      // Shape numbers are copied as they stand, so they keep their meaning only because the shapes
      // below are not renumbered.
      for (uint32_t shape : layer.shapeIndices) {
        auto* entry = new TiXmlElement("QuadTreeLayerData");
        entry->SetAttribute("LayerData", static_cast<int>(shape));
        data->LinkEndChild(entry);
      }
      e->LinkEndChild(data);
    }
    nodes->LinkEndChild(e);
  }

  auto* shapes = new TiXmlElement("Shapes");
  // This counts slots, empty ones included, so it can be larger than the number of shapeNode
  // elements that follow.
  shapes->SetAttribute("ShapeDataSize", static_cast<int>(tree.mShapeData.size()));
  quat->LinkEndChild(shapes);
  for (std::size_t i = 0; i < tree.mShapeData.size(); ++i) {
    Terrain2D::GeoShape* shape = tree.mShapeData[i].shape;
    // An empty slot writes nothing but still uses up its number: with slot 0 empty and slots 1 and
    // 2 filled, the ids are 1 and 2.
    if (!shape) continue;
    float p[4];
    points(shape, p);
    auto* e = new TiXmlElement("shapeNode");
    e->SetAttribute("id", static_cast<int>(i));
    e->SetAttribute("z", real(tree.mShapeData[i].z));
    e->SetAttribute("geoShapeType", shape->type);
    e->SetAttribute("X1", static_cast<int>(p[0]));
    e->SetAttribute("Y1", static_cast<int>(p[1]));
    e->SetAttribute("X2", static_cast<int>(p[2]));
    e->SetAttribute("Y2", static_cast<int>(p[3]));
    e->SetAttribute("geoUsage", shape->usage);
    e->SetAttribute("geoAttribute", shape->attribute);
    if (shape->parameter[0]) e->SetAttribute("geoParameter", shape->parameter);
    e->SetAttribute("geoParameterInt", shape->parameterInt);
    shapes->LinkEndChild(e);
  }
  return document;
}

// Counts the filled slots, each comparison adding 0 or 1, so the result matches the shapeNode
// elements written and not ShapeDataSize.
int countShapes(const QuadTree& tree) {
  int shapes = 0;
  for (const QuadTree::Shape& slot : tree.mShapeData) shapes += slot.shape != nullptr;
  return shapes;
}

// The source is read twice: here as plain XML, for the shape check and the id, and again by the
// player's own loader, whose result is what gets written. Returns 2 for wrong arguments, 1 for a
// failure and 0 once the file is written.
int RunBuild(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: storyloom-tool terrain build SOURCE.xml OUT_Game.xml\n");
    return 2;
  }
  // Asked before any loading, so an output that may not be written ends the command at once.
  if (!ToolCommand::OutputMayBeWritten(args[1])) return 1;
  const std::string& source = args[0];
  const std::string& out = args[1];
  TiXmlDocument document;
  if (!loadDocument(source, document)) return 1;
  // This has to come before loadFromOriXML, which drops such shapes silently and would let a build
  // succeed with shapes missing.
  if (checkSource(source, *document.RootElement())) return 1;
  TerrainManager terrain;
  if (!terrain.loadFromOriXML(source.c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s: the player does not load it\n", source.c_str());
    return 1;
  }
  // Stays 0 when the root has no id or one that is not a number, as the query then leaves the
  // variable alone.
  int id = 0;
  document.RootElement()->QueryIntAttribute("id", &id);
  TiXmlPrinter printer;
  printer.SetIndent("  ");
  levelTerrain(terrain, id).Accept(&printer);
  File file;
  const std::string text = printer.Str();
  // With an element size of 1 the returned count is in bytes and a short write shows as a
  // mismatch. The close is tested as well, because buffered data may reach the disk only then.
  if (!file.open(out.c_str(), "wb") || file.write(text.data(), 1, static_cast<unsigned>(text.size())) != text.size() ||
      file.close() != 1) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("layers %zu shapes %d nodes %zu\n", terrain.mLayerZValues.size(), countShapes(terrain.mQuadTree),
              terrain.mQuadTree.mNodes.size());
  return 0;
}

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: storyloom-tool terrain info FILE_Game.xml\n");
    return 2;
  }
  const std::string& path = args[0];
  const std::string suffix = "_Game.xml";
  // The length test keeps the subtraction from wrapping below zero and also refuses a bare
  // "_Game.xml", which names no level. "maps/L1_Game.xml" passes, and the loader is then given
  // "maps/L1.xml".
  if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
    std::fprintf(stderr, "storyloom-tool: %s: a level terrain file is named LEVEL_Game.xml\n", path.c_str());
    return 2;
  }
  TiXmlDocument document;
  // Parsed here first for the sake of the message: this can name the line of an XML error, while
  // the player's loader only answers yes or no.
  if (!loadDocument(path, document)) return 1;
  TerrainManager terrain;
  // The player names the file after its level.
  const std::string level = path.substr(0, path.size() - suffix.size()) + ".xml";
  if (!terrain.loadFromXML(level.c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s: the player does not load it\n", path.c_str());
    return 1;
  }
  std::printf("offset %s %s\n", decimals(terrain.mViewOffset.x).c_str(), decimals(terrain.mViewOffset.y).c_str());
  for (std::size_t i = 0; i < terrain.mLayerZValues.size(); ++i)
    std::printf("layer %zu %s\n", i, decimals(terrain.mLayerZValues[i]).c_str());
  const QuadTree& tree = terrain.mQuadTree;
  for (std::size_t i = 0; i < tree.mShapeData.size(); ++i) {
    Terrain2D::GeoShape* shape = tree.mShapeData[i].shape;
    // The number printed is the slot's, so empty slots show as gaps in the numbering.
    if (!shape) continue;
    float p[4];
    points(shape, p);
    // A type other than the rectangle's prints as LineSegment. An empty parameter prints as "-",
    // which gives every shape line the same number of fields.
    std::printf("shape %zu %s %u %u %s %s %s %s %s %s\n", i,
                shape->type == Terrain2D::eGST_Rectangle ? "Rectangle" : "LineSegment", shape->usage, shape->attribute,
                decimals(p[0]).c_str(), decimals(p[1]).c_str(), decimals(p[2]).c_str(), decimals(p[3]).c_str(),
                decimals(tree.mShapeData[i].z).c_str(), shape->parameter[0] ? shape->parameter : "-");
  }
  int leaves = 0;
  // Only the first child is looked at: a node without it counts as a leaf.
  for (const QuadTreeNode* node : tree.mNodes) leaves += node->child[0] == nullptr;
  std::printf("nodes %zu leaves %d\n", tree.mNodes.size(), leaves);
  return 0;
}

const ToolCommand kBuild("terrain", "build", "SOURCE.xml OUT_Game.xml", RunBuild, 1, ToolCommand::Input::Xml);
const ToolCommand kInfo("terrain", "info", "FILE_Game.xml", RunInfo, 1, ToolCommand::Input::Xml);

}  // namespace
