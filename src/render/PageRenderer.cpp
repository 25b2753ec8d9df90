#include "PageRenderer.h"

#include "BrowserProfile.h"
#include "WebCookies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <condition_variable>
#include <mutex>

struct PageRenderer::Job {
    QString address;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    bool cancelled = false;
    QString html;

    void Finish(bool success, const QString& text) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (done)
                return;
            done = true;
            ok = success;
            html = text;
        }
        finished.notify_all();
    }
    bool Cancelled() {
        const std::lock_guard<std::mutex> guard(lock);
        return cancelled;
    }
};

namespace {

// How many distinct pictures the document shows: the settling test watches this number.
int PictureCount(const QString& html) {
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*\\bsrc=\"([^\"]+)\""),
                                        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> seen;
    for (auto it = img.globalMatch(html); it.hasNext();)
        seen.insert(it.next().captured(1));
    return int(seen.size());
}

// Run in the page's own world before its scripts: keeps the answers of the sites' data services
// ("/h5/mtop.…") that the page's scripts receive, by XHR, by fetch or as JSONP (the callback named in
// the address of a data script is wrapped when the script is added), in window.__vantrelAnswers. The
// page cannot sign such a request for the program, but it receives the answers all the same.
const char* const kDataAnswerCapture = R"JS(
(function () {
  if (window.__vantrelAnswers) return;
  var answers = [];
  Object.defineProperty(window, '__vantrelAnswers', {value: answers});
  function isData(url) { return typeof url === 'string' && url.indexOf('/h5/mtop.') >= 0; }
  function keep(value) {
    try {
      if (typeof value === 'string') {
        var jsonp = /^\s*[\w$.]+\(([\s\S]*)\)\s*;?\s*$/.exec(value);
        value = JSON.parse(jsonp ? jsonp[1] : value);
      }
      if (value && typeof value === 'object' && answers.length < 100) answers.push(value);
    } catch (e) {}
  }
  var open = XMLHttpRequest.prototype.open, send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.open = function (method, url) {
    this.__vantrelUrl = String(url);
    return open.apply(this, arguments);
  };
  XMLHttpRequest.prototype.send = function () {
    var xhr = this;
    if (isData(xhr.__vantrelUrl))
      xhr.addEventListener('load', function () {
        try { keep(xhr.responseType === 'json' ? xhr.response : xhr.responseText); } catch (e) {}
      });
    return send.apply(this, arguments);
  };
  if (window.fetch) {
    var fetchFirst = window.fetch;
    window.fetch = function (input) {
      var url = typeof input === 'string' ? input : (input && input.url);
      var answer = fetchFirst.apply(this, arguments);
      if (isData(String(url)))
        answer.then(function (r) { return r.clone().text(); }).then(keep, function () {});
      return answer;
    };
  }
  function wrapCallback(node) {
    try {
      if (!node || node.tagName !== 'SCRIPT' || !isData(node.src)) return;
      var name = /[?&]callback=([A-Za-z_$][\w$]*)/.exec(node.src);
      var callback = name && window[name[1]];
      if (typeof callback !== 'function' || callback.__vantrelKept) return;
      var kept = function (value) { keep(value); return callback.apply(this, arguments); };
      kept.__vantrelKept = true;
      window[name[1]] = kept;
    } catch (e) {}
  }
  ['appendChild', 'insertBefore'].forEach(function (method) {
    var original = Node.prototype[method];
    Node.prototype[method] = function (node) { wrapCallback(node); return original.apply(this, arguments); };
  });
  ['append', 'prepend'].forEach(function (method) {
    var original = Element.prototype[method];
    Element.prototype[method] = function () {
      for (var i = 0; i < arguments.length; ++i) wrapCallback(arguments[i]);
      return original.apply(this, arguments);
    };
  });
})();
)JS";

// The data objects the page's script context holds that the list readers understand: the known
// page configurations, data-call answers ("api": "mtop.…") the page kept, and the answers the
// capture above kept (each as "__vantrelAnswers"). One JSON array.
const char* const kScriptContextScript = R"JS(
(function () {
  var names = ['g_page_config', 'pageConfig', '__ICE_APP_CONTEXT__', '__INIT_DATA'];
  var out = [];
  Object.keys(window).forEach(function (name) {
    try {
      var value = window[name];
      if (!value || typeof value !== 'object' || value === window || value.nodeType) return;
      var call = typeof value.api === 'string' && value.api.indexOf('mtop.') === 0 && value.data;
      if (names.indexOf(name) < 0 && !call) return;
      var json = JSON.stringify(value);
      if (json && json.length < 16000000)
        out.push('{"name":' + JSON.stringify(name) + ',"value":' + json.replace(/</g, '\\u003c') + '}');
    } catch (e) {}
  });
  (window.__vantrelAnswers || []).forEach(function (value) {
    try {
      var json = JSON.stringify(value);
      if (json && json.length < 16000000)
        out.push('{"name":"__vantrelAnswers","value":' + json.replace(/</g, '\\u003c') + '}');
    } catch (e) {}
  });
  return '[' + out.join(',') + ']';
})()
)JS";

