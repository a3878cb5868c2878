#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "platform/qt/QtProfileStore.h"

namespace {

constexpr int kLoopKeys = 40;

void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs `body` with stderr sent to a file; returns what was written.
template <typename F>
QByteArray CaptureStderr(const QString& path, F&& body) {
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    dup2(fileno(file), 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    QFile read(path);
    read.open(QIODevice::ReadOnly);
    return read.readAll();
}

// The child of the killed-save test: saves one of two complete sets of values, alternately,
// as fast as it can, until it is killed.
int CommitLoop(const char* fileName) {
    for (int round = 0;; ++round) {
        QtProfileStore store{QString::fromLocal8Bit(fileName)};
        const std::string value = round % 2 ? "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb" : "a";
        for (int i = 0; i < kLoopKeys; ++i)
            store.WriteProfileString("Configuration", "Key" + std::to_string(i), value);
        store.Commit();
    }
}

}  // namespace

class QtProfileStoreTest : public QObject {
    Q_OBJECT

private slots:
    void storesInTheCompanyFolderUnderXdgConfigHome() {
        QtProfileStore store("Tessary Screen Savers.", "quorvane");
        QCOMPARE(store.FileName(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tessary Screen Savers./quorvane.conf");
        QVERIFY(store.WriteProfileInt("Configuration", "NoBalls", 12));
        QVERIFY(store.Commit());
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tessary Screen Savers.",
                           "quorvane");
        QCOMPARE(settings.value("Configuration/NoBalls").toString(), QString("12"));
    }

    void integersWithProfileSemantics() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        WriteFile(name,
                  "[Configuration]\nA=7\nB=-1\nC=4294967295\nD=4294967296\nE=12abc\nF=\nG= 42 "
                  "\nH=-2147483649\nS=\"1,5\"\nT=1,5\n");
        QtProfileStore store(name);
        struct Case {
            const char* name;
            uint32_t expected;
        } cases[] = {{"A", 7},  {"B", 4294967295u}, {"C", 4294967295u}, {"D", 99},      {"E", 99},
                     {"F", 99}, {"G", 42},          {"H", 99},          {"Missing", 99}};
        for (const auto& c : cases)
            QVERIFY2(store.GetProfileInt("Configuration", c.name, 99) == c.expected, c.name);
        QCOMPARE(store.GetProfileString("Configuration", "S", "x"), std::string("1,5"));
        QCOMPARE(store.GetProfileString("Configuration", "T", "x"), std::string("1,5"));
        QCOMPARE(store.GetProfileString("Configuration", "Missing", "5"), std::string("5"));
        QCOMPARE(store.GetProfileInt("Other", "A", 3), 3u);
    }

    void writesWaitForCommitAndKeepEverythingElse() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        const QByteArray original =
            "[General]\ntop=1\n\n[Configuration]\nNoBalls=5\nUnknown=kept\n\n[Other]\n"
            "colour=\"red, green\"\nlist=a, b\n";
        WriteFile(name, original);
        QtProfileStore store(name);
        store.WriteProfileInt("Configuration", "NoBalls", -1);
        store.WriteProfileString("Configuration", "BaRadMin", "5.000000");
        // Readers of this run see the new values; the file does not, yet.
        QCOMPARE(store.GetProfileInt("Configuration", "NoBalls", 0), 4294967295u);
        {
            QFile file(name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), original);
        }
        QVERIFY(store.Commit());

        QSettings settings(name, QSettings::NativeFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value("Configuration/NoBalls").toString(), QString("-1"));
        QCOMPARE(settings.value("Configuration/BaRadMin").toString(), QString("5.000000"));
        QCOMPARE(settings.value("Configuration/Unknown").toString(), QString("kept"));
        QCOMPARE(settings.value("top").toString(), QString("1"));
        QCOMPARE(settings.value("Other/colour").toString(), QString("red, green"));
        QCOMPARE(settings.value("Other/list").toStringList(), QStringList({"a", "b"}));
        QtProfileStore again(name);
        QCOMPARE(again.GetProfileInt("Configuration", "NoBalls", 0), 4294967295u);
        QCOMPARE(again.GetProfileString("Configuration", "BaRadMin", ""), std::string("5.000000"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"q.conf"}));
    }

    void damagedFileGivesDefaultsWithOneWarning_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary") << QByteArray("[Configuration]\nNoBalls=3\n\0\x01\xff\xfe", 30);
        QTest::newRow("open group") << QByteArray("[Configuration\nNoBalls=3\n");
        QTest::newRow("serialised garbage")
            << QByteArray("[Configuration]\nNoBalls=@Variant(\0\0\0\x7f\xff\xff\xff\xff)\n", 47);
    }
    void damagedFileGivesDefaultsWithOneWarning() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        WriteFile(name, content);
        std::unique_ptr<QtProfileStore> store;
        uint32_t balls = 0;
        const QByteArray warnings = CaptureStderr(dir.filePath("stderr"), [&] {
            store = std::make_unique<QtProfileStore>(name);
            balls = store->GetProfileInt("Configuration", "NoBalls", 8);
            store->GetProfileString("Configuration", "BaExp", "3");
            store->GetProfileInt("Configuration", "NoLights", 3);
        });
        QVERIFY(store->Damaged());
        QCOMPARE(balls, 8u);
        QCOMPARE(store->GetProfileString("Configuration", "BaExp", "3"), std::string("3"));
        QCOMPARE(warnings.count('\n'), 1);
        QVERIFY(warnings.contains(QFile::encodeName(name)));

        // Saving over it gives a sound file with the new values.
        store->WriteProfileInt("Configuration", "NoBalls", 20);
        QVERIFY(store->Commit());
        QtProfileStore reread(name);
        QVERIFY(!reread.Damaged());
        QCOMPARE(reread.GetProfileInt("Configuration", "NoBalls", 8), 20u);
    }

    // A save killed at any moment leaves the old file or the new one, never a mixture.
    void killedSaveLeavesOldOrNewFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        {
            QtProfileStore first(name);
            for (int i = 0; i < kLoopKeys; ++i)
                first.WriteProfileString("Configuration", "Key" + std::to_string(i), "a");
            QVERIFY(first.Commit());
        }
        auto* random = QRandomGenerator::global();
        int sawB = 0;
        for (int attempt = 0; attempt < 25; ++attempt) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--commit-loop", name});
            QVERIFY(child.waitForStarted());
            QThread::msleep(30 + random->bounded(120));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());

            // A fresh name each time: QSettings caches files by name.
            const QString copy = dir.filePath(QString("check%1.conf").arg(attempt));
            QVERIFY(QFile::copy(name, copy));
            QSettings settings(copy, QSettings::NativeFormat);
            QCOMPARE(settings.status(), QSettings::NoError);
            const QString value = settings.value("Configuration/Key0").toString();
            QVERIFY2(value == "a" || value.startsWith("bbb"), qPrintable(value));
            for (int i = 0; i < kLoopKeys; ++i)
                QCOMPARE(settings.value(QString("Configuration/Key%1").arg(i)).toString(), value);
            sawB += value != "a";
        }
        // The child did get to save: some runs ended on the other set of values.
        QVERIFY(sawB > 0);
    }
};

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--commit-loop") == 0) {
        QCoreApplication app(argc, argv);
        return CommitLoop(argv[2]);
    }
    // Never touch the user's own settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    QtProfileStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtProfileStoreTest.moc"
