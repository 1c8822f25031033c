/*
 * Exercises the choice of a message language and the wording of text in it. The locale variables
 * are passed in as plain values, and the translating calls take the language as an argument, so
 * the tests share no state and can run in any order. Most expectations are fixed strings, while
 * the last test takes its English reasons from the running system and so checks the table against
 * that platform's own wording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include <string>

#include "catalog/catalog.h"
#include "catalog/language_choice.h"
#include "catalog/system_words.h"
#include "platform/system_reason.h"

namespace {

struct LanguageCase {
  LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LC_CTYPE, LANG
  // When true, a Japanese locale also has to name UTF-8: ja_JP.eucJP gives English with true and
  // Japanese with false.
  bool codesetMatters;
  Language expected;
};

// Language and character set are decided separately. With LC_MESSAGES=ja_JP.UTF-8 and LC_CTYPE=C
// the language asked for is Japanese, but the set comes from LC_CTYPE, so English results; with
// ja_JP.eucJP and LC_CTYPE=ja_JP.UTF-8 it is the other way round.
TEST(LanguageChoice, FollowsTheLocaleVariablesAsGettextDoes) {
  const Language en = Language::English;
  const Language ja = Language::Japanese;
  const LanguageCase cases[] = {
      {{"", "", "", "", ""}, true, en},
      {{"", "", "", "", "ja_JP.UTF-8"}, true, ja},
      {{"", "", "", "", "ja_JP.utf8"}, true, ja},
      {{"", "", "", "", "ja_JP.UTF-8@modifier"}, true, ja},
      {{"", "", "", "", "en_US.UTF-8"}, true, en},
      {{"", "", "", "", "C"}, true, en},
      {{"", "", "", "", "POSIX"}, true, en},
      {{"", "", "", "", "C.UTF-8"}, true, en},
      // LANGUAGE is ignored under the C locale, and when nothing is set.
      {{"ja", "C", "", "", "ja_JP.UTF-8"}, true, en},
      {{"ja", "", "", "", ""}, true, en},
      // LC_ALL, then LC_MESSAGES, then LANG.
      {{"", "C", "ja_JP.UTF-8", "", "ja_JP.UTF-8"}, true, en},
      {{"", "ja_JP.UTF-8", "C", "", "C"}, true, ja},
      {{"", "", "ja_JP.UTF-8", "", "en_US.UTF-8"}, true, ja},
      {{"", "", "C", "", "ja_JP.UTF-8"}, true, en},
      // LANGUAGE's first known entry wins; others are passed over.
      {{"ja:en", "", "", "", "en_US.UTF-8"}, true, ja},
      {{"en:ja", "", "", "", "ja_JP.UTF-8"}, true, en},
      {{"de:fr:ja_JP", "", "", "", "en_US.UTF-8"}, true, ja},
      {{"de:fr", "", "", "", "ja_JP.UTF-8"}, true, ja},
      {{"de:fr", "", "", "", "de_DE.UTF-8"}, true, en},
      {{"", "", "", "", "fr_FR.UTF-8"}, true, en},
      // Japanese needs a UTF-8 character set where the locale's set decides.
      {{"", "", "", "", "ja_JP.eucJP"}, true, en},
      {{"", "", "", "", "ja_JP"}, true, en},
      {{"", "", "", "", "ja_JP.eucJP"}, false, ja},
      {{"", "", "", "", "ja-JP"}, false, ja},
      {{"ja", "", "", "", "en_US.ISO-8859-1"}, true, en},
      {{"", "", "ja_JP.UTF-8", "C", "en_US.UTF-8"}, true, en},
      {{"", "", "ja_JP.eucJP", "ja_JP.UTF-8", ""}, true, ja},
  };
  for (const LanguageCase& c : cases) {
    const LocaleVariables& v = c.variables;
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
    // prints the whole input because the rows carry no names.
    EXPECT_EQ(chooseLanguage(v, c.codesetMatters), c.expected)
        << "LANGUAGE=" << v.language << " LC_ALL=" << v.lcAll << " LC_MESSAGES=" << v.lcMessages
        << " LC_CTYPE=" << v.lcCtype << " LANG=" << v.lang << " codeset "
        << (c.codesetMatters ? "matters" : "does not matter");
  }
}

TEST(Catalog, FillsInPlaceholdersInAnyOrder) {
  EXPECT_EQ(fillIn("{0} of {1}", {"1", "16"}), "1 of 16");
  EXPECT_EQ(fillIn("{1} 中 {0}", {"1", "16"}), "16 中 1");
  EXPECT_EQ(fillIn("{0}{0}", {"ab"}), "abab");
  // A value is not read again for placeholders, and what is not one stays.
  EXPECT_EQ(fillIn("{0} {1}", {"{1}", "x"}), "{1} x");
  // Only value 0 exists, so {2} has nothing to stand for, {} and {x} hold no number and the last
  // brace is never closed: all four are copied as they are.
  EXPECT_EQ(fillIn("{2} {} {x} {", {"a"}), "{2} {} {x} {");
  EXPECT_EQ(fillIn("", {"a"}), "");
}

TEST(Catalog, EnglishIsTheMessageAndJapaneseComesFromTheTable) {
  EXPECT_STREQ(translate(Language::English, "no FILE given"), "no FILE given");
  EXPECT_STREQ(translate(Language::Japanese, "no FILE given"), "FILE が指定されていません");
  // A message missing from the table comes back as itself, so a new message can be used before it
  // has a translation.
  EXPECT_STREQ(translate(Language::Japanese, "a message of no catalog"), "a message of no catalog");
  // The count only selects the form; {0} is still in the result and is left for fillIn. One takes
  // the singular, zero the plural.
  EXPECT_STREQ(translatePlural(Language::English, "{0} sector", "{0} sectors", 1), "{0} sector");
  EXPECT_STREQ(translatePlural(Language::English, "{0} sector", "{0} sectors", 0), "{0} sectors");
  EXPECT_STREQ(translatePlural(Language::Japanese, "{0} sector", "{0} sectors", 2), "{0} sectors")
      << "a message the table lacks stays English, in its English form";
  EXPECT_EQ(languageOfTag("ja-JP"), Language::Japanese);
  EXPECT_EQ(languageOfTag("en"), Language::English);
  // An empty tag falls back to English, as an empty set of locale variables does.
  EXPECT_EQ(languageOfTag(""), Language::English);
}

TEST(Catalog, ASystemReasonIsTranslatedWhenTheCatalogHasIt) {
  EXPECT_EQ(reasonIn(Language::Japanese, "No such file or directory"),
            "そのようなファイルやディレクトリはありません");
  EXPECT_EQ(reasonIn(Language::Japanese, "larger than 1 GiB"), "1 GiB を超えています");
  // An unknown reason is passed through whole, although it shares its beginning with other system
  // messages.
  EXPECT_EQ(reasonIn(Language::Japanese, "Operation not supported on socket"),
            "Operation not supported on socket");
  EXPECT_EQ(reasonIn(Language::English, "No such file or directory"), "No such file or directory");
}

// Every reason a write of OUT can meet, as this system words it, reads in
// Japanese in a Japanese line.
TEST(Catalog, EveryReasonAWriteCanMeetIsTranslated) {
  const int errors[] = {EPERM,  ENXIO,  EBUSY,        ETXTBSY, EROFS,   EDQUOT,
                        EFBIG,  ELOOP,  ENAMETOOLONG, EISDIR,  ENOTDIR, ENOSPC,
                        EACCES, ENOENT, EIO,          EPIPE,   ENOMEM};
  for (const int error : errors) {
    // The lookup goes by the English text, not by the error number, so the table needs the exact
    // wording this platform uses.
    const std::string english = systemReason(error);
    const std::string japanese = reasonIn(Language::Japanese, english);
    // Since reasonIn hands back what it cannot find, equal strings mean that the table lacks this
    // reason.
    EXPECT_NE(japanese, english) << error;
    EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](char c) {
      // In UTF-8 the bytes of Japanese characters are 0x80 or above. Without the cast they would
      // be negative where char is signed, and the test would find none.
      return static_cast<unsigned char>(c) >= 0x80;
    })) << english;
  }
}

}  // namespace
