/*
 * BrowserUserAgent edits the agent text, and PresentAsBrowser applies it to a profile, writing the
 * agent back only when the removal changed it.
 */
#include "BrowserProfile.h"

#include <QRegularExpression>
#include <QWebEngineProfile>

QString BrowserUserAgent(const QString& engineUserAgent) {
    // The whitespace before the token goes with it, and simplified() trims the result and folds
    // any doubled spaces.
    static const QRegularExpression token(QStringLiteral("\\s*QtWebEngine/\\S+"));
    QString agent = engineUserAgent;
    agent.remove(token);
    return agent.simplified();
}

void PresentAsBrowser(QWebEngineProfile* profile) {
    const QString agent = BrowserUserAgent(profile->httpUserAgent());
    if (agent != profile->httpUserAgent())
        profile->setHttpUserAgent(agent);
    profile->setHttpAcceptLanguage(QString::fromLatin1(kBrowserAcceptLanguage));
}
