// The translated messages of one language, as the build writes them from the
// language's PO file.
#pragma once

#include <cstddef>

struct CatalogEntry {
  const char* message;  // the English, the PO file's msgid
  const char* plural;   // the English plural (msgid_plural), or nullptr
  const char* translation;
};

struct CatalogTable {
  const CatalogEntry* entries;
  std::size_t count;
};

// Written from po/ja.po, whose Japanese has one form for every count.
extern const CatalogTable JAPANESE_MESSAGES;