// The rendered document with the script context's data objects behind it, where the readers look
// for them (see text/PageJson.h).
void FinishWithScriptContext(QWebEnginePage* page, const QString& html, const std::function<void(bool, const QString&)>& end) {
    page->runJavaScript(QString::fromUtf8(kScriptContextScript), [html, end](const QVariant& objects) {
        const QString json = objects.toString();
        if (json.size() <= 2)
            end(true, html);
        else
            end(true, html + QStringLiteral("\n<script type=\"application/json\" data-vantrel-context>") + json + QStringLiteral("</script>\n"));
    });
}

} // namespace

void UseEnvironmentProxy() {
    const QUrl proxy(qEnvironmentVariable("http_proxy"));
    if (proxy.isValid() && !proxy.host().isEmpty())
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(), quint16(proxy.port(80))));
    else
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

PageRenderer::PageRenderer(QObject* parent) : QObject(parent) {}

PageRenderer::~PageRenderer() = default;

bool PageRenderer::Render(const QString& address, QString& html, const std::function<bool()>& stopped) {
    auto job = std::make_shared<Job>();
    job->address = address;
    const auto cancel = [&] {
        const std::lock_guard<std::mutex> guard(job->lock);
        job->cancelled = true;
    };
    // A clock of the waiting side's own: a page whose script never lets the engine answer ends the
    // wait at the limit all the same.
    QElapsedTimer waited;
    waited.start();
    const qint64 limit = m_timing.longest.count() + kAnswerGrace.count();
    if (QThread::currentThread() == thread()) {
        // On the engine's own thread: its events run here while the page loads.
        Start(job);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (stopped() || waited.elapsed() > limit)
                cancel();
            const std::lock_guard<std::mutex> guard(job->lock);
            if (job->done || job->cancelled)
                loop.quit();
        });
        check.start(50);
        loop.exec();
    } else {
        QMetaObject::invokeMethod(this, [this, job] { Start(job); }, Qt::QueuedConnection);
        std::unique_lock<std::mutex> guard(job->lock);
        while (!job->done && !job->cancelled) {
            job->finished.wait_for(guard, std::chrono::milliseconds(100));
            if (!job->done && (stopped() || waited.elapsed() > limit))
                job->cancelled = true; // the engine side ends the page at its next look
        }
    }
    const std::lock_guard<std::mutex> guard(job->lock);
    if (!job->ok || job->cancelled)
        return false;
    html = job->html;
    return true;
}

void PageRenderer::Start(const std::shared_ptr<Job>& job) {
    UseEnvironmentProxy();
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    BridgeCookies(profile); // the login window's sign-in goes with the page
    PresentAsBrowser(profile);
    auto* page = new QWebEnginePage(profile, this);
    QWebEngineScript capture;
    capture.setName(QStringLiteral("vantrel-data-answers"));
    capture.setSourceCode(QString::fromUtf8(kDataAnswerCapture));
    capture.setInjectionPoint(QWebEngineScript::DocumentCreation);
    capture.setWorldId(QWebEngineScript::MainWorld);
    capture.setRunsOnSubFrames(false);
    page->scripts().insert(capture);
    auto* poll = new QTimer(page);
    poll->setInterval(int(m_timing.poll.count()));
    struct Progress {
        QElapsedTimer sinceStart;
        QElapsedTimer sinceChange;
        int pictures = -1;
        bool loaded = false;
        bool looking = false;
    };
    auto progress = std::make_shared<Progress>();
    progress->sinceStart.start();
    const Timing timing = m_timing;
    const auto end = [job, page](bool ok, const QString& html) {
        job->Finish(ok, html);
        page->deleteLater();
    };
    connect(page, &QWebEnginePage::loadFinished, page, [progress, poll, end](bool ok) {
        if (!ok && !progress->loaded) {
            end(false, QString());
            return;
        }
        progress->loaded = true;
        progress->sinceChange.start();
        poll->start();
    });
    connect(poll, &QTimer::timeout, page, [page, poll, progress, timing, job, end] {
        if (job->Cancelled()) {
            end(false, QString());
            return;
        }
        if (progress->looking)
            return;
        progress->looking = true;
        page->toHtml([page, poll, progress, timing, end](const QString& html) {
            progress->looking = false;
            const int pictures = PictureCount(html);
            if (pictures != progress->pictures) {
                progress->pictures = pictures;
                progress->sinceChange.restart();
            }
            const bool settled = progress->sinceChange.elapsed() >= timing.quiet.count();
            if (settled || progress->sinceStart.elapsed() >= timing.longest.count()) {
                poll->stop();
                progress->looking = true; // the page is ending: no further look
                FinishWithScriptContext(page, html, end);
            }
        });
    });
    // Also a page that never finishes loading ends within the upper bound.
    auto* deadline = new QTimer(page);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, page, [page, progress, end] {
        if (progress->loaded)
            return; // the poll decides
        page->toHtml([end](const QString& html) { end(!html.isEmpty(), html); });
    });
    deadline->start(int(m_timing.longest.count()));
    auto* cancelWatch = new QTimer(page);
    connect(cancelWatch, &QTimer::timeout, page, [job, end] {
        if (job->Cancelled())
            end(false, QString());
    });
    cancelWatch->start(100);
    page->load(QUrl(job->address));
}
