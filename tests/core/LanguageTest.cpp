// The interface language: which one the setting and the locale give, and what English changes.

#include "session/PictureKind.h"
#include "settings/Language.h"
#include "text/StoredTexts.h"
#include "text/StringCtrl.h"
#include "text/Translate.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets LC_ALL, LC_MESSAGES and LANG for the scope (empty: unset), as a shell would.
class Locale {
public:
    Locale(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~Locale() {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            qunsetenv(name);
    }

private:
    static void Set(const char* name, const char* value) {
        if (*value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
};

} // namespace

TEST(Language, TheSettingElseTheLocale) {
    const struct {
        const char *all, *messages, *lang;
        UiLanguage expected;
    } cases[] = {
        {"", "", "", UiLanguage::Chinese},                        // no locale: as always
        {"", "", "C", UiLanguage::Chinese},                       // scripts and containers
        {"", "", "C.UTF-8", UiLanguage::Chinese},
        {"", "", "POSIX", UiLanguage::Chinese},
        {"", "", "zh_CN.UTF-8", UiLanguage::Chinese},
        {"", "", "zh_TW.UTF-8", UiLanguage::Chinese},
        {"", "", "en_US.UTF-8", UiLanguage::English},
        {"", "", "de_DE.UTF-8", UiLanguage::English},             // another real language: English
        {"", "en_GB.UTF-8", "zh_CN.UTF-8", UiLanguage::English},  // LC_MESSAGES before LANG
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", UiLanguage::Chinese}, // LC_ALL first
        {"C", "", "en_US.UTF-8", UiLanguage::Chinese},
    };
    for (const auto& c : cases) {
        const Locale locale(c.all, c.messages, c.lang);
        EXPECT_EQ(LocaleLanguage(), c.expected) << c.all << '|' << c.messages << '|' << c.lang;
        EXPECT_EQ(LanguageFor(QString()), c.expected);
        EXPECT_EQ(LanguageFor(QStringLiteral("zh")), UiLanguage::Chinese);
        EXPECT_EQ(LanguageFor(QStringLiteral("en")), UiLanguage::English);
    }
}

// English installed: the program's texts, its stored texts and the names it makes are English; the
// addresses it keeps stored stay as they are. (One process per test: the language stays installed.)
TEST(Language, EnglishTranslatesTextsStoredTextsAndNames) {
    int argc = 1;
    char name[] = "language_test";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    EXPECT_EQ(Ui::tr("下载"), QStringLiteral("下载")); // nothing installed: the source text
    ASSERT_EQ(InstallLanguage(UiLanguage::English), UiLanguage::English);
    EXPECT_EQ(CurrentLanguage(), UiLanguage::English);
    EXPECT_EQ(Ui::tr("下载"), QStringLiteral("Download"));
    EXPECT_EQ(Ui::tr("相册列表(共%1个)").arg(7), QStringLiteral("Albums (7)"));
    EXPECT_EQ(KindFolder(PictureKind::Main), QStringLiteral("main"));
    EXPECT_EQ(KindFolder(PictureKind::Option), QStringLiteral("sku"));
    EXPECT_EQ(KindFolder(PictureKind::Description), QStringLiteral("description"));
    EXPECT_EQ(KindFolder(PictureKind::Video), QStringLiteral("video"));
    EXPECT_EQ(VideoNameText(), QStringLiteral("main-video"));
    for (const QString* stored : {&stored::kStartupNoticeText, &stored::kSplashText, &stored::kAboutSecondLine,
                                  &stored::kUpdateMessage, &stored::kNoticeLineText, &stored::kEmptyAddressMessage,
                                  &stored::kNotWebAddressMessage, &stored::kNoAlbumMessage, &stored::kNoCompanyNameMessage,
                                  &stored::kNoSelectionMessage}) {
        const QString chinese = DecipherText(*stored, kCipherKey);
        const QString shown = Deciphered(*stored);
        EXPECT_NE(shown, chinese);
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << shown.toStdString();
    }
    EXPECT_EQ(Deciphered(stored::kMakerAddress), DecipherText(stored::kMakerAddress, kCipherKey));
    // Once per application object.
    EXPECT_EQ(InstallLanguage(UiLanguage::Chinese), UiLanguage::English);
}
