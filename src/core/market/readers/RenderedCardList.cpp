// Lists drawn by script (shop lists since about 2022, Taobao search since 2023), read from the rendered
// document without depending on class names, which carry hashes that change with every release:
// the list area is the element with the most children holding item links, and every link there to
// an item or offer page that holds a picture is one album.
#include "market/ListReaders.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

using namespace list_reading;

namespace {

struct Element {
    QString name;
    QString openTag;
    int parent = -1;
    qsizetype start = 0; // just behind the opening tag
    qsizetype end = -1;  // at the closing tag; the page's end when never closed
};

struct ItemLink {
    int element;
    QString key; // kind and id: each item once
    QString href;
    QString picture; // the first picture tag inside the link
};

bool IsVoid(const QString& name) {
    static const QSet<QString> voids = {QStringLiteral("img"),   QStringLiteral("br"),    QStringLiteral("hr"),
                                        QStringLiteral("input"), QStringLiteral("meta"),  QStringLiteral("link"),
                                        QStringLiteral("source"), QStringLiteral("wbr"),  QStringLiteral("area"),
                                        QStringLiteral("base"),  QStringLiteral("col"),   QStringLiteral("embed"),
                                        QStringLiteral("param"), QStringLiteral("track")};
    return voids.contains(name);
}

// "taobao:123", "tmall:123" or "1688:123" for a link to an item or offer page; empty otherwise.
QString ItemKey(const QString& href) {
    static const QRegularExpression item(QStringLiteral("(item\\.taobao\\.com|detail\\.tmall\\.com)/item\\.htm\\?(?:[^#]*[?&])?id=(\\d+)"));
    static const QRegularExpression offer(QStringLiteral("detail\\.1688\\.com/offer/(\\d+)\\.html"));
    const auto itemMatch = item.match(href);
    if (itemMatch.hasMatch())
        return (itemMatch.captured(1).startsWith(u'i') ? QStringLiteral("taobao:") : QStringLiteral("tmall:")) + itemMatch.captured(2);
    const auto offerMatch = offer.match(href);
    return offerMatch.hasMatch() ? QStringLiteral("1688:") + offerMatch.captured(1) : QString();
}

// The document's elements in order, and the item links that hold a picture.
void Tokenize(const QString& page, QList<Element>& elements, QList<ItemLink>& links) {
    static const QRegularExpression tag(QStringLiteral("<!--.*?-->|<(/?)([A-Za-z][\\w:-]*)((?:[^>\"']|\"[^\"]*\"|'[^']*')*)>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QList<int> open;
    QMap<int, int> linkOfElement; // element of an open item link → its index in links
    qsizetype from = 0;
    while (true) {
        // The whole page is checked for valid UTF-16 at the first match only: a check at each would
        // make the pass quadratic.
        const auto match = tag.match(page, from, QRegularExpression::NormalMatch,
                                     from == 0 ? QRegularExpression::NoMatchOption : QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch())
            break;
        from = match.capturedEnd();
        if (match.captured(2).isEmpty())
            continue; // a comment
        const QString name = match.captured(2).toLower();
        if (!match.captured(1).isEmpty()) {
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                if (elements[open[i]].name == name) {
                    for (qsizetype j = open.size() - 1; j >= i; --j)
                        elements[open[j]].end = match.capturedStart();
                    open.resize(i);
                    break;
                }
            }
            continue;
        }
        Element element{name, match.captured(0), open.isEmpty() ? -1 : open.last(), match.capturedEnd()};
        elements << element;
        const int index = int(elements.size() - 1);
        if (name == u"img") {
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                const auto link = linkOfElement.constFind(open[i]);
                if (link != linkOfElement.constEnd() && links[*link].picture.isEmpty())
                    links[*link].picture = element.openTag;
            }
        } else if (name == u"a") {
            const QString href = Attribute(element.openTag, QStringLiteral("href"));
            const QString key = ItemKey(href);
            if (!key.isEmpty()) {
                links << ItemLink{index, key, href, QString()};
                linkOfElement.insert(index, int(links.size() - 1));
            }
        }
        if (name == u"script" || name == u"style") {
            const qsizetype close = page.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
            elements[index].end = close < 0 ? page.size() : close;
            from = close < 0 ? page.size() : close;
            continue;
        }
        if (!IsVoid(name) && !match.captured(3).endsWith(u'/'))
            open << index;
    }
    for (Element& element : elements) {
        if (element.end < 0)
            element.end = page.size();
    }
}

// The child of the ancestor on the way down to the element; -1 when the ancestor is not one.
int ChildToward(const QList<Element>& elements, int ancestor, int element) {
    for (int child = element; child >= 0; child = elements[child].parent) {
        if (elements[child].parent == ancestor)
            return child;
    }
    return -1;
}

// Recommendation modules beside the results (猜你喜欢, 看了又看, …): the elements that hold such a
// heading. Their links are no results.
QSet<int> RecommendationModules(const QString& page, const QList<Element>& elements) {
    static const QRegularExpression heading(
        QStringLiteral("^(猜你喜欢|看了又看|为你推荐|相关推荐|大家都在看|你可能还喜欢|店铺推荐|热销推荐|同店推荐|掌柜推荐)\\W*$"));
    constexpr qsizetype kHeadingLength = 200; // a heading's markup is short: longer elements are not looked at
    QSet<int> modules;
    for (const Element& element : elements) {
        if (element.parent < 0 || element.name == u"a" || element.end - element.start > kHeadingLength)
            continue;
        const QString inner = page.mid(element.start, element.end - element.start);
        // A heading holds text only: an element with links or pictures in it is a module itself.
        if (!inner.contains(QStringLiteral("<a"), Qt::CaseInsensitive) && !inner.contains(QStringLiteral("<img"), Qt::CaseInsensitive) &&
            heading.match(PlainText(inner)).hasMatch())
            modules.insert(element.parent);
    }
    return modules;
}

bool InAny(const QList<Element>& elements, const QSet<int>& modules, int element) {
    for (int e = element; e >= 0; e = elements[e].parent) {
        if (modules.contains(e))
            return true;
    }
    return false;
}

// The element with the most children that hold an item link with a picture.
int ListArea(const QList<Element>& elements, const QList<ItemLink>& links) {
    QMap<int, QSet<int>> children;
    for (const ItemLink& link : links) {
        if (link.picture.isEmpty())
            continue;
        int child = link.element;
        for (int ancestor = elements[child].parent; ancestor >= 0; child = ancestor, ancestor = elements[ancestor].parent)
            children[ancestor].insert(child);
    }
    int best = -1;
    qsizetype most = 0;
    for (auto it = children.constBegin(); it != children.constEnd(); ++it) {
        if (it.value().size() > most) {
            most = it.value().size();
            best = it.key();
        }
    }
    return best;
}

// A card's name: the link's title, else the text of its title element, else the picture's alt,
// else its longest text.
QString CardName(const QString& page, const QList<Element>& elements, int card, const ItemLink& link) {
    QString name = PlainText(Attribute(elements[link.element].openTag, QStringLiteral("title")));
    if (!name.isEmpty())
        return name;
    const Element& whole = elements[card];
    for (int i = card; i < elements.size() && elements[i].start <= whole.end; ++i) {
        if (Attribute(elements[i].openTag, QStringLiteral("class")).contains(QStringLiteral("title"), Qt::CaseInsensitive)) {
            name = PlainText(page.mid(elements[i].start, elements[i].end - elements[i].start));
            if (!name.isEmpty())
                return name;
        }
    }
    name = PlainText(Attribute(link.picture, QStringLiteral("alt")));
    if (!name.isEmpty())
        return name;
    const QStringList texts = page.mid(whole.start, whole.end - whole.start).split(QRegularExpression(QStringLiteral("<[^>]*>")));
    for (const QString& text : texts) {
        if (PlainText(text).size() > name.size())
            name = PlainText(text);
    }
    return name;
}

// The card's sales: "…人付款" and its kin, "已售 …", "月成交 …笔", "月销 …"; else the number of an
// element that says it holds the sales (Tmall rows show the bare number there).
int CardSales(const QString& page, const QList<Element>& elements, int card) {
    static const QRegularExpression sales(QStringLiteral(
        "(\\d+(?:\\.\\d+)?\\s*万?)\\+?\\s*人(?:付款|收货|购买)|(?:已售|月销)\\s*(\\d+(?:\\.\\d+)?\\s*万?)|(\\d+(?:\\.\\d+)?\\s*万?)\\+?\\s*笔"));
    const Element& whole = elements[card];
    const auto match = sales.match(PlainText(page.mid(whole.start, whole.end - whole.start)));
    if (match.hasMatch())
        return SalesNumber(match.captured(1) + match.captured(2) + match.captured(3));
    for (int i = card + 1; i < elements.size() && elements[i].start <= whole.end; ++i) {
        if (Attribute(elements[i].openTag, QStringLiteral("class")).contains(QStringLiteral("sales"), Qt::CaseInsensitive))
            return SalesNumber(PlainText(page.mid(elements[i].start, elements[i].end - elements[i].start)));
    }
    return 0;
}

// Where an element stands: the names and classes of its ancestors and its own.
QString Signature(const QList<Element>& elements, int element) {
    QStringList chain;
    for (int e = element; e >= 0; e = elements[e].parent)
        chain.prepend(elements[e].name + u'.' + Attribute(elements[e].openTag, QStringLiteral("class")).simplified());
    return chain.join(u'/');
}

// The element of the signature that holds an item link with a picture; -1 when none.
int AreaBySignature(const QList<Element>& elements, const QList<ItemLink>& links, const QString& signature) {
    for (const ItemLink& link : links) {
        if (link.picture.isEmpty())
            continue;
        for (int e = elements[link.element].parent; e >= 0; e = elements[e].parent) {
            if (Signature(elements, e) == signature)
                return e;
        }
    }
    return -1;
}

} // namespace

