/*
 * Reads and writes JSON files as a tree of Value, with jsoncpp used only at the edges. Load
 * fetches the text and hands it to Parse, which has jsoncpp read it and converts the result with
 * FromJson; Save goes the other way through ToJson and ToString. Loading replaces mRoot only once
 * the text has parsed, so a failed load or parse leaves the earlier tree in place.
 */
#include "QVR/CJSonFile.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "JsonText.h"
#include "TitleFile.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"
#include "fopenAtomic.h"

namespace QVR {

namespace {

// Whole numbers that fit neither int nor unsigned become doubles: 5000000000 fails isInt and
// isUInt and is kept as a double, exact up to 2^53. JSON null takes the default branch.
Value FromJson(const Json::Value& json) {
  switch (json.type()) {
    case Json::intValue:
      if (json.isInt()) return Value(json.asInt());
      return Value(json.asDouble());
    case Json::uintValue:
      if (json.isUInt()) return Value(json.asUInt());
      return Value(json.asDouble());
    case Json::realValue:
      return Value(json.asDouble());
    case Json::stringValue:
      return Value(json.asString());
    case Json::booleanValue:
      return Value(json.asBool());
    case Json::arrayValue: {
      Value out(arrayValue);
      for (const Json::Value& item : json) out.append(FromJson(item));
      return out;
    }
    case Json::objectValue: {
      Value out(objectValue);
      for (const std::string& name : json.getMemberNames()) out[name.c_str()] = FromJson(json[name]);
      return out;
    }
    default:
      return Value();
  }
}

Json::Value ToJson(const Value& value) {
  switch (value.type()) {
    case intValue:
      return Json::Value(value.asInt());
    case uintValue:
      return Json::Value(value.asUInt());
    case realValue:
      return Json::Value(value.asDouble());
    case stringValue:
      return Json::Value(value.asString().raw());
    case booleanValue:
      return Json::Value(value.asBool());
    case arrayValue: {
      Json::Value out(Json::arrayValue);
      for (size_t i = 0; i < value.size(); ++i) out.append(ToJson(value.at(i)));
      return out;
    }
    case objectValue: {
      Json::Value out(Json::objectValue);
      for (const std::string& name : value.getMemberNames()) out[name] = ToJson(value[name.c_str()]);
      return out;
    }
    default:
      return Json::Value();
  }
}

}  // namespace

CJSonFile::CJSonFile() : mRoot(objectValue) {}

// The result of Load is dropped here: after a failure the root is still the empty object and
// mError holds the reason.
CJSonFile::CJSonFile(const Glib::ustring& path) : mRoot(objectValue) { Load(path); }

bool CJSonFile::Parse(const std::string& text) {
  Json::Value json;
  if (!ZuliHost::ParseJsonText(text, json, mError)) return false;
  mRoot = FromJson(json);
  mError.clear();
  return true;
}

// Leaves mError alone, so the reason a preceding Parse gave is still there after the readable part
// is taken.
bool CJSonFile::ParseBeginning(const std::string& text) {
  Json::Value json;
  if (!ZuliHost::ParseJsonBeginning(text, json)) return false;
  mRoot = FromJson(json);
  return true;
}

bool CJSonFile::Load(const Glib::ustring& path) {
  // A file the door refuses reads as missing.
  if (!TitleFile::Admit(path.raw())) {
    // Callers compare this exact word to tell an absent file from a damaged one, as CMetaInfo
    // does.
    mError = "missing";
    return false;
  }
  std::string text;
  switch (ZuliHost::DevicePath::ReadAll(path.raw(), text, mError)) {
    case ZuliHost::DevicePath::eRead_Absent:
      mError = "missing";
      return false;
    case ZuliHost::DevicePath::eRead_Refused:
      // One the device holds and cannot be read is kept from its writer.
      if (ZuliHost::DevicePath::InDeviceFolder(path.raw())) ZuliHost::FailedWrites::Keep(path.raw());
      return false;
    case ZuliHost::DevicePath::eRead_Done:
      break;
  }
  return Parse(text);
}

std::string CJSonFile::ToString(const char* indentation) const {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = indentation;
  return Json::writeString(builder, ToJson(mRoot));
}

bool CJSonFile::Save(const Glib::ustring& path) const {
  const std::string text = ToString() + "\n";
  FILE* out = fopenAtomic(path.c_str(), "wb");
  if (!out) return false;
  // With an element size of 1 the result counts bytes, so a short write shows. The handle is given
  // up once on either path, by fabortAtomic here or by fcloseAtomic below, whose result decides
  // success.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
    fabortAtomic(out);
    return false;
  }
  return fcloseAtomic(out) == 0;
}

}  // namespace QVR
