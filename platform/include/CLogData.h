/*
 * Collects a record's values as text, in the order a subclass adds them, under a name fixed at
 * construction.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One usage-log record: a record name and its fields, written as one line.
class CLogData {
 public:
  explicit CLogData(const char* name) : mName(name) {}
  virtual ~CLogData() = default;
  const std::string& GetName() const { return mName; }
  const std::vector<std::string>& GetFields() const { return mFields; }
  std::string ToLine() const;

 protected:
  void AddField(const std::string& value) { mFields.push_back(value); }
  // A null pointer becomes an empty field, since building a std::string from null is undefined;
  // the fields after it keep their positions.
  void AddField(const char* value) { mFields.push_back(value ? value : ""); }
  void AddField(unsigned long value) { mFields.push_back(std::to_string(value)); }
  void AddField(long value) { mFields.push_back(std::to_string(value)); }
  void AddField(int value) { mFields.push_back(std::to_string(value)); }
  void AddField(unsigned value) { mFields.push_back(std::to_string(value)); }

 private:
  std::string mName;
  std::vector<std::string> mFields;
};
