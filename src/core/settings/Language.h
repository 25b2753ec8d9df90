// The interface language: Chinese (the program's own, and the default) or English. Chosen by
// vantrel.ini's Interface/Language ("zh", "en"), else by the locale. Loaded once at start; a change
// of the setting takes effect at the next start.
#pragma once

#include <QString>
#include <QStringList>

enum class UiLanguage { Chinese, English };

// The language the locale asks for, as LC_ALL, LC_MESSAGES and LANG give it (the first one set):
// Chinese for zh*, for C and POSIX and for none (scripts and containers keep the program as it
// always was); English for any other language.
UiLanguage LocaleLanguage();
// The setting's language ("zh", "en"), or the locale's when it is empty.
UiLanguage LanguageFor(const QString& setting);

// Installs the program's translation for the language into the running application object, and for
// Chinese Qt's own Chinese catalogues named (e.g. "qtbase_zh_CN"). Once per application object: later
// calls do nothing and return the language installed. Returns the language now in use.
UiLanguage InstallLanguage(UiLanguage language, const QStringList& qtChineseCatalogues = {});
// Installs the language installed before into a new application object that took the place of the one
// it was installed into; nothing when none was installed yet.
void InstallLanguageAgain();
// The language installed (Chinese before any).
UiLanguage CurrentLanguage();
