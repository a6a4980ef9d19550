// "config get" and "config dump": a configuration file as the player reads it.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "ToolCommand.h"

namespace {

using ConfigDefine::ConfigDataNode;

// Traces go to standard output, which carries the command's answer; the
// commands report their own errors on standard error instead.
class QuietTraces {
 public:
  // The old level is saved before it is set to 0, and the destructor puts it back on whichever
  // return the command takes.
  QuietTraces() : mLevel(getTraceLevel()) { setTraceLevel(0); }
  ~QuietTraces() { setTraceLevel(mLevel); }

 private:
  unsigned mLevel;
};

// Nine significant digits are enough to tell any two floats apart, at the price of showing
// rounding: 0.1 prints as 0.100000001, while 0.5 stays 0.5.
std::string formatFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Vectors as "x y z", matrices row by row as "a b; c d".
std::string formatFloats(const float* floats, int count, int rowLength) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Four floats in rows of 2 get a space before index 1, a semicolon before index 2 and a space
    // before index 3. rowLength must not be 0 once there is a second float, as it divides the
    // index.
    if (i) text += i % rowLength ? " " : "; ";
    text += formatFloat(floats[i]);
  }
  return text;
}

int rowLengthOf(int type) {
  switch (type) {
    case ConfigDefine::eDT_MATRIX2X2:
      return 2;
    case ConfigDefine::eDT_MATRIX3X3:
      return 3;
    case ConfigDefine::eDT_MATRIX4X4:
      return 4;
    default:
      // The whole value counts as one row, so a vector's three floats never reach a row break.
      return ConfigDefine::floatCountOf(type);
  }
}

std::string quoted(const char* text) {
  std::string out = "\"";
  // Read as unsigned char because isprint is undefined for negative values, which bytes above 0x7f
  // would be where char is signed. Quotes and backslashes get a backslash, and a newline comes out
  // as \x0a.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c == '"' || *c == '\\') {
      out += '\\';
      out += static_cast<char>(*c);
    } else if (std::isprint(*c)) {
      out += static_cast<char>(*c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", *c);
      out += escape;
    }
  }
  return out + "\"";
}

// The value as the getter of the property's own type reads it; false when
// that getter refuses it.
bool readThroughGetter(const ConfigFile& config, const char* key, int type, std::string& out) {
  // Stays false for a type without a case below, which the caller then reports like a refused
  // read. out means something only when the result is true.
  bool found = false;
  switch (type) {
    case ConfigDefine::eDT_BOOL: {
      bool v;
      found = config.getProperty_Bool(key, v);
      out = v ? "true" : "false";
      break;
    }
    case ConfigDefine::eDT_CHAR: {
      char v;
      found = config.getProperty_Char(key, v);
      // Printed as a number, not a character: the letter A gives 65.
      out = std::to_string(static_cast<int>(v));
      break;
    }
    case ConfigDefine::eDT_UCHAR: {
      unsigned char v;
      found = config.getProperty_UChar(key, v);
      out = std::to_string(static_cast<unsigned>(v));
      break;
    }
    case ConfigDefine::eDT_SHORT: {
      short v;
      found = config.getProperty_Short(key, v);
      out = std::to_string(v);
      break;
    }
    case ConfigDefine::eDT_USHORT: {
      unsigned short v;
      found = config.getProperty_UShort(key, v);
      out = std::to_string(v);
      break;
    }
    case ConfigDefine::eDT_INT: {
      int v;
      found = config.getProperty_Int(key, v);
      out = std::to_string(v);
      break;
    }
    case ConfigDefine::eDT_UINT: {
      unsigned v;
      found = config.getProperty_UInt(key, v);
      out = std::to_string(v);
      break;
    }
    case ConfigDefine::eDT_LONG: {
      long v;
      found = config.getProperty_Long(key, v);
      out = std::to_string(v);
      break;
    }
    case ConfigDefine::eDT_ULONG: {
      unsigned long v;
      found = config.getProperty_ULong(key, v);
      out = std::to_string(v);
      break;
    }
    case ConfigDefine::eDT_FLOAT: {
      float v;
      found = config.getProperty_Real(key, v);
      out = formatFloat(v);
      break;
    }
    case ConfigDefine::eDT_VECTOR2: {
      ConfigDefine::tVector<2> v;
      found = config.getProperty_Vec2(key, v);
      out = formatFloats(v.v, 2, 2);
      break;
    }
    case ConfigDefine::eDT_VECTOR3: {
      ConfigDefine::tVector<3> v;
      found = config.getProperty_Vec3(key, v);
      out = formatFloats(v.v, 3, 3);
      break;
    }
    case ConfigDefine::eDT_VECTOR4: {
      ConfigDefine::tVector<4> v;
      found = config.getProperty_Vec4(key, v);
      out = formatFloats(v.v, 4, 4);
      break;
    }
    case ConfigDefine::eDT_MATRIX2X2: {
      ConfigDefine::tMatrix<2> v;
      found = config.getProperty_Matrix2X2(key, v);
      // The matrix is handed over as a flat run of floats from its first element, so the count
      // must be rows times columns and the last argument the row length.
      out = formatFloats(&v.m[0][0], 4, 2);
      break;
    }
    case ConfigDefine::eDT_MATRIX3X3: {
      ConfigDefine::tMatrix<3> v;
      found = config.getProperty_Matrix3X3(key, v);
      out = formatFloats(&v.m[0][0], 9, 3);
      break;
    }
    case ConfigDefine::eDT_MATRIX4X4: {
      ConfigDefine::tMatrix<4> v;
      found = config.getProperty_Matrix4X4(key, v);
      out = formatFloats(&v.m[0][0], 16, 4);
      break;
    }
    case ConfigDefine::eDT_STRING:
      // The getter fills out directly, so config get prints the text bare, where config dump
      // quotes and escapes it.
      found = config.getProperty_String(key, out);
      break;
  }
  return found;
}

