/*
 * Builds JSON text by appending to text_, each call returning the writer so that calls can be
 * chained. beforeValue runs ahead of every value and opening bracket written here. firstInScope_
 * holds one entry per open bracket, pushed by openScope and popped by closeScope, so begin and end
 * calls must pair up. Strings are escaped, and bytes that are not valid UTF-8 replaced, as they
 * are copied.
 */
#include "report/json_writer.h"

namespace {

constexpr const char* REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at text[at], or 0 when the byte
// there starts none (overlong forms, surrogates and code points past
// U+10FFFF are not valid).
std::size_t sequenceLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Bounds for the second byte only, narrowed below for four leads. ED A0 80 would be the
  // surrogate U+D800, so after ED the second byte may go no higher than 9F.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below: a sequence cut off by the end of the text counts as invalid.
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

void appendEscaped(std::string& out, unsigned char ch) {
  static constexpr char HEX[] = "0123456789abcdef";
  switch (ch) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    default:
      out += "\\u00";
      out += HEX[ch >> 4];
      out += HEX[ch & 0xF];
  }
}

}  // namespace

JsonWriter& JsonWriter::beginObject() { return openScope('{'); }
JsonWriter& JsonWriter::endObject() { return closeScope('}'); }
JsonWriter& JsonWriter::beginArray() { return openScope('['); }
JsonWriter& JsonWriter::endArray() { return closeScope(']'); }

JsonWriter& JsonWriter::openScope(char bracket) {
  // The bracket is itself a value of the scope around it, so this must run before the new scope's
  // entry is pushed.
  beforeValue();
  text_ += bracket;
  firstInScope_.push_back(1);
  return *this;
}

JsonWriter& JsonWriter::closeScope(char bracket) {
  text_ += bracket;
  firstInScope_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::value(const std::string& text) {
  beforeValue();
  text_ += '"';
  for (std::size_t at = 0; at < text.size();) {
    const auto ch = static_cast<unsigned char>(text[at]);
    if (ch >= 0x20 && ch < 0x80 && ch != '"' && ch != '\\') {
      text_ += static_cast<char>(ch);
      ++at;
      continue;
    }
    if (ch < 0x20 || ch == '"' || ch == '\\') {
      appendEscaped(text_, ch);
      ++at;
      continue;
    }
    const std::size_t length = sequenceLength(text, at);
    if (length == 0) {
      text_ += REPLACEMENT;
      // Steps over one byte only, so that good text after a broken sequence is kept: E3 81
      // followed by a quote gives two replacements and then the escaped quote.
      ++at;
    } else {
      text_.append(text, at, length);
      at += length;
    }
  }
  text_ += '"';
  return *this;
}

JsonWriter& JsonWriter::value(bool truth) {
  beforeValue();
  text_ += truth ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  text_ += "null";
  return *this;
}
