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
    void importableFiles_data();
    void importableFiles();
    void importsTextOnly_data();
    void importsTextOnly();
    void templates_data();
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

void TestLinkText::importableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("importable");
    const char *yes[] = {"a.txt",  "a.csv", "a.tsv", "a.html", "a.xhtml", "a.js", "a.cpp", "a.sh",  "a.vcf",
                         "a.json", "a.svg", "a.css", "a.xml",  "a.md",    "a.py", "a.rss", "README"};
    for (const char *name : yes)
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray("words\n") << true;
    for (const char *name : {"a.rtf", "a.ps", "a.png", "a.xpm", "a.pdf", "a.zip", "a.odt"})
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray("words\n") << false;
    QTest::newRow("picture by content")
        << QStringLiteral("photo") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("bytes by content")
        << QStringLiteral("bytes") << QByteArray("\x01\x02\x03\0\xFF\xFE", 6) << false;
    QTest::newRow("script by content") << QStringLiteral("run") << QByteArray("#!/bin/sh\nexit\n") << true;
}

void TestLinkText::importableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const Bench bench;
    QTEST(links::isImportableTextFile(bench.write(name, content)), "importable");
}

void TestLinkText::importsTextOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("line");
    QTest::newRow("markdown") << "a.md" << QByteArray("[x](http://a.org/x) <b.org>")
                              << "http://a.org/x http://b.org"
                              << "";
    QTest::newRow("byte-order mark") << "a.txt" << QByteArray("\xEF\xBB\xBFhttp://a.org") << "http://a.org"
                                     << "";
    QTest::newRow("empty") << "a.txt" << QByteArray() << ""
                           << "";
    QTest::newRow("no links") << "a.txt" << QByteArray("nothing") << ""
                              << "";
    const QString failed = QStringLiteral("Failed to read file: The text is not valid UTF-8.");
    QTest::newRow("UTF-16") << "a.txt" << QByteArray("\xFF\xFEw\0w\0w\0.\0a\0.\0o\0r\0g\0", 20) << ""
                            << failed;
    QTest::newRow("surrogate") << "a.txt" << QByteArray("a.org \xED\xA0\x80") << "" << failed;
    QTest::newRow("overlong") << "a.txt" << QByteArray("a.org \xC0\xAF") << "" << failed;
    QTest::newRow("picture") << "a.png" << QByteArray("http://a.org") << ""
                             << "";
}

void TestLinkText::importsTextOnly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    Bench bench;
    StdoutCapture capture;
    links::importLinksFromPath(bench.config, bench.tileId(), bench.write(name, content));
    const QStringList lines = capture.lines();
    QTEST(bench.addresses().join(QLatin1Char(' ')), "addresses");
    QCOMPARE(lines.join(QLatin1Char('\n')).left(line.size() ? line.size() : 1000), line);
    QCOMPARE(bench.saved(), line.isEmpty() && name != QLatin1String("a.png"));

    // Neither of these may be opened: a pipe without a writer would hang the strip.
    const QString pipe = bench.dir.filePath(QStringLiteral("pipe.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {pipe, bench.dir.path(), bench.dir.filePath(QStringLiteral("none.txt"))})
        links::importLinksFromPath(bench.config, bench.tileId(), path);
    QCOMPARE(capture.lines(), QStringList());
    QVERIFY(!bench.saved());
}

void TestLinkText::templates_data()
{
    QTest::addColumn<QLatin1String>("key");
    QTest::addColumn<QString>("address");
    const std::pair<const char *, const char *> rows[] = {
        {"https://", "https://"}, {"mail", "mailto:"}, {"maps", "maps://?q=pizza"},
        {"sms", "sms://"},        {"tel", "tel://"},   {"shortcuts", "shortcuts://run-shortcut?name="},
        {"Mail", "https://"}};
    for (const auto &[key, address] : rows)
        QTest::newRow(key) << QLatin1String(key) << QString::fromLatin1(address);
}

void TestLinkText::templates()
{
    QFETCH(QLatin1String, key);
    QFETCH(QString, address);
    Bench bench;
    links::addTemplateLink(bench.config, bench.tileId(), key);
    links::addTemplateLink(bench.config, bench.tileId(), key);
    QCOMPARE(bench.addresses(), QStringList({address, address}));
    QCOMPARE(bench.links().at(0).itemName, QStringLiteral("(Untitled bookmark)"));
    QVERIFY(bench.links().at(0).id != bench.links().at(1).id);
    QVERIFY(bench.saved());
    links::addTemplateLink(bench.config, QUuid::createUuid(), key);
    QVERIFY(!bench.saved());
}

QTEST_GUILESS_MAIN(TestLinkText)
#include "tst_linktext.moc"
