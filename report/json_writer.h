// Writing one JSON value (RFC 8259) into a string, with no spaces outside
// strings; the writer puts in the commas.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The name of the next member of the object being written: one of the
  // program's own ASCII words, with nothing to escape.
  JsonWriter& key(const char* name) {
    beforeValue();
    text_ += '"';
    text_.append(name, std::char_traits<char>::length(name));
    text_.append("\":", 2);
    afterKey_ = true;
    return *this;
  }

  // Bytes that are not valid UTF-8 become U+FFFD.
  JsonWriter& value(const std::string& text);
  JsonWriter& value(const char* text) { return value(std::string(text)); }
  JsonWriter& value(std::int64_t number) { return appendNumber(number); }
  JsonWriter& value(std::uint64_t number) { return appendNumber(number); }
  JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& value(std::uint32_t number) { return value(static_cast<std::uint64_t>(number)); }
  JsonWriter& value(bool truth);
  JsonWriter& null();
  // `text`, or null where it is empty.
  JsonWriter& textOrNull(const std::string& text) { return text.empty() ? null() : value(text); }

  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  // The text written, handed over with a line feed after it.
  std::string line() {
    text_ += '\n';
    return std::move(text_);
  }

 private:
  JsonWriter& openScope(char bracket);
  JsonWriter& closeScope(char bracket);
  void beforeValue() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!firstInScope_.empty()) {
      if (firstInScope_.back() == 0) text_ += ',';
      firstInScope_.back() = 0;
    }
  }

  template <class Number>
  JsonWriter& appendNumber(Number number) {
    beforeValue();
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    text_.append(digits, static_cast<std::size_t>(end.ptr - digits));
    return *this;
  }

  std::string text_;
  std::string firstInScope_;  // 1 or 0 for each open object or array
  bool afterKey_ = false;
};
