// The cookie jar and the browser engine's cookie store as one: the jar's cookies go into the store,
// and every cookie the engine receives (header, script, HttpOnly, session) goes into the jar.
#pragma once

#include "CookieJarLink.h"

#include <QNetworkCookie>
#include <QString>

class QWebEngineProfile;

void BridgeCookies(QWebEngineProfile* profile);

// A cookie in the jar's Netscape line form, and back (a default cookie for a line that is none).
QString NetscapeLine(const QNetworkCookie& cookie);
QNetworkCookie CookieFromNetscapeLine(const QString& line);
