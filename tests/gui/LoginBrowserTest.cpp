// The login browser and the cookie jar are one store: cookies the browser receives (by header,
// HttpOnly, and by script) go out with the next fetch, and cookies a fetch received reach the browser.
#include "DlgWebOpen.h"
#include "WebCookies.h"
#include "ScriptedServer.h"
#include "http/CookieJar.h"
#include "http/URLSource2.h"
#include "settings/ProgramIni.h"
#include "WebEngineTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

// AllCookieLines and AddCookieLine take no store argument, so every test and every browser here
// works on the same jar. A cookie left by one test is still visible to the next.
class LoginBrowserTest : public QObject {
    Q_OBJECT

    static bool JarHas(const QString& name) {
        // Jar lines are tab-separated, so a name with a tab on each side matches only the name
        // field. For example, "\tsid\t" matches
        // ".taobao.com\tTRUE\t/\tFALSE\t2000000000\tsid\tv1".
        for (const QString& line : AllCookieLines()) {
            if (line.contains(u'\t' + name + u'\t'))
                return true;
        }
        return false;
    }

private slots:
    // Round-trips one cookie. HttpOnly is written as a #HttpOnly_ prefix on the domain. The fields
    // follow in order: domain, subdomain flag (TRUE for the leading dot), path, secure flag,
    // expiry seconds, name, value.
    void netscapeLines() {
        QNetworkCookie cookie("sid", "v1");
        cookie.setDomain(QStringLiteral(".taobao.com"));
        cookie.setPath(QStringLiteral("/"));
        cookie.setHttpOnly(true);
        cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(2000000000));
        const QString line = NetscapeLine(cookie);
        QCOMPARE(line, QStringLiteral("#HttpOnly_.taobao.com\tTRUE\t/\tFALSE\t2000000000\tsid\tv1"));
        const QNetworkCookie back = CookieFromNetscapeLine(line);
        QCOMPARE(back.name(), QByteArray("sid"));
        QVERIFY(back.isHttpOnly());
        QCOMPARE(back.domain(), QStringLiteral(".taobao.com"));
        QCOMPARE(back.expirationDate().toSecsSinceEpoch(), 2000000000);
        // Text that cannot be parsed yields a cookie with an empty name instead of an error.
        QVERIFY(CookieFromNetscapeLine(QStringLiteral("garbage")).name().isEmpty());
    }

    void signInCarriesOverBothWays() {
        ScriptedServer server;
        // /login sets one HttpOnly cookie by header, which page scripts cannot read, and one
        // cookie by script.
        server.on("/login", ScriptedServer::Reply(200,
                                                  "<html><body><script>document.cookie='script_cookie=s1; path=/';</script>"
                                                  "signed in</body></html>",
                                                  "Content-Type: text/html\r\nSet-Cookie: header_cookie=h1; HttpOnly; Path=/\r\n"));
        server.on("/check", ScriptedServer::Reply(200, "ok"));
        server.on("/fetched", ScriptedServer::Reply(200, "ok", "Set-Cookie: fetch_cookie=f1; Path=/\r\n"));
        // The page copies document.cookie into its title. The title is how the test reads which
        // cookies the page received.
        server.on("/show", ScriptedServer::Reply(200, "<html><head><script>document.title=document.cookie;</script>"
                                                      "</head><body>show</body></html>",
                                                 "Content-Type: text/html\r\n"));

        CDlgWebOpen browser(server.url("/login"));
        QCOMPARE(browser.AddressBox()->text(), server.url("/login"));
        browser.show();
        // Polls up to 60 s, because the page loads asynchronously.
        QTRY_VERIFY_WITH_TIMEOUT(JarHas("header_cookie") && JarHas("script_cookie"), 60000);
        browser.close();

        // The login browser presents itself as its Chrome, in Chinese: no engine token.
        const QByteArray agent = server.requests().front().header("User-Agent");
        QVERIFY2(agent.contains("Chrome/") && !agent.contains("QtWebEngine"), agent.constData());
        QCOMPARE(server.requests().front().header("Accept-Language"), QByteArray("zh-CN,zh;q=0.9"));

        // A fetch by the program's own fetcher. The Cookie header on the server's last request
        // shows that the jar gave it the browser's cookies.
        ST_HTTPREQUEST request(server.url("/check"), QString(), 20000);
        ST_HTTPRESPONSE response;
        QVERIFY(FetchUrl(request, response, 0));
        const QByteArray sent = server.requests().back().header("Cookie");
        QVERIFY2(sent.contains("header_cookie=h1") && sent.contains("script_cookie=s1"), sent.constData());

        // The other direction: a fetch receives fetch_cookie, and a new browser must then expose
        // it to the page script.
        ST_HTTPREQUEST fetched(server.url("/fetched"), QString(), 20000);
        QVERIFY(FetchUrl(fetched, response, 0));
        CDlgWebOpen second(server.url("/show"));
        second.show();
        QTRY_VERIFY_WITH_TIMEOUT(second.Browser()->title().contains(QStringLiteral("fetch_cookie=f1")), 60000);
    }

    void hostOnlyCookiesStayAndSignOutsReachTheJar() {
        ScriptedServer server;
        server.on("/page", ScriptedServer::Reply(200, "<html><head><script>document.title=document.cookie;</script></head><body>p</body></html>",
                                                 "Content-Type: text/html\r\n"));
        // A domain without a leading dot, with FALSE in the second field, marks the cookie
        // host-only.
        const QString host = QUrl(server.url("/")).host();
        // 2147483647 is the largest signed 32-bit count of seconds, so the cookie cannot expire
        // during the test.
        AddCookieLine(host + QStringLiteral("\tFALSE\t/\tFALSE\t2147483647\thost_only\tv1"));
        CDlgWebOpen browser(server.url("/page"));
        browser.show();
        QTRY_VERIFY_WITH_TIMEOUT(browser.Browser()->title().contains(QStringLiteral("host_only=v1")), 60000);
        // Back in the jar as it went: host-only, once.
        QStringList lines;
        for (const QString& line : AllCookieLines()) {
            if (line.contains(QStringLiteral("\thost_only\t")))
                lines << line;
        }
        QCOMPARE(lines, QStringList({host + QStringLiteral("\tFALSE\t/\tFALSE\t2147483647\thost_only\tv1")}));

        // A sign-out in the page deletes the cookie: the jar forgets it, and the next opening does not
        // put it back.
        browser.Browser()->page()->runJavaScript(QStringLiteral("document.cookie='host_only=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/'"));
        QTRY_VERIFY_WITH_TIMEOUT(!JarHas(QStringLiteral("host_only")), 60000);
        browser.close();
        CDlgWebOpen again(server.url("/page"));
        again.show();
        // An empty title on the /page path shows the page loaded and its script found no cookie.
        QTRY_VERIFY_WITH_TIMEOUT(again.Browser()->title() == QStringLiteral("") && again.Browser()->url().path() == QStringLiteral("/page"), 60000);
        // The extra half second gives a late re-insert into the jar time to show up before the
        // final check.
        QTest::qWait(500);
        QVERIFY(!JarHas(QStringLiteral("host_only")));
    }

    void rememberedSizeIsClampedToTheScreenAndDoneCloses() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + u'/';
        WriteLoginBrowserSize(programDir, QSize(5000, 5000)); // from a larger screen
        CDlgWebOpen browser(QString(), nullptr, programDir);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The remembered 5000×5000 is limited to nine tenths of the available area in each
        // direction. On a 1920×1040 area that is at most 1728×936.
        QVERIFY(browser.width() <= available.width() * 9 / 10);
        QVERIFY(browser.height() <= available.height() * 9 / 10);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(available.contains(browser.geometry()));
        browser.resize(420, 330);
        // Once the resize has been handled, the Done button sits flush against the right edge, at
        // the last pixel column.
        QTRY_COMPARE(browser.DoneButton()->geometry().right(), browser.width() - 1);
        // Clicks through the window handle, at the button's centre mapped into the dialog's
        // coordinates.
        QTest::mouseClick(browser.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          browser.DoneButton()->mapTo(&browser, browser.DoneButton()->rect().center()));
        QTRY_VERIFY(!browser.isVisible());
        // Closing with Done stores the current size, which is read back here from the same folder.
        QCOMPARE(ReadLoginBrowserSize(programDir), QSize(420, 330));
    }

    void clipboardAndResizing() {
        QGuiApplication::clipboard()->setText(QStringLiteral("http://login.example/"));
        // With no address given, the address box takes the clipboard text, but the browser opens
        // nothing.
        CDlgWebOpen browser{QString()};
        QCOMPARE(browser.AddressBox()->text(), QStringLiteral("http://login.example/"));
        QVERIFY(browser.Browser()->url().isEmpty()); // nothing opened yet
        browser.show();
        browser.resize(1200, 800);
        QTRY_COMPARE(browser.OpenButton()->geometry().right(), browser.width() - 1);
        // The address box ends 6 px to the left of the Open button.
        QCOMPARE(browser.AddressBox()->geometry().right(), browser.OpenButton()->geometry().left() - 6);
        // The browser view reaches the dialog's bottom pixel row.
        QCOMPARE(browser.Browser()->geometry().bottom(), browser.height() - 1);
    }
};

// Returns RunWebEngineTest's result as the process exit code.
int main(int argc, char** argv) {
    return RunWebEngineTest<LoginBrowserTest>(argc, argv);
}
#include "LoginBrowserTest.moc"
