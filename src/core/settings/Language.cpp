/*
 * Chooses the interface language from a setting or the locale variables and installs its
 * translators once per application object. English loads the program's built-in catalogues;
 * Chinese loads the given Qt catalogues from Qt's translations folder. The language and the
 * application object that holds it are kept in atomics, so a new application object can get the
 * same language again and CurrentLanguage can report it.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <atomic>

namespace {

std::atomic<UiLanguage> g_installed{UiLanguage::Chinese};
std::atomic<QCoreApplication*> g_installedInto{nullptr}; // the application object that has them

// The translation of the program's texts and of its stored texts, built into the program.
const char* const kProgramCatalogues[] = {":/i18n/vantrel_en.qm", ":/i18n/vantrel_stored_en.qm"};

void Install(const QString& file, const QString& folder = QString()) {
    // The translator belongs to the application object; a catalogue that fails to load is deleted
    // and skipped without notice.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

UiLanguage LocaleLanguage() {
    QByteArray locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qgetenv(variable);
        if (!locale.isEmpty())
            break;
    }
    // For example, "zh_CN.UTF-8" gives Chinese and "en_US.UTF-8" gives English; unset variables,
    // "C" and "POSIX" give Chinese.
    if (locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX" || locale.startsWith("zh"))
        return UiLanguage::Chinese;
    return UiLanguage::English;
}

UiLanguage LanguageFor(const QString& setting) {
    if (setting == u"zh")
        return UiLanguage::Chinese;
    if (setting == u"en")
        return UiLanguage::English;
    return LocaleLanguage();
}

UiLanguage InstallLanguage(UiLanguage language, const QStringList& qtChineseCatalogues) {
    QCoreApplication* app = QCoreApplication::instance();
    // The exchange records this object at once, so a second call for the same object installs
    // nothing and returns the first language even when another is asked.
    if (!app || g_installedInto.exchange(app) == app)
        return g_installed;
    if (language == UiLanguage::English) {
        for (const char* catalogue : kProgramCatalogues)
            Install(QString::fromLatin1(catalogue));
    } else {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const QString& catalogue : qtChineseCatalogues)
            Install(catalogue, folder);
    }
    g_installed = language;
    return language;
}

void InstallLanguageAgain() {
    // Only a different application object from the one recorded gets the last language again.
    if (g_installedInto.load() && g_installedInto.load() != QCoreApplication::instance())
        InstallLanguage(g_installed);
}

UiLanguage CurrentLanguage() {
    return g_installed;
}
