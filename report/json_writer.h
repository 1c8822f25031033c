// Writing one JSON value (RFC 8259) into a string, with no spaces outside
// strings; the writer puts in the commas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The name of the next member of the object being written.
  JsonWriter& key(const char* name);

  // Bytes that are not valid UTF-8 become U+FFFD.
  JsonWriter& value(const std::string& text);
  JsonWriter& value(const char* text) { return value(std::string(text)); }
  JsonWriter& value(std::int64_t number);
  JsonWriter& value(std::uint64_t number);
  JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& value(std::uint32_t number) { return value(static_cast<std::uint64_t>(number)); }
  JsonWriter& value(bool truth);
  JsonWriter& null();

  const std::string& text() const { return text_; }

 private:
  void beforeValue();

  std::string text_;
  std::vector<bool> firstInScope_;  // one per open object or array
  bool afterKey_ = false;
};
