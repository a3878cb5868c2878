/*
 * Each test runs the real configuration path against a profile store, drives the dialog through a
 * callback, and then compares what the store or the file on disk holds. RunConfiguration blocks
 * inside the modal dialog, so a callback has to be queued beforehand and must close the dialog
 * itself. The display modes, alerts and dialog resources are fakes that are rebuilt around every
 * test function and data row. Some tests use an in-memory store that counts writes and commits,
 * while others use real files in temporary directories.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app/linux/SaverApp.h"
#include "config/qt/ConfigDialog.h"
#include "config/qt/ToggleButton.h"
#include "platform/qt/QtProfileStore.h"
#include "settings/OverrideProfileStore.h"
#include "settings/Settings.h"
#include "tests/support/FakeDisplayModes.h"
#include "tests/support/MemoryProfileStore.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/ui/FakeDialogResources.h"

// The configuration run as the program does it: SaverApp with "/c", the modal dialog,
// and whatever the store holds afterwards.
class ConfigSaveTest : public QObject {
    Q_OBJECT

    QTemporaryDir configHome;
    std::unique_ptr<FakeDialogResources> res;
    std::unique_ptr<RecordingAlerts> alerts;
    // The same object is registered globally in init and passed to SaverApp as a raw pointer, so
    // it must outlive both uses.
    std::unique_ptr<FakeDisplayModes> modes;

    // Runs the configuration mode; `operate` gets the open dialog and must end it.
    bool RunConfiguration(sys::ProfileStore& store,
                          const std::function<void(ConfigDialog&)>& operate) {
        // Stays false when no ConfigDialog was the active modal widget, which lets a test tell a
        // dialog that never opened from one that was operated.
        bool operated = false;
        // Dies with this call, so it cannot fire into a later test when no dialog ran.
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<ConfigDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            operated = true;
            operate(*dlg);
        });
        // Must be armed before InitInstance, which does not return while the dialog is open. A
        // zero timeout fires as soon as an event loop runs, and here that is the dialog's own
        // loop.
        timer.start(0);
        SaverApp app(store, modes.get());
        const char* argv[] = {"quorvane", "/c"};
        app.InitInstance(2, argv);
        return operated;
    }
    // Buttons are addressed by numeric control id. In these tests 1 accepts and saves, 2 cancels,
    // and the ids above 1000 are option or colour buttons.
    static void Click(ConfigDialog& dlg, int id) {
        QTest::mouseClick(dlg.Button(id), Qt::LeftButton);
    }

    static void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The marker gives an absent file a value different from an empty one, so the existence of a
    // file can be compared along with its contents.
    static QByteArray FileBytes(const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs once, before any test creates a QtProfileStore, so that settings files land in the
    // temporary directory and not in the user's own configuration.
    void initTestCase() {
        QVERIFY(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    }
    void init() {
        res = std::make_unique<FakeDialogResources>();
        alerts = std::make_unique<RecordingAlerts>();
        modes = std::make_unique<FakeDisplayModes>();
        // The fields are width, height, bits per pixel, frequency and flags. Position matters too:
        // choosing index 1 in the dialog's list must store 800, 72 and 4 from the second entry.
        modes->modes = {{640, 480, 16, 60, 0}, {800, 600, 32, 72, 4}, {1024, 768, 32, 0, 0}};
        // This mode is deliberately absent from the list above, so an untouched save yields Number
        // -1 together with 1280, 1024, 24, 60 and 0.
        modes->current = sys::DisplayMode{1280, 1024, 24, 60, 0};
        sys::SetDisplayModes(modes.get());
    }
    void cleanup() {
        // The global pointer is cleared before the fake is destroyed, otherwise it would dangle
        // until the next init.
        sys::SetDisplayModes(nullptr);
        modes.reset();
        alerts.reset();
        res.reset();
    }

    void okUntouchedStoresEveryDefaultAndTheCurrentMode() {
        MemoryProfileStore store;
        QVERIFY(RunConfiguration(store, [](ConfigDialog& dlg) { Click(dlg, 1); }));
        // The full set of keys a first save writes. Some settings go out under two names, such as
        // PhyGForce and GForce with 19, and fractional values carry six decimals.
        const std::pair<const char*, const char*> expected[] = {
            {"Number", "-1"},
            {"PelsWidth", "1280"},
            {"PelsHeight", "1024"},
            {"BitsPerPel", "24"},
            {"DisplayFrequency", "60"},
            {"DisplayFlags", "0"},
            {"NoBalls", "8"},
            {"BaDetail", "10"},
            {"BaRadMin", "5.000000"},
            {"BaRadMax", "15.000000"},
            {"BaExp", "3.000000"},
            {"NoLights", "3"},
            {"PhyGForce", "19"},
            {"LightnDi", "40"},
            {"LightnDa", "8"},
            {"BaSolid", "1"},
            {"BaWire", "1"},
            {"BaText", "1"},
            {"BTLuxo", "1"},
            {"BTMarb", "1"},
            {"BTWood", "1"},
            {"BTChe1", "1"},
            {"BTChe2", "1"},
            {"BgNumSta", "1500"},
            {"BgDetail", "1.500000"},
            {"BgCo1R", "250"},
            {"BgCo1G", "153"},
            {"BgCo1B", "22"},
            {"BgCo2R", "60"},
            {"BgCo2G", "160"},
            {"BgCo2B", "240"},
            {"TiShowTi", "5"},
            {"TexFps", "0"},
            {"TexVerb", "1"},
            {"Interact", "0"},
            {"AllMonitors", "0"},
            {"GForce", "19"},
            {"DeBalls", "10"},
            {"DiLightn", "40"},
            {"DeLightn", "8"},
        };
        for (auto [name, value] : expected) QCOMPARE(store.At(name), std::string(value));
        // The loop only finds missing or wrong keys; comparing the counts also catches a key that
        // was written but is not in the table.
        QCOMPARE(store.values.size(), std::size(expected));
        QCOMPARE(store.commits, 1);
        QVERIFY(alerts->alerts.empty());
    }

    void okStoresWhatWasEdited() {
        MemoryProfileStore store;
        QVERIFY(RunConfiguration(store, [](ConfigDialog& dlg) {
            // Replaces the interactive colour picker with a fixed answer, since a real one would
            // wait for a user in the middle of the test.
            dlg.SetColourChooser(
                [](QWidget*, const QColor&) { return std::optional<QColor>(QColor(7, 8, 9)); });
            // The minimum radius of 50 is larger than the maximum of 10 set next. Both are
            // expected back as typed, neither swapped nor clamped.
            dlg.Edit(1019)->setText("50");
            dlg.Edit(1021)->setText("10");
            // A fractional entry for a whole-number setting is cut, not rounded: 9.8 is stored as
            // 9, under both of its key names.
            dlg.Edit(1011)->setText("9.8");
            dlg.Edit(1039)->setText("0.9");
            // These four clicks change the second background colour and flip three switches from
            // their defaults: TexFps 0 to 1, BTWood 1 to 0 and AllMonitors 0 to 1. BgCo1R must
            // stay at 250.
            Click(dlg, 1041);
            Click(dlg, 1008);
            Click(dlg, 1046);
            Click(dlg, 1061);
            dlg.VideoModeList()->setCurrentIndex(1);
            Click(dlg, 1);
        }));
        QCOMPARE(store.At("BaRadMin"), std::string("50.000000"));
        QCOMPARE(store.At("BaRadMax"), std::string("10.000000"));
        QCOMPARE(store.At("PhyGForce"), std::string("9"));
        QCOMPARE(store.At("GForce"), std::string("9"));
        QCOMPARE(store.At("BgDetail"), std::string("0.900000"));
        QCOMPARE(store.At("BgCo2R"), std::string("7"));
        QCOMPARE(store.At("BgCo2B"), std::string("9"));
        QCOMPARE(store.At("BgCo1R"), std::string("250"));
        QCOMPARE(store.At("TexFps"), std::string("1"));
        QCOMPARE(store.At("BTWood"), std::string("0"));
        QCOMPARE(store.At("AllMonitors"), std::string("1"));
        QCOMPARE(store.At("Number"), std::string("1"));
        QCOMPARE(store.At("PelsWidth"), std::string("800"));
        QCOMPARE(store.At("DisplayFrequency"), std::string("72"));
        QCOMPARE(store.At("DisplayFlags"), std::string("4"));
    }

    void modeThatCannotBeLookedUpKeepsTheStoredOne() {
        MemoryProfileStore store;
        // Index 9 lies beyond the three fake modes, so the list opens with no selection. Keys in
        // values carry the section prefix, while At takes the bare name.
        store.values["Configuration/Number"] = "9";
        store.values["Configuration/PelsWidth"] = "1600";
        store.values["Configuration/BitsPerPel"] = "32";
        QVERIFY(RunConfiguration(store, [](ConfigDialog& dlg) {
            QCOMPARE(dlg.VideoModeList()->currentIndex(), -1);
            dlg.Edit(1009)->setText("12");
            Click(dlg, 1);
        }));
        QCOMPARE(store.At("Number"), std::string("9"));
        QCOMPARE(store.At("PelsWidth"), std::string("1600"));
        QCOMPARE(store.At("BitsPerPel"), std::string("32"));
        // Without a selection the save leaves every mode key alone. A height absent before stays
        // absent instead of being filled from the current mode, while NoBalls is still saved.
        QCOMPARE(store.At("PelsHeight"), std::string("<absent>"));
        QCOMPARE(store.At("DisplayFlags"), std::string("<absent>"));
        QCOMPARE(store.At("NoBalls"), std::string("12"));
    }

    void invalidFieldKeepsTheDialogOpenUntilCorrected() {
        MemoryProfileStore store;
        QVERIFY(RunConfiguration(store, [&](ConfigDialog& dlg) {
            // 1001 is just over the accepted limit and 1000 is exactly on it. The zero write count
            // shows that validation finishes before anything reaches the store, so a rejected OK
            // leaves no partial save.
            dlg.Edit(1009)->setText("1001");
            Click(dlg, 1);
            QVERIFY(dlg.isVisible());
            QCOMPARE(store.writes, 0);
            dlg.Edit(1009)->setText("1000");
            Click(dlg, 1);
        }));
        // The one alert belongs to the rejected 1001; the corrected OK must not raise another.
        QCOMPARE(alerts->alerts.size(), size_t(1));
        QCOMPARE(store.At("NoBalls"), std::string("1000"));
    }

    void cancelLeavesTheSettingsFileByteForByte_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("escape");
        QTest::newRow("file, cancel button") << true << false;
        QTest::newRow("file, escape") << true << true;
        QTest::newRow("no file, cancel button") << false << false;
    }
    void cancelLeavesTheSettingsFileByteForByte() {
        QFETCH(bool, fileExists);
        QFETCH(bool, escape);
        const QString company = QString::fromLatin1(Settings::kCompanyKey);
        const QString app = QStringLiteral("quorvane-cancel");
        QString fileName;
        {
            // This store serves only to learn the file's path, so that any file left by an earlier
            // data row can be removed.
            QtProfileStore seed(company, app);
            fileName = seed.FileName();
            QFile::remove(fileName);
        }
        // Confirms that the redirected configuration directory took effect before the test writes
        // any settings.
        QVERIFY(fileName.startsWith(configHome.path()));
        if (fileExists) {
            QtProfileStore seed(company, app);
            seed.WriteProfileInt("Configuration", "NoBalls", 77);
            seed.WriteProfileString("Configuration", "BaRadMin", "2.500000");
            seed.WriteProfileInt("Configuration", "Number", 2);
            QVERIFY(seed.Commit());
        }
        const QByteArray before = FileBytes(fileName);
        // Checks the precondition of the row itself: the file exists exactly when the row says so.
        QCOMPARE(before == "<missing>", !fileExists);

        QtProfileStore store(company, app);
        QVERIFY(RunConfiguration(store, [escape](ConfigDialog& dlg) {
            dlg.SetColourChooser(
                [](QWidget*, const QColor&) { return std::optional<QColor>(QColor(1, 1, 1)); });
            dlg.Edit(1009)->setText("5");
            // Text that is no number would block an OK. Cancelling must close the dialog without
            // validating it.
            dlg.Edit(1011)->setText("abc");
            Click(dlg, 1042);
            Click(dlg, 1025);
            Click(dlg, 1060);
            Click(dlg, 1061);
            dlg.VideoModeList()->setCurrentIndex(0);
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                Click(dlg, 2);
        }));
        // In the row without a file both sides are the missing marker, so this also proves that
        // cancelling creates no file.
        QCOMPARE(FileBytes(fileName), before);
    }

    void okWritesTheRealSettingsFile() {
        const QString company = QString::fromLatin1(Settings::kCompanyKey);
        const QString app = QStringLiteral("quorvane-ok");
        QtProfileStore store(company, app);
        QFile::remove(store.FileName());
        QVERIFY(RunConfiguration(
            store, [](ConfigDialog& dlg) { QTest::keyClick(dlg.Edit(1009), Qt::Key_Return); }));
        // Reading through a second store object keeps the check independent of anything held in
        // the first one.
        QtProfileStore reread(company, app);
        QCOMPARE(reread.GetProfileString("Configuration", "BaRadMax", "?"),
                 std::string("15.000000"));
        QCOMPARE(reread.GetProfileInt("Configuration", "BgCo2B", 0), 240u);
        QCOMPARE(reread.GetProfileInt("Configuration", "PelsWidth", 0), 1280u);
    }

    // A save that fails, whatever the cause, says why in a box and keeps the dialog with
    // what the user typed; the program's own store (the override store over the file)
    // passes the reason on. Once the cause is gone, OK again saves the typed values.
    void failedSaveShowsWhyAndKeepsTheDialog_data() {
        // The reasons hold placeholders because the temporary paths are known only at run time.
        // With folder T, the first row becomes "cannot read T/q.conf: it is a directory".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("directory") << "directory"
                                   << "cannot read <file>: it is a directory";
        QTest::newRow("fifo") << "fifo"
                              << "cannot read <file>: it is not a regular file";
        QTest::newRow("folder under a file") << "under a file"
                                             << "cannot create <folder>: Not a directory";
        QTest::newRow("lock held") << "lock"
                                   << "they are in use by another program; try again in a moment";
    }
    void failedSaveShowsWhyAndKeepsTheDialog() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (kind == "under a file") {
            WriteFile(dir.filePath("plain"), "");
            // The parent is a regular file, so creating this folder fails whatever the user's
            // permissions are, even for root.
            folder = dir.filePath("plain/Tessary Screen Savers.");
        }
        const QString name = folder + "/q.conf";
        int held = -1;
        if (kind == "directory") {
            QVERIFY(QDir().mkpath(name));
        } else if (kind == "fifo") {
            // Opening a fifo for reading normally waits for a writer, so the refusal has to come
            // from looking at the file type first.
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0600) == 0);
        } else if (kind == "lock") {
            // The name must match the lock file the store uses beside q.conf. A flock belongs to
            // the open file description, so this descriptor shuts out the store even within one
            // process, just as another program would.
            held = ::open(QFile::encodeName(dir.filePath(".q.conf.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(held >= 0);
            QVERIFY(::flock(held, LOCK_EX) == 0);
        }
        QtProfileStore file(name);
        // Shortens the wait for the lock, so that row reaches its failure after about 200 ms.
        file.SetLockWait(std::chrono::milliseconds(200));
        OverrideProfileStore store(file);
        const std::string expected =
            "The settings could not be saved (" +
            reason.replace("<file>", name).replace("<folder>", folder).toStdString() +
            "). The settings file is unchanged.";
        QVERIFY(RunConfiguration(store, [&](ConfigDialog& dlg) {
            // The check macros return from the enclosing function when they fail. This inner
            // lambda confines that return, so the closing step after it still runs.
            [&] {
                dlg.Edit(1009)->setText("12");
                Click(dlg, 1);
                QCOMPARE(alerts->alerts.size(), size_t(1));
                QCOMPARE(alerts->alerts[0].text, expected);
                QVERIFY(dlg.isVisible());
                QCOMPARE(dlg.Edit(1009)->text(), QString("12"));
                // Only the lock row can remove its cause. Closing the descriptor releases the
                // lock, and the second OK then has to save and close the dialog; the other rows
                // are cancelled below.
                if (held < 0) return;
                ::close(held);
                Click(dlg, 1);
                QVERIFY(!dlg.isVisible());
            }();
            // A failed check must not leave the modal dialog running.
            if (dlg.isVisible()) Click(dlg, 2);
        }));
        if (kind == "lock") {
            QCOMPARE(alerts->alerts.size(), size_t(1));
            QCOMPARE(QtProfileStore(name).GetProfileInt("Configuration", "NoBalls", 0), 12u);
        } else {
            // The failed save must not have replaced the directory or fifo with a regular file,
            // nor created one under the blocked folder.
            QVERIFY(!QFileInfo(name).isFile());
        }
    }

    void missingFixedFaceOpensNothingAndSavesNothing() {
        res->RemoveBitmap(203);  // Cancel's normal face
        MemoryProfileStore store;
        // The callback would accept if a dialog appeared, so a false result together with zero
        // writes and commits shows that the run stopped before opening one.
        QVERIFY(!RunConfiguration(store, [](ConfigDialog& dlg) { Click(dlg, 1); }));
        QCOMPARE(store.writes, 0);
        QCOMPARE(store.commits, 0);
    }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ConfigSaveTest)
#include "ConfigSaveTest.moc"
