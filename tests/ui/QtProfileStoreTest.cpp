#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
constexpr int kManyKeys = 60;

// A literal's bytes, embedded NULs included.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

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
        // Tells the parent both value sets have been saved; its kill lands from here on.
        if (round == 1) {
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    }
}

// Child of the concurrent-save test: one value per save, each save from a fresh store.
int CommitMany(const char* fileName, const std::string& prefix) {
    for (int i = 0; i < kManyKeys; ++i) {
        QtProfileStore store{QString::fromLocal8Bit(fileName)};
        store.WriteProfileInt("Configuration", prefix + std::to_string(i), i);
        if (!store.Commit()) return 1;
    }
    return 0;
}

// Child of the read-only test: 3 when the save fails, 0 when it wrongly succeeds.
int CommitUnprivileged(const char* fileName) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 1;
    QtProfileStore store{QString::fromLocal8Bit(fileName)};
    if (store.GetProfileInt("Configuration", "NoBalls", 0) != 3) return 2;
    store.WriteProfileInt("Configuration", "NoBalls", 7);
    return store.Commit() ? 0 : 3;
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

    void damagedLinesCostOnlyThemselves_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<uint>("balls");
        QTest::newRow("binary") << Bytes("[Configuration]\nNoBalls=3\n\0\x01\xff\xfe\n") << 3u;
        QTest::newRow("open group") << Bytes("[Configuration\nNoBalls=3\n") << 3u;
        QTest::newRow("serialised garbage")
            << Bytes("[Configuration]\nNoBalls=@Variant(\0\0\0\x7f\xff\xff\xff\xff)\n") << 8u;
    }
    void damagedLinesCostOnlyThemselves() {
        QFETCH(QByteArray, content);
        QFETCH(uint, balls);
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        WriteFile(name, content);
        std::unique_ptr<QtProfileStore> store;
        const QByteArray warnings = CaptureStderr(dir.filePath("stderr"), [&] {
            store = std::make_unique<QtProfileStore>(name);
            store->GetProfileString("Configuration", "BaExp", "3");
        });
        QVERIFY(store->Damaged());
        QCOMPARE(store->GetProfileInt("Configuration", "NoBalls", 8), balls);
        QCOMPARE(warnings.count('\n'), 1);
        QVERIFY(warnings.contains(QFile::encodeName(name)));

        // Saving changes what was written and keeps the damaged line as it was.
        store->WriteProfileInt("Configuration", "NoLights", 5);
        QVERIFY(store->Commit());
        QtProfileStore reread(name);
        QCOMPARE(reread.GetProfileInt("Configuration", "NoLights", 3), 5u);
        QCOMPARE(reread.GetProfileInt("Configuration", "NoBalls", 8), balls);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        for (const QByteArray& line : content.split('\n')) QVERIFY(saved.contains(line));
    }

    // One broken header among good lines: every readable value reads, and saving the
    // dialog's values keeps the keys and groups of other owners.
    void brokenHeaderLosesNothingOnSave() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        WriteFile(name,
                  "; kept comment\n[Configuration]\nNoBalls=12\nMine=yes\r\n\n[Broken\nx=1\n"
                  "[Other]\nkey=\"a, b\"\n");
        QtProfileStore store(name);
        QCOMPARE(store.GetProfileInt("Configuration", "NoBalls", 8), 12u);
        QCOMPARE(store.GetProfileString("Other", "key", ""), std::string("a, b"));
        store.WriteProfileInt("Configuration", "NoBalls", 20);
        store.WriteProfileInt("Configuration", "NoLights", 4);
        store.WriteProfileString("Fresh", "v", "x;y");
        QVERIFY(store.Commit());
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("; kept comment\n[Configuration]\nNoBalls=20\nMine=yes\r\nNoLights=4\n"
                            "\n[Broken\nx=1\n[Other]\nkey=\"a, b\"\n\n[Fresh]\nv=\"x;y\"\n"));
        QtProfileStore reread(name);
        QCOMPARE(reread.GetProfileString("Fresh", "v", ""), std::string("x;y"));
    }

    // A symlinked file is written through: the link stays, the target keeps its mode.
    void symlinkIsWrittenThroughKeepingPermissions() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const QString target = dir.filePath("real/settings.ini");
        const QString link = dir.filePath("q.conf");
        WriteFile(target, "[Configuration]\nNoBalls=3\n");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(QFile::link(target, link));
        QtProfileStore store(link);
        store.WriteProfileInt("Configuration", "NoBalls", 9);
        QVERIFY(store.Commit());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QtProfileStore(target).GetProfileInt("Configuration", "NoBalls", 0), 9u);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, 0640u);
        QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files), QStringList({"settings.ini"}));
    }

    // A write that runs out of room (a file-size limit stands in for a full disk) leaves
    // the old file, no temporary file, and a reason.
    void fullDiskKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        const QByteArray original = "[Configuration]\nNoBalls=3\n";
        WriteFile(name, original);
        QtProfileStore store(name);
        store.WriteProfileString("Configuration", "Long", std::string(4096, 'x'));
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        bool committed = true;
        const QByteArray warnings =
            CaptureStderr(dir.filePath("stderr"), [&] { committed = store.Commit(); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, oldHandler);
        QVERIFY(!committed);
        QVERIFY(!store.LastError().empty());
        QVERIFY(warnings.contains("not saved"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        QCOMPARE(QDir(dir.path()).entryList({"q.conf*"}, QDir::Files), QStringList({"q.conf"}));
        // The values stay pending: a later save with room writes them.
        QVERIFY(store.Commit());
        QCOMPARE(QtProfileStore(name).GetProfileString("Configuration", "Long", "").size(), 4096u);
    }

    // In a folder the user may not write to: a clear failure and the old file intact.
    // Root may write anywhere, so the save runs in a child that gives up root first.
    void readOnlyFolderKeepsTheOldFile() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("ro"));
        const QString name = dir.filePath("ro/q.conf");
        const QByteArray original = "[Configuration]\nNoBalls=3\n";
        WriteFile(name, original);
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("ro")).constData(), 0555) == 0);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--commit-unprivileged", name});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitCode(), 3);  // Commit failed, as it must
        QVERIFY(child.readAllStandardError().contains("not saved"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        ::chmod(QFile::encodeName(dir.filePath("ro")).constData(), 0755);
    }

    // Anything but a regular file where the settings file belongs (after following links)
    // is unreadable: defaults, one line that says what is there, and a save that refuses
    // to replace it. Opening a FIFO would wait for a writer; the alarm ends a hang.
    void notAFileIsUnreadableWithoutOpening_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("cause");
        QTest::newRow("fifo") << "fifo" << QByteArray("it is not a regular file");
        QTest::newRow("link to a fifo") << "link" << QByteArray("it is not a regular file");
        QTest::newRow("directory") << "directory" << QByteArray("it is a directory");
    }
    void notAFileIsUnreadableWithoutOpening() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, cause);
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        const QByteArray path = QFile::encodeName(name);
        if (kind == "directory") {
            QVERIFY(QDir(dir.path()).mkdir("q.conf"));
        } else {
            const QByteArray fifo =
                QFile::encodeName(dir.filePath(kind == "link" ? "f" : "q.conf"));
            QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
            if (kind == "link") QVERIFY(QFile::link(dir.filePath("f"), name));
        }
        std::unique_ptr<QtProfileStore> store;
        ::alarm(20);
        const QByteArray warnings = CaptureStderr(
            dir.filePath("stderr"), [&] { store = std::make_unique<QtProfileStore>(name); });
        ::alarm(0);
        QCOMPARE(warnings, "quorvane: the settings file " + path + " is unreadable (" + cause +
                               "); using the defaults.\n");
        QVERIFY(store->Damaged());
        QCOMPARE(store->GetProfileInt("Configuration", "NoBalls", 8), 8u);

        store->WriteProfileInt("Configuration", "NoBalls", 9);
        ::alarm(20);
        bool committed = true;
        CaptureStderr(dir.filePath("stderr"), [&] { committed = store->Commit(); });
        ::alarm(0);
        QVERIFY(!committed);
        QCOMPARE(QByteArray::fromStdString(store->LastError()),
                 "cannot read " + path + ": " + cause);
        const QFileInfo after(name);
        QVERIFY(kind == "directory" ? after.isDir() : !after.isFile());
    }

    // A save whose lock another process holds gives up after the wait it was given,
    // calling the hook meanwhile, and leaves the file and the pending values as they were.
    void heldLockEndsTheSaveInBoundedTime() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        const QByteArray original = "[Configuration]\nNoBalls=3\n";
        WriteFile(name, original);
        // flock locks belong to the open file: a second open in this process contends.
        const int held = ::open(QFile::encodeName(dir.filePath(".q.conf.lock")).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        QVERIFY(::flock(held, LOCK_EX) == 0);

        QtProfileStore store(name);
        store.WriteProfileInt("Configuration", "NoBalls", 7);
        int calls = 0;
        store.SetLockWait(std::chrono::milliseconds(300), [&] { return ++calls > 0; });
        bool committed = true;
        CaptureStderr(dir.filePath("stderr"), [&] { committed = store.Commit(); });
        QVERIFY(!committed);
        QVERIFY(calls > 1);
        QCOMPARE(store.LastError(),
                 std::string("they are in use by another program; try again in a moment"));
        // A hook that says stop ends the wait at once.
        calls = 0;
        store.SetLockWait(std::chrono::hours(1), [&] { return ++calls < 3; });
        CaptureStderr(dir.filePath("stderr"), [&] { committed = store.Commit(); });
        QVERIFY(!committed);
        QCOMPARE(calls, 3);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);

        ::close(held);
        QVERIFY(store.Commit());
        QCOMPARE(QtProfileStore(name).GetProfileInt("Configuration", "NoBalls", 0), 7u);
    }

    // Two processes saving different values at the same time: each save merges into
    // what the other wrote, so nothing either of them saved goes missing.
    void concurrentSavesKeepBothWriters() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        QProcess first, second;
        first.start(QCoreApplication::applicationFilePath(), {"--commit-many", name, "A"});
        second.start(QCoreApplication::applicationFilePath(), {"--commit-many", name, "B"});
        QVERIFY(first.waitForFinished(60000));
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        QtProfileStore store(name);
        for (int i = 0; i < kManyKeys; ++i) {
            for (const char* prefix : {"A", "B"}) {
                const std::string key = prefix + std::to_string(i);
                QVERIFY2(store.GetProfileInt("Configuration", key, -1) == static_cast<uint32_t>(i),
                         key.c_str());
            }
        }
    }

    void leftoversOfInterruptedSavesAreRemoved() {
        QTemporaryDir dir;
        const QString name = dir.filePath("q.conf");
        WriteFile(dir.filePath("q.conf.a1B2c3"), "half a save");
        WriteFile(dir.filePath("q.conf.bak"), "the user's own");
        QtProfileStore store(name);
        store.WriteProfileInt("Configuration", "NoBalls", 4);
        QVERIFY(store.Commit());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"q.conf", "q.conf.bak"}));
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
            // Counted from the child's first saves, not its start: a slow start-up
            // (a sanitized build) would otherwise have every kill land before any save.
            QVERIFY(child.waitForReadyRead(60000));
            QThread::msleep(random->bounded(120));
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
    if (argc > 3 && std::strcmp(argv[1], "--commit-many") == 0) return CommitMany(argv[2], argv[3]);
    if (argc > 2 && std::strcmp(argv[1], "--commit-unprivileged") == 0)
        return CommitUnprivileged(argv[2]);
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
