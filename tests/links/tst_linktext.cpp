// SPDX-License-Identifier: MIT
#include "links/linkimport.h"
#include "links/linktemplates.h"
#include "links/linktext.h"
#include "model/settingsstore.h"
#include "support/stdoutcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

/// One tile in a folder that vanishes; the settings file shows whether anything was saved.
struct Bench
{
    Bench()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Documents"));
        config.setTileItems({TileItem(), TileItem()});
    }
    QUuid tileId() const { return config.tileItems().at(1).id; }
    const QList<TileMenuItem> &links() const { return config.tileItems().at(1).tileMenuItems; }
    QStringList addresses() const
    {
        QStringList all;
        for (const TileMenuItem &link : links())
            all.append(link.itemString);
        return all;
    }
    bool saved()
    {
        return QFile::remove(model::applicationFolder(config) + QStringLiteral("/pondWicket-settings.json"));
    }
    /// The lines reported meanwhile.
    QString import(const QString &path)
    {
        StdoutCapture capture;
        links::importLinksFromPath(config, tileId(), path);
        return capture.lines().join(u'\n');
    }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    }

    const QTemporaryDir dir;
    Config config{dir.filePath(QStringLiteral("Documents")), dir.filePath(QStringLiteral("state"))};
};

class TestLinkText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksOfTextAreUniqueAndNamed();
    void linksGoToTheEndOfTheTileAndAreSavedOnce();
    void importableFiles();
    void importsTextOnly();
    void templates();
};

void TestLinkText::linksOfTextAreUniqueAndNamed()
{
    const QByteArray text = "See example.com, http://me:secret@example.com:80/ä or example.com.\n"
                            "Write to me@example.org; http://[::1]:8080/x, file:///tmp";
    QCOMPARE(links::detectLinks(text).size(), 6);
    const QList<TileMenuItem> items = links::linksFromText(text);
    QStringList rows;
    QSet<QUuid> ids;
    for (const TileMenuItem &item : items) {
        rows.append(item.itemString + QLatin1Char(' ') + item.itemName);
        ids.insert(item.id);
    }
    QCOMPARE(rows.join(QLatin1Char('\n')),
             QStringLiteral("http://example.com example.com\n"
                            "http://me:secret@example.com:80/%C3%A4 example.com\n"
                            "mailto:me@example.org Untitled\n"
                            "http://[::1]:8080/x [::1]\n"
                            "file:///tmp Untitled"));
    QCOMPARE(ids.size(), items.size());
}

void TestLinkText::linksGoToTheEndOfTheTileAndAreSavedOnce()
{
    Bench bench;
    int changes = 0;
    connect(&bench.config, &Config::tileItemsChanged, [&changes] { ++changes; });
    links::appendLinks(bench.config, bench.tileId(), links::linksFromText("a.org b.org"));
    links::appendLinks(bench.config, bench.tileId(), links::linksFromText("a.org"));
    QCOMPARE(bench.addresses().join(QLatin1Char(' ')),
             QStringLiteral("http://a.org http://b.org http://a.org"));
    QCOMPARE(changes, 2);
    QVERIFY(bench.saved());
    links::appendLinks(bench.config, bench.tileId(), {});
    QVERIFY(bench.saved());
    links::appendLinks(bench.config, QUuid::createUuid(), links::linksFromText("c.org"));
    QVERIFY(!bench.saved());
    QCOMPARE(changes, 2);
}

void TestLinkText::importableFiles()
{
    const Bench bench;
    const auto check = [&bench](const char *name, const QByteArray &content, bool importable) {
        QVERIFY2(links::isImportableTextFile(bench.write(QLatin1String(name), content)) == importable, name);
    };
    for (const char *name : {"a.txt", "a.csv", "a.tsv", "a.html", "a.xhtml", "a.js", "a.cpp", "a.sh", "a.vcf",
                             "a.json", "a.svg", "a.css", "a.xml", "a.md", "a.py", "a.rss", "README"})
        check(name, "words\n", true);
    for (const char *name : {"a.rtf", "a.ps", "a.png", "a.xpm", "a.pdf", "a.zip", "a.odt"})
        check(name, "words\n", false);
    check("photo", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false);
    check("bytes", QByteArray("\x01\x02\x03\0\xFF\xFE", 6), false);
    check("run", "#!/bin/sh\nexit\n", true);
}

void TestLinkText::importsTextOnly()
{
    const QString failed = QStringLiteral("Failed to read file: The text is not valid UTF-8.");
    const std::tuple<QString, QByteArray, QString, QString> rows[] = {
        {u"a.md"_qs, "[x](http://a.org/x) <b.org>", u"http://a.org/x http://b.org"_qs, {}},
        {u"a.txt"_qs, "\xEF\xBB\xBFhttp://a.org", u"http://a.org"_qs, {}},
        {u"a.txt"_qs, "", {}, {}},
        {u"a.txt"_qs, QByteArray("\xFF\xFEw\0w\0w\0.\0a\0.\0o\0r\0g\0", 20), {}, failed},
        {u"a.txt"_qs, "a.org \xED\xA0\x80", {}, failed},
        {u"a.txt"_qs, "a.org \xC0\xAF", {}, failed},
        {u"a.png"_qs, "http://a.org", {}, {}}};
    for (const auto &[name, content, addresses, line] : rows) {
        Bench bench;
        const QString lines = bench.import(bench.write(name, content));
        QVERIFY2(bench.addresses().join(u' ') == addresses, content.constData());
        QVERIFY2(line.isEmpty() ? lines.isEmpty() : lines.startsWith(line), qPrintable(lines));
        QVERIFY2(bench.saved() == (line.isEmpty() && name != u"a.png"), content.constData());
    }
    // None of these may be opened: a pipe without a writer would hang the strip.
    Bench bench;
    const QString pipe = bench.dir.filePath(QStringLiteral("pipe.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, bench.dir.path(), bench.dir.filePath(QStringLiteral("none.txt"))}) {
        QCOMPARE(bench.import(path), QString());
        QVERIFY2(!bench.saved(), qPrintable(path));
    }
}

void TestLinkText::templates()
{
    const std::pair<const char *, const char *> rows[] = {
        {"https://", "https://"}, {"mail", "mailto:"}, {"maps", "maps://?q=pizza"},
        {"sms", "sms://"},        {"tel", "tel://"},   {"shortcuts", "shortcuts://run-shortcut?name="},
        {"Mail", "https://"}};
    for (const auto &[key, address] : rows) {
        Bench bench;
        links::addTemplateLink(bench.config, bench.tileId(), QLatin1String(key));
        links::addTemplateLink(bench.config, bench.tileId(), QLatin1String(key));
        QVERIFY2(bench.addresses() == QStringList(2, QLatin1String(address)), key);
        QCOMPARE(bench.links().at(0).itemName, QStringLiteral("(Untitled bookmark)"));
        QVERIFY(bench.links().at(0).id != bench.links().at(1).id);
        QVERIFY(bench.saved());
        links::addTemplateLink(bench.config, QUuid::createUuid(), QLatin1String(key));
        QVERIFY(!bench.saved());
    }
}

QTEST_GUILESS_MAIN(TestLinkText)
#include "tst_linktext.moc"
