// Pages built by script, read through the browser engine: the plain fetch finds nothing, the
// rendered page finds every picture, a stop ends the wait, and the login cookies go with the page.
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "MarketSim.h"
#include "PageRenderer.h"
#include "ScriptedServer.h"
#include "TestWindow.h"
#include "WebEngineTestMain.h"
#include "WindowInput.h"
#include "http/CookieJar.h"
#include "http/URLSource2.h"
#include "market/LaterLayouts.h"
#include "session/ControlIds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

sim::Catalogue ScriptShop() {
    sim::Shop shop;
    shop.kind = QStringLiteral("taobao");
    shop.host = QStringLiteral("script.taobao.com");
    shop.nick = QStringLiteral("脚本店");
    shop.crumbs = {QStringLiteral("首页")};
    shop.era = QStringLiteral("script");
    for (int i = 0; i < 2; ++i) {
        sim::Item item;
        item.id = QString::number(95001 + i);
        item.name = QStringLiteral("脚本宝贝") + QString::number(i + 1);
        item.pictures = 3;
        item.descriptionPictures = 0;
        item.pictureKB = 2;
        item.era = QStringLiteral("script");
        shop.items << item;
    }
    sim::Catalogue catalogue;
    catalogue.shops << shop;
    return catalogue;
}

QString PlainPage(const QString& address) {
    ST_HTTPREQUEST request(address, QString(), 20000);
    ST_HTTPRESPONSE response;
    QString page;
    if (FetchUrl(request, response, 0))
        DecodeBody(response, page, DECODE_GUNZIP);
    return page;
}

} // namespace

class RenderedPagesTest : public QObject {
    Q_OBJECT

    // One marketplace for the whole run: the engine takes its proxy once (loopback addresses of the
    // other tests' servers bypass it).
    std::unique_ptr<sim::MarketSim> m_market;

private slots:
    void initTestCase() {
        m_market = std::make_unique<sim::MarketSim>(ScriptShop());
        QVERIFY(m_market->Start());
        qputenv("http_proxy", m_market->address().toUtf8());
    }
    void cleanupTestCase() {
        qunsetenv("http_proxy");
        m_market.reset();
    }

    void scriptBuiltItemPage() {
        const QString address = QStringLiteral("http://item.taobao.com/item.htm?id=95001");
        const QString plain = PlainPage(address);
        QVERIFY(plain.contains(QStringLiteral("脚本宝贝1")));
        QCOMPARE(later::ItemMainPictures(plain), QStringList()); // a plain fetch sees no picture
        PageRenderer renderer;
        QString html;
        QVERIFY(renderer.Render(address, html, [] { return false; }));
        QCOMPARE(later::ItemMainPictures(html),
                 QStringList({"http://img.alicdn.com/imgextra/i1/95001/1.jpg", "http://img.alicdn.com/imgextra/i1/95001/2.jpg",
                              "http://img.alicdn.com/imgextra/i1/95001/3.jpg"}));
    }

    void stopEndsTheWait() {
        ScriptedServer server;
        // A page that never settles: a new picture every 100 ms.
        server.on("/busy", ScriptedServer::Reply(200,
                                                 "<html><body><script>var n=0;setInterval(function(){var i=document."
                                                 "createElement('img');i.src='/p'+(n++)+'.png';document.body.appendChild(i);},100);"
                                                 "</script></body></html>",
                                                 "Content-Type: text/html\r\n"));
        PageRenderer renderer;
        PageRenderer::Timing timing;
        timing.longest = std::chrono::milliseconds(60000);
        renderer.SetTiming(timing);
        // Asked from another thread, as the engine threads ask; the stop comes after a second.
        QElapsedTimer clock;
        clock.start();
        bool rendered = true;
        bool finished = false;
        std::thread asker([&] {
            QString html;
            rendered = renderer.Render(server.url("/busy"), html, [&] { return clock.elapsed() > 1000; });
            finished = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        asker.join();
        QVERIFY(!rendered);
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

    void loginCookiesGoWithThePage() {
        ScriptedServer server;
        server.on("/who", [](const ScriptedServer::Request& request) {
            return ScriptedServer::Reply(200, "<html><body><p id=\"who\">" + request.header("Cookie") + "</p></body></html>",
                                         "Content-Type: text/html\r\n");
        });
        AddCookieLine(QStringLiteral("127.0.0.1\tFALSE\t/\tFALSE\t0\tsigned_in\tyes-123"));
        PageRenderer renderer;
        QString html;
        QVERIFY(renderer.Render(server.url("/who"), html, [] { return false; }));
        QVERIFY2(html.contains(QStringLiteral("signed_in=yes-123")), qPrintable(html));
    }

    // Through the window: a shop list and item pages built by script are fetched rendered when the
    // plain fetch finds nothing, and their pictures land on disk.
    void windowDownloadsScriptBuiltPages() {
        QTemporaryDir dir;
        QStringList messages;
        auto window = StartTestWindow(dir.path(), [&](const QString& text) {
            messages << text;
            return MessageAnswer::Ok;
        });
        const QString out = dir.path() + QStringLiteral("/out/");
        window->SetControlText(ctl::SavePathBox, out);
        window->SetControlText(ctl::AddressBox, QStringLiteral("http://script.taobao.com/"));
        input::Click(window->Control(ctl::GetAlbumsButton));
        QTRY_COMPARE_WITH_TIMEOUT(window->State().ListFetchState.load(), uint8_t(0), 90000);
        window->WaitForThreads();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        QCOMPARE(window->AlbumGrid()->rowCount(), 1 + 2);
        input::Click(window->Control(ctl::SelectAllBox));
        input::Click(window->Control(ctl::DownloadButton));
        QTRY_COMPARE_WITH_TIMEOUT(window->State().DownloadState.load(), uint8_t(0), 120000);
        window->WaitForThreads();
        QCOMPARE(messages, QStringList());
        for (const QString& album : {QStringLiteral("脚本宝贝1"), QStringLiteral("脚本宝贝2")}) {
            const QStringList files = QDir(out + QStringLiteral("脚本店/首页/") + album).entryList(QDir::Files, QDir::Name);
            QCOMPARE(files, QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg"}));
        }
    }
};

int main(int argc, char** argv) {
    return RunWebEngineTest<RenderedPagesTest>(argc, argv);
}
#include "RenderedPagesTest.moc"