bool ReadRenderedCards(const QString& page, const QUrl& pageAddress, ListedPage& out) {
    QList<Element> elements;
    QList<ItemLink> links;
    Tokenize(page, elements, links);
    const QSet<int> modules = RecommendationModules(page, elements);
    links.removeIf([&](const ItemLink& link) { return InAny(elements, modules, link.element); });
    // A later page is read where the first page had its list: a page without results there has none,
    // whatever else it shows.
    const int area = out.areaHint.isEmpty() ? ListArea(elements, links) : AreaBySignature(elements, links, out.areaHint);
    if (area < 0) {
        // The list's place is there, empty: the list has ended.
        for (int e = 0; e < elements.size() && !out.areaHint.isEmpty() && !out.endOfList; ++e)
            out.endOfList = Signature(elements, e) == out.areaHint;
        return false;
    }
    out.areaHint = Signature(elements, area);
    QSet<QString> seen;
    for (const ItemLink& link : links) {
        const int card = ChildToward(elements, area, link.element);
        if (link.picture.isEmpty() || card < 0 || seen.contains(link.key))
            continue;
        seen.insert(link.key);
        ListedItem item;
        item.address = Resolved(link.href, pageAddress);
        item.cover = CoverPicture(link.picture, QStringLiteral("data-src"), pageAddress);
        item.name = CardName(page, elements, card, link);
        item.sales = CardSales(page, elements, card);
        out.items << item;
    }
    return !out.items.isEmpty();
}
