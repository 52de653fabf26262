// SPDX-License-Identifier: MIT
#include "onetile.h"

#include "links/linkimport.h"
#include "links/linktext.h"

#include <sys/stat.h>

class TestLinkText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksOfTextAreUniqueAndNamed()
    {
        const QByteArray text = "See example.com, http://me:secret@example.com:80/ä or example.com.\n"
                                "Write to me@example.org; http://[::1]:8080/x, file:///tmp";
        QCOMPARE(links::detectLinks(text).size(), 6);
        QStringList rows;
        QSet<QUuid> ids;
        for (const TileMenuItem &item : links::linksFromText(text)) {
            rows.append(item.itemString + u' ' + item.itemName);
            ids.insert(item.id);
        }
        const QStringList expected = {u"http://example.com example.com"_qs,
                                      u"http://me:secret@example.com:80/%C3%A4 example.com"_qs,
                                      u"mailto:me@example.org Untitled"_qs, u"http://[::1]:8080/x [::1]"_qs,
                                      u"file:///tmp Untitled"_qs};
        QCOMPARE(rows, expected);
        QCOMPARE(ids.size(), rows.size());
    }

    void importsTextOnly()
    {
        const std::tuple<const char *, QByteArray, const char *, bool> rows[] = {
            {"a.md", "[x](http://a.org/x) <b.org>", "http://a.org/x http://b.org", true},
            {"a.txt", "\xEF\xBB\xBFhttp://a.org", "http://a.org", true},
            {"a.txt", QByteArray("\xFF\xFEw\0w\0w\0.\0a\0.\0o\0r\0g\0", 20), "", false},
            {"a.txt", "", "", true},
            {"a.txt", "a.org \xED\xA0\x80", "", false},
            {"a.txt", "a.org \xC0\xAF", "", false},
            {"a.html", "a.org", "http://a.org", true},
            {"a.json", "a.org", "http://a.org", true},
            {"a.vcf", "a.org", "http://a.org", true},
            {"README", "a.org", "http://a.org", true}};
        const auto import = [](OneTile &tile, const QString &path) {
            StdoutCapture capture;
            links::importLinksFromPath(tile.config, tile.id, path);
            return capture.lines().join(u'\n');
        };
        for (const auto &[name, content, addresses, valid] : rows) {
            OneTile tile;
            const QString lines = import(tile, tile.make(QLatin1String(name), content));
            QVERIFY2(tile.addresses().join(u' ') == QLatin1String(addresses), content.constData());
            QVERIFY2(valid ? lines.isEmpty()
                           : lines.startsWith(u"Failed to read file: The text is not valid UTF-8."),
                     qPrintable(lines));
            QVERIFY2(tile.saved() == valid, content.constData());
        }
        // None of these may be opened: a pipe without a writer would hang the strip.
        OneTile tile;
        QCOMPARE(::mkfifo(QFile::encodeName(tile.at(u"pipe.txt"_qs)).constData(), 0600), 0);
        tile.make(u"photo"_qs, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR http://a.org", 29));
        for (const char *name : {"a.png", "a.pdf", "a.rtf", "a.odt"})
            tile.make(QLatin1String(name), "http://a.org");
        for (const QString &name : u"pipe.txt . none.txt photo a.png a.pdf a.rtf a.odt"_qs.split(u' ')) {
            QCOMPARE(import(tile, tile.at(name)), QString());
            QVERIFY2(!tile.saved(), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestLinkText)
#include "tst_linktext.moc"
