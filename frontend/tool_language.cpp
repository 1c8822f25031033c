/*
 * Gathers the locale variables into one struct and leaves the decision to chooseLanguage.
 */
#include "frontend/tool_language.h"

#include "catalog/language_choice.h"
#include "platform/user_locale.h"

Language toolLanguage() {
  LocaleVariables variables{environmentVariable("LANGUAGE"), environmentVariable("LC_ALL"),
                            environmentVariable("LC_MESSAGES"), environmentVariable("LC_CTYPE"),
                            environmentVariable("LANG")};
  // LC_CTYPE is not tested: set alone, it does not keep the system's display language from
  // standing in for LANG.
  if (variables.language.empty() && variables.lcAll.empty() && variables.lcMessages.empty() &&
      variables.lang.empty())
    variables.lang = systemDisplayLanguage();
  return chooseLanguage(variables, textFollowsLocaleCodeset());
}
