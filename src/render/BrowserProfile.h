// The browser engine presents itself as the desktop browser it is built on: its Chrome user agent
// without the engine's own "QtWebEngine/…" token, and a Chinese reader's languages. Robot checks
// single out unusual agents. For the login browser and the rendered fetch alike.
#pragma once

#include <QString>

class QWebEngineProfile;

// The user agent without the engine's token ("… QtWebEngine/6.4.2 Chrome/102.0.5005.177 …" keeps
// "… Chrome/102.0.5005.177 …").
QString BrowserUserAgent(const QString& engineUserAgent);

inline const char* const kBrowserAcceptLanguage = "zh-CN,zh;q=0.9";

// Sets the profile's user agent and Accept-Language as above. User-interface thread.
void PresentAsBrowser(QWebEngineProfile* profile);
