// The golden table (tests/fixtures/golden/levels.txt) as tests that replay its levels read it:
// the lines by "LEVEL SEED", and the hash of one step (the `board` line with the rule fields of
// the `state` line), computed the way the golden test records them.
#pragma once
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace goldentable {

inline std::string path() { return std::string(FZ_FIXTURES_DIR) + "/golden/levels.txt"; }

/// "LEVEL SEED" -> the hashes of the opening and of each move after it.
inline std::map<std::string, std::vector<std::string>> read() {
  std::map<std::string, std::vector<std::string>> table;
  std::ifstream in(path());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string level, seed, h;
    words >> level >> seed;
    std::vector<std::string>& hashes = table[level + " " + seed];
    while (words >> h) hashes.push_back(h);
  }
  return table;
}

/// The rule fields of a `state` line in a fixed order; "" when the line is not a state.
inline std::string ruleFields(const std::string& stateLine) {
  rapidjson::Document doc;
  doc.Parse(stateLine.c_str());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("moves")) return "";
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  w.StartObject();
  for (const char* key : {"moves", "outcome", "peanuts", "won"}) {
    w.Key(key);
    if (doc.HasMember(key)) doc[key].Accept(w);
    else w.Null();
  }
  w.Key("targets");
  w.StartArray();
  if (doc.HasMember("targets") && doc["targets"].IsArray()) {
    for (const auto& t : doc["targets"].GetArray()) {
      w.StartArray();
      for (const char* key : {"type", "count", "progress"}) {
        if (t.HasMember(key)) t[key].Accept(w);
        else w.Null();
      }
      w.EndArray();
    }
  }
  w.EndArray();
  w.EndObject();
  return buf.GetString();
}

/// The step's hash as the table holds it ("" when the lines are not a board and a state).
inline std::string stepHash(const std::string& boardLine, const std::string& stateLine) {
  const std::string fields = ruleFields(stateLine);
  if (boardLine.rfind("{\"rows\":", 0) != 0 || fields.empty()) return "";
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : boardLine + "\n" + fields) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

/// The level goes on: no outcome yet and moves left.
inline bool stillPlaying(const std::string& stateLine) {
  rapidjson::Document doc;
  doc.Parse(stateLine.c_str());
  if (doc.HasParseError() || !doc.IsObject()) return false;
  const bool open = doc.HasMember("outcome") && doc["outcome"].IsNull();
  const bool moves = doc.HasMember("moves") && doc["moves"].IsInt() && doc["moves"].GetInt() > 0;
  return open && moves;
}

}  // namespace goldentable