// The stored value, texts quoted.
std::string formatStored(const ConfigDataNode& property) {
  const int type = property.type;
  // Texts and float values are settled first; the switch takes what is left, and the type decides
  // how many bytes are read from value.
  if (ConfigDefine::isTextType(type)) return quoted(property.text());
  if (ConfigDefine::isFloatType(type))
    return formatFloats(property.floats(), static_cast<int>(property.floatsHeld()), rowLengthOf(type));
  switch (type) {
    case ConfigDefine::eDT_BOOL:
      // Read as a byte, not a bool, so that any non-zero value counts as true.
      return *static_cast<const unsigned char*>(property.value) ? "true" : "false";
    case ConfigDefine::eDT_SHORT:
      return std::to_string(*static_cast<const short*>(property.value));
    case ConfigDefine::eDT_USHORT:
      return std::to_string(*static_cast<const unsigned short*>(property.value));
    case ConfigDefine::eDT_INT:
    case ConfigDefine::eDT_LONG:
      // Both types are read at the width of int. Reading a long here would take eight bytes on
      // platforms where long is that wide.
      return std::to_string(*static_cast<const int*>(property.value));
    case ConfigDefine::eDT_UINT:
    case ConfigDefine::eDT_ULONG:
      return std::to_string(*static_cast<const unsigned*>(property.value));
    case ConfigDefine::eDT_FLOAT:
      return formatFloat(*static_cast<const float*>(property.value));
  }
  return std::string();
}

void dumpNode(const ConfigTreeNode* node, int depth) {
  // Two spaces a level: a node at depth 1 has its name indented by two and its properties by four.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  std::printf("%s[%s]\n", indent.c_str(), node->name.c_str());
  for (const ConfigDataNode* property : node->properties) {
    std::printf("%s  %s (%s): %s\n", indent.c_str(), property->name.c_str(), ConfigDefine::typeName(property->type),
                formatStored(*property).c_str());
  }
  // Goes through the children only, never the node's own siblings; those are left to the caller,
  // as runDump does for the top level.
  for (const ConfigTreeNode* child = node->firstChild; child; child = child->nextSibling) dumpNode(child, depth + 1);
}

// A file that breaks part-way is read as the player reads it: what loaded
// before the break.
bool loadConfig(ConfigFile& config, const std::string& path) {
  // The loader tries the name with ".par" and ".xml" in place of its extension.
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts as an extension only after the last slash: a/conf.xml gives a/conf, but a.b/conf
  // stays whole.
  const std::string base =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  struct stat st;
  // Only when none of the three names exists does InputExists give the answer. A name without its
  // extension therefore still gets through to the loader.
  if (stat(path.c_str(), &st) != 0 && stat((base + ".par").c_str(), &st) != 0 &&
      stat((base + ".xml").c_str(), &st) != 0)
    return ToolCommand::InputExists(path);
  // The kind is checked only when the path exists as given; if just the .par or .xml name does,
  // the loader alone decides.
  if (stat(path.c_str(), &st) == 0 && !ToolCommand::InputIs(path, ToolCommand::Input::Config)) return false;
  if (config.load(path.c_str())) return true;
  // A failed load can still leave a partial tree. The note goes to standard error and the command
  // carries on with what there is, so standard output holds only the answer.
  if (config.isLoaded()) {
    std::fprintf(stderr, "storyloom-tool: %s is broken; what loaded before the break follows\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "storyloom-tool: %s is not a configuration (as .par or .xml)\n", path.c_str());
  return false;
}

int runGet(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: storyloom-tool config get FILE KEY\n", stderr);
    return 2;
  }
  // Named so that it lives to the end of the function, and declared before config so that traces
  // stay off until config is destroyed too.
  QuietTraces quiet;
  ConfigFile config;
  if (!loadConfig(config, args[0])) return 1;
  const char* key = args[1].c_str();
  const ConfigDataNode* property = config.findPropertyNodeFrom(key);
  std::string value;
  // The stored type picks the getter, so a key is never read as another type. An absent key and a
  // refused value both end as "missing", printed on standard output as an answer, with exit code
  // 1.
  if (!property || !readThroughGetter(config, key, property->type, value)) {
    std::puts("missing");
    return 1;
  }
  std::printf("%s: %s\n", ConfigDefine::typeName(property->type), value.c_str());
  return 0;
}

int runDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool config dump FILE\n", stderr);
    return 2;
  }
  QuietTraces quiet;
  ConfigFile config;
  if (!loadConfig(config, args[0])) return 1;
  // The top level can hold several nodes side by side, so each is dumped in turn at depth 0; an
  // empty tree prints nothing and still returns 0.
  for (const ConfigTreeNode* node = config.getRoot(); node; node = node->nextSibling) dumpNode(node, 0);
  return 0;
}

const ToolCommand kGet("config", "get", "FILE KEY   print the type and value of a key as the player reads it", runGet);
const ToolCommand kDump("config", "dump", "FILE   print the configuration tree", runDump);

}  // namespace
