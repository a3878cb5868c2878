/*
 * Runs the configuration dialog against fake resources, alerts, display modes and an in-memory
 * store, and checks what the user sees and what ends up in its values. Most tests plant settings
 * in the store, call Open, act on controls by their numeric ids and then compare fields, faces,
 * tips, alerts and values. Data flows from store to values to controls, and back into values when
 * OK or a colour button starts the exchange. Since each Open loads the store afresh, settings have
 * to be planted before it. A few tests call the scanning, formatting, scaling and colour helpers
 * directly.
 */
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "config/FieldRules.h"
#include "config/ResourceException.h"
#include "config/qt/AboutDialog.h"
#include "config/qt/BitmapImage.h"
#include "config/qt/ConfigDialog.h"
#include "config/qt/DataExchange.h"
#include "config/qt/ToggleButton.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"
#include "tests/support/FakeDisplayModes.h"
#include "tests/support/MemoryProfileStore.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/ui/FakeDialogResources.h"

namespace {

// Ties a switch's control id to the value it flips, the faces it shows at rest when on and off,
// and the wording of its tip. Tests read the value through the member pointer, so one loop can
// check every switch.
struct SwitchRow {
    int id;
    bool ConfigValues::*field;
    int onNormal;
    int offNormal;
    const char* name;
    // What a tip says after the state, where it says more than the name.
    const char* onDetail = "";
    const char* offDetail = "";
};

// The tests find rows by id through Row, so the order here is free, but an id must not occur
// twice: Row returns the first match.
const SwitchRow kSwitchRows[] = {
    {1025, &ConfigValues::solid, 243, 250, "Solid"},
    {1026, &ConfigValues::wireframe, 251, 254, "Wireframe"},
    {1027, &ConfigValues::texture, 248, 247, "Texture"},
    {1028, &ConfigValues::luxo, 239, 241, "Luxo Jr."},
    {1046, &ConfigValues::wood, 207, 210, "Wood"},
    {1045, &ConfigValues::marble, 222, 218, "Marble"},
    {1032, &ConfigValues::checker2, 224, 220, "Checker 2"},
    {1031, &ConfigValues::checker1, 253, 229, "Checker 1"},
    {1008, &ConfigValues::showFps, 268, 263, "Show Fps"},
    {1044, &ConfigValues::verboseStartup, 265, 267, "Verbose Startup"},
    {1060, &ConfigValues::interaction, 269, 271, "Particle Ball Interaction"},
    {1061, &ConfigValues::allMonitors, 273, 275, "All Monitors", ": a scene on every monitor",
     ": the scene on the primary monitor, the others black"},
};

// The details bring their own colon, so no blank stands before %3: row 1061 switched off reads
// "All Monitors OFF: the scene on the primary monitor, the others black", while row 1025 switched
// on is just "Solid ON".
QString Tip(const SwitchRow& r, bool on) {
    return QString("%1 %2%3").arg(r.name, on ? "ON" : "OFF", on ? r.onDetail : r.offDetail);
}

const SwitchRow& Row(int id) {
    for (const SwitchRow& r : kSwitchRows)
        if (r.id == id) return r;
    // Ends the test program, so a mistyped id stops at once and control never runs off the end of
    // the function.
    qFatal("no switch %d", id);
}

}  // namespace

class ConfigDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDialogResources> res;
    std::unique_ptr<RecordingAlerts> alerts;
    std::unique_ptr<FakeDisplayModes> modes;
    // Outlives each dialog a test opens: the dialogs are locals of the test functions and hold on
    // to nothing past them, while cleanup drops the store later.
    std::unique_ptr<MemoryProfileStore> store;

    // Built and initialised as the application runs it, without the modal loop.
    std::unique_ptr<ConfigDialog> Open() {
        // The order matters: the values must be loaded before Initialise, which fills the controls
        // from them. The dialog is returned hidden, so tests that need real focus or visibility
        // have to show it themselves.
        auto dlg = std::make_unique<ConfigDialog>(*store);
        dlg->values = Settings::LoadForDialog(*store);
        dlg->Initialise();
        return dlg;
    }
    static QString Text(ConfigDialog& dlg, int id) { return dlg.Edit(id)->text(); }
    // Replaces the whole text at once rather than sending keys, so texts the user could not easily
    // type, such as junk or an empty field, arrive exactly as given.
    static void Type(ConfigDialog& dlg, int id, const QString& text) {
        dlg.Edit(id)->setText(text);
    }
    // Sends a press and a release to the middle of the button, so the dialog reacts as it does to
    // a user, including any alert or nested dialog.
    static void Click(ConfigDialog& dlg, int id) {
        QTest::mouseClick(dlg.Button(id), Qt::LeftButton);
    }

private slots:
    // Runs before every test function and before each row of a data-driven one, so no stored
    // value, alert or mode list carries over from one case to the next.
    void init() {
        res = std::make_unique<FakeDialogResources>();
        alerts = std::make_unique<RecordingAlerts>();
        modes = std::make_unique<FakeDisplayModes>();
        // The mode in use (1024 x 768 x 24 at 60) is the last.
        modes->modes = {{640, 480, 16, 60, 0}, {800, 600, 32, 0, 0}, {1024, 768, 24, 60, 0}};
        // Unlike the alerts, the fake modes do not install themselves, so this call and the
        // matching one in cleanup have to stay paired.
        sys::SetDisplayModes(modes.get());
        store = std::make_unique<MemoryProfileStore>();
    }
    void cleanup() {
        // Uninstalled before modes is destroyed, so the global never points at a dead object.
        sys::SetDisplayModes(nullptr);
        store.reset();
        modes.reset();
        alerts.reset();
        res.reset();
    }

    void showsDefaultsWithNothingStored() {
        auto dlg = Open();
        const std::pair<int, const char*> fields[] = {
            {1009, "8"},  {1012, "10"}, {1019, "5"}, {1021, "15"},   {1033, "3"},   {1010, "3"},
            {1011, "19"}, {1014, "40"}, {1015, "8"}, {1035, "1500"}, {1039, "1.5"}, {1017, "5"},
        };
        for (auto [id, text] : fields) QCOMPARE(Text(*dlg, id), QString(text));
        for (const SwitchRow& r : kSwitchRows) {
            // With nothing stored, all switches start on but three: the frame rate display, the
            // ball interaction and the scene on all monitors.
            const bool on = r.id != 1008 && r.id != 1060 && r.id != 1061;
            QCOMPARE(dlg->values.*r.field, on);
            QCOMPARE(dlg->Button(r.id)->FaceId(0), on ? r.onNormal : r.offNormal);
            QCOMPARE(dlg->Button(r.id)->toolTip(), Tip(r, on));
        }
        // Nothing stored: the list shows the mode in use, which OK then stores.
        QCOMPARE(dlg->VideoModeList()->count(), 3);
        // The fake's current mode is 1024 x 768 x 24 at 60, which equals the entry at index 2, so
        // that one is selected although no number is stored.
        QCOMPARE(dlg->VideoModeList()->currentIndex(), 2);
        // The blank at the end belongs to the expected text; it follows the refresh rate.
        QCOMPARE(dlg->VideoModeList()->currentText(), QString("1024 x 768 Pixel 24 bpp. 60 hz. "));
        QCOMPARE(dlg->values.videoModeIndex, 2);
        QCOMPARE(dlg->windowTitle(), QString("Quorvane 2.0"));
        QVERIFY(!dlg->windowIcon().isNull());
        QCOMPARE(dlg->size(), QSize(642, 481));
        QCOMPARE(dlg->Button(1)->FaceId(0), 216);
        QCOMPARE(dlg->Button(2)->FaceId(0), 203);
        QCOMPARE(dlg->Button(57664)->FaceId(0), 213);
        QCOMPARE(dlg->Button(1042)->FaceId(2), 236);
        QCOMPARE(dlg->Button(1041)->FaceId(1), 233);
        QCOMPARE(dlg->Button(1)->toolTip(), QString("Exit and save Configuration .."));
        QCOMPARE(dlg->Button(2)->toolTip(), QString("Abort configuration .."));
        QCOMPARE(dlg->Button(57664)->toolTip(), QString("Show info about Quorvane .."));
        QCOMPARE(dlg->VideoModeList()->toolTip(), QString("Select videomode .."));
        QCOMPARE(dlg->Edit(1011)->toolTip(), QString("G-Force on particles and balls."));
        QCOMPARE(dlg->Edit(1017)->toolTip(), QString("Time to show title."));
        QCOMPARE(dlg->focusWidget(), dlg->VideoModeList());
        QVERIFY(alerts->alerts.empty());
    }

    // Stored values are brought into the fields' ranges, so OK never refuses what the
    // file held; reals show with six significant digits.
    void showsStoredValuesInRangeTheWayThePlatformFormatsThem() {
        store->values["Configuration/PhyGForce"] = "-1";
        // Comes out as 0, the lower end of the range and not the upper one, whereas 123456 further
        // down is cut to 20000.
        store->values["Configuration/BgNumSta"] = "4294967295";
        store->values["Configuration/BaRadMin"] = "2.123456789";
        store->values["Configuration/NoBalls"] = "-1";
        // Text that is present but no number shows as 0, not as the 1.5 that an absent entry
        // gives.
        store->values["Configuration/BgDetail"] = "nonsense";
        auto dlg = Open();
        QCOMPARE(Text(*dlg, 1011), QString("0"));
        QCOMPARE(Text(*dlg, 1035), QString("0"));
        QCOMPARE(Text(*dlg, 1019), QString("2.12346"));
        // A value wider than its field shows its start, not its tail.
        QCOMPARE(dlg->Edit(1019)->cursorPosition(), 0);
        QCOMPARE(Text(*dlg, 1009), QString("0"));
        QCOMPARE(Text(*dlg, 1039), QString("0"));
        store->values["Configuration/BgNumSta"] = "123456";
        // Far beyond what a float can hold, yet it must still land on the field's upper limit of
        // 100 instead of showing as infinity.
        store->values["Configuration/BaExp"] = "1e300";
        auto again = Open();
        QCOMPARE(Text(*again, 1035), QString("20000"));
        QCOMPARE(Text(*again, 1033), QString("100"));
        QCOMPARE(again->Edit(1035)->cursorPosition(), 0);
    }

    // What a field can show, as the dialog writes it: every whole number of its range
    // and, for a real field, every value of its range with one decimal ("99.5",
    // "19999.5") and every one the dialog writes in at most five characters ("0.001",
    // "1e-05", "99.99"). Stored values are brought into the range before they are shown,
    // so nothing beyond it ("4.29497e+09") reaches a field.
    static QSet<QString> Displayable(const Option& o) {
        // A set, because the loops below meet the same text more than once: 5 comes up as a whole
        // number, as 50 tenths and again among the short decimals.
        QSet<QString> texts;
        for (int64_t v = int64_t(std::ceil(o.min)); v <= int64_t(o.max); ++v)
            texts << QString::number(v);
        if (o.kind == OptionKind::Count) return texts;
        // Drops values outside the option's range, then formats the rest as a float, the type the
        // settings hold. With anyLength false, only texts of five characters or fewer are kept.
        auto add = [&](double v, bool anyLength) {
            if (v < o.min || v > o.max) return;
            const QString text = QString::fromStdString(FieldRules::ShowReal(float(v)));
            if (anyLength || text.size() <= 5) texts << text;
        };
        // For a maximum of 100 this runs from 0 to 1000 tenths, so 99.5 comes from 995. Starting
        // at 0 is fine for ranges that begin higher, since add drops what lies below the minimum.
        for (int64_t tenths = 0; tenths <= int64_t(o.max * 10); ++tenths) add(tenths / 10.0, true);
        // Five characters hold at most four digits after a point, or one digit before
        // an exponent.
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const double scale = std::pow(10.0, decimals);
            // Caps the count at the digits that fit: with a maximum of 100 and two decimals the
            // scale is 100, 100 * 100 is 10000, and the cap of 9999 makes 99.99 the last value
            // tried.
            const int64_t top = std::min<int64_t>(int64_t(o.max * scale), decimals ? 9999 : 99999);
            for (int64_t k = 0; k <= top; ++k) add(k / scale, false);
        }
        // Values this small are written with an exponent, so they are built from one digit and a
        // power of ten: digit 3 and exponent -5 give "3e-05", five characters long.
        for (int exponent = -9; exponent <= -5; ++exponent)
            for (int digit = 1; digit <= 9; ++digit) add(digit * std::pow(10.0, exponent), false);
        return texts;
    }

    // A text fits when the field does not scroll it: the start and the end of the text
    // show the same picture.
    static bool Fits(QLineEdit* edit, const QString& text) {
        // Overwrites the field and leaves the cursor at the end of the text, so a caller that
        // needs the field's real contents has to fill it again afterwards.
        edit->setText(text);
        edit->setCursorPosition(0);
        const QImage start = edit->grab().toImage();
        edit->setCursorPosition(int(text.size()));
        // Moving the cursor to the end makes the field scroll if the text is too wide, and then
        // the pictures differ. Comparing pictures takes the field's frame and margins into account
        // without having to know them.
        return start == edit->grab().toImage();
    }

    // The widest texts of each field, measured with the field's font, that it scrolls.
    static QStringList CutTexts(ConfigDialog& dlg, const std::map<int, QStringList>& texts) {
        QStringList cut;
        for (const auto& [id, candidates] : texts) {
            QLineEdit* edit = dlg.Edit(id);
            // Picked by the sum of the glyphs' advances (quick), then measured whole.
            const QFontMetricsF metrics(edit->font());
            // Caches each character's advance. A field that runs to 20000 in tenths has over
            // 200,000 candidate texts built from a handful of characters, so measuring each text
            // whole would be slow.
            std::map<QChar, qreal> advance;
            std::vector<std::pair<qreal, QString>> widest;
            for (const QString& text : candidates) {
                qreal sum = 0;
                for (QChar c : text) {
                    auto it = advance.find(c);
                    if (it == advance.end())
                        it = advance.emplace(c, metrics.horizontalAdvance(c)).first;
                    sum += it->second;
                }
                widest.emplace_back(sum, text);
            }
            const auto byWidth = [](const auto& a, const auto& b) { return a.first > b.first; };
            // Guards fields with fewer than twenty texts; a range of 0 to 8 has only nine.
            const size_t picked = std::min<size_t>(widest.size(), 20);
            std::partial_sort(widest.begin(), widest.begin() + picked, widest.end(), byWidth);
            widest.resize(picked);
            // The sum of single advances can differ from the width of the whole text, for instance
            // through kerning, so the twenty picked are measured whole and sorted again before the
            // widest are tried.
            for (auto& [width, text] : widest) width = metrics.horizontalAdvance(text);
            std::sort(widest.begin(), widest.end(), byWidth);
            // Reads five entries without checking the size, so each candidate list must hold at
            // least five texts. The 0 to 8 range with its nine is enough, but an option with a
            // shorter range would need a bound here.
            for (int i = 0; i < 5; ++i)
                if (!Fits(edit, widest[i].second))
                    cut << QString("\"%1\" in %2 (%3 px, %4)")
                               .arg(widest[i].second)
                               .arg(id)
                               .arg(edit->width())
                               .arg(QFontInfo(edit->font()).family());
        }
        return cut;
    }

    // Every field shows each of its values whole, in the font the dialog chose and in
    // the one it falls back to without a narrow face, whatever hinting the desktop asks.
    void everyFieldShowsItsValuesWhole() {
        auto dlg = Open();
        std::map<int, QStringList> texts;
        // Options whose control is not an edit field, such as the switches, give a null Edit and
        // are passed over. The twelve that remain are the fields listed in
        // showsDefaultsWithNothingStored.
        for (const Option& o : Options())
            if (dlg->Edit(o.dialogControl)) texts[o.dialogControl] = Displayable(o).values();
        QCOMPARE(texts.size(), size_t(12));
        QStringList cut = CutTexts(*dlg, texts);
        QVERIFY2(cut.isEmpty(), qPrintable("cut: " + cut.join(", ")));

        QCOMPARE(dlg->Edit(1019)->font(), ConfigDialog::FieldFont(dlg->font(), true));
        // Two faces times three hinting preferences make six rounds. Each round sets its font on
        // all twelve fields before measuring, so CutTexts always works with the font that is
        // really in place.
        for (bool narrowFace : {true, false})
            for (QFont::HintingPreference hinting :
                 {QFont::PreferNoHinting, QFont::PreferVerticalHinting, QFont::PreferFullHinting}) {
                QFont f = ConfigDialog::FieldFont(dlg->font(), narrowFace);
                f.setHintingPreference(hinting);
                for (const auto& entry : texts) dlg->Edit(entry.first)->setFont(f);
                cut << CutTexts(*dlg, texts);
            }
        QVERIFY2(cut.isEmpty(), qPrintable("cut: " + cut.join(", ")));

        // The check sees a value that really is too wide, and such a value still shows
        // its start.
        QVERIFY(!Fits(dlg->Edit(1019), QStringLiteral("1.23457e-05")));
        // Goes in through values and UpdateData(false), which copies values into the fields, so
        // the wide text arrives the way the dialog itself would write it and not through setText.
        dlg->values.radiusMin = 1.23457e-05f;
        dlg->UpdateData(false);
        QCOMPARE(dlg->Edit(1019)->cursorPosition(), 0);
    }

    // The mode list is chosen from, never typed into: keys move the choice, and Enter
    // is the dialog's OK.
    void modeListTakesNoTextButArrowsAndEnter() {
        // Selects the first entry, 640 x 480, so the Down key has a next entry to move to.
        store->values["Configuration/Number"] = "0";
        auto dlg = Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QComboBox* list = dlg->VideoModeList();
        QVERIFY(!list->isEditable());
        QCOMPARE(list->lineEdit(), nullptr);
        list->setFocus();
        // No entry contains these letters at its start, so the combo box's own search by typing
        // has nothing to jump to and the choice must stay put.
        QTest::keyClicks(list, "xyz");
        QCOMPARE(list->currentText(), QString("640 x 480 Pixel 16 bpp. 60 hz. "));
        QCOMPARE(list->count(), 3);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(dlg->values.videoModeIndex, 1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->values.videoModeIndex, 1);
    }

    // Every Tab stop shows where the focus went: the control that takes it looks
    // different from before. The stops come in template order and wrap round.
    void everyTabStopShowsTheFocus() {
        auto dlg = Open();
        dlg->show();
        // Tab only moves the focus in an active window, so the test waits for activation and not
        // just for the window to be exposed.
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QCOMPARE(dlg->focusWidget(), dlg->VideoModeList());
        QList<QWidget*> stops;
        QStringList unmarked;
        // The limit is above the 29 stops expected, so a focus chain that never returns to the
        // list ends in a failed count rather than an endless loop.
        for (int i = 0; i < 40; ++i) {
            QWidget* from = dlg->focusWidget();
            QWidget* to = from->nextInFocusChain();
            // Works out where Tab should go before pressing it, by following the focus chain past
            // widgets that take no Tab focus or are hidden. The check after the key press then
            // compares the real move with this one.
            while (!(to->focusPolicy() & Qt::TabFocus) || !to->isVisible())
                to = to->nextInFocusChain();
            // Taken before the key press, as the later grab has to differ from it. The geometry is
            // relative to the widget's parent, so this fits only controls that are direct children
            // of the dialog.
            const QImage before = dlg->grab(to->geometry()).toImage();
            QTest::keyClick(from, Qt::Key_Tab);
            QCOMPARE(dlg->focusWidget(), to);
            if (dlg->grab(to->geometry()).toImage() == before)
                unmarked << QString::number(SkinnedDialog::ControlId(to));
            // Reaching a control twice before the list means the chain loops early and leaves some
            // controls out.
            QVERIFY(!stops.contains(to));
            stops << to;
            if (to == dlg->VideoModeList()) break;
        }
        // The walk starts at the list and ends when it gets back there, so the list is counted
        // once, as the last stop.
        QCOMPARE(stops.size(), 29);
        QCOMPARE(dlg->focusWidget(), dlg->VideoModeList());
        QVERIFY2(unmarked.isEmpty(), qPrintable("no visible focus on " + unmarked.join(", ")));
    }

    void lastSwitchOfAGroupIsRefused_data() {
        QTest::addColumn<QList<int>>("group");
        QTest::addColumn<QString>("message");
        // The order of the ids matters: the test switches them off from left to right, and the
        // last id is the one that must be refused.
        QTest::newRow("textures") << QList<int>{1028, 1046, 1045, 1032, 1031}
                                  << "You must select at least one texture .";
        QTest::newRow("ball kinds")
            << QList<int>{1025, 1026, 1027} << "You must select at least one type of Ball  .";
    }
    void lastSwitchOfAGroupIsRefused() {
        QFETCH(QList<int>, group);
        QFETCH(QString, message);
        auto dlg = Open();
        // Stops one short of the end, so exactly one switch of the group is still on after the
        // loop. None of these clicks may raise an alert.
        for (int i = 0; i + 1 < group.size(); ++i) {
            Click(*dlg, group[i]);
            const SwitchRow& r = Row(group[i]);
            QCOMPARE(dlg->values.*r.field, false);
            QCOMPARE(dlg->Button(r.id)->FaceId(0), r.offNormal);
            QCOMPARE(dlg->Button(r.id)->toolTip(), Tip(r, false));
        }
        QVERIFY(alerts->alerts.empty());

        const SwitchRow& last = Row(group.last());
        Click(*dlg, last.id);
        QCOMPARE(alerts->alerts.size(), size_t(1));
        QCOMPARE(QString::fromStdString(alerts->alerts[0].text), message);
        QCOMPARE(alerts->alerts[0].caption, std::string("Sorry ."));
        QVERIFY(alerts->alerts[0].icon == sys::AlertIcon::Exclamation);
        // A refused click must leave everything as it was: the value, the face and the tip all
        // still say on.
        QCOMPARE(dlg->values.*last.field, true);
        QCOMPARE(dlg->Button(last.id)->FaceId(0), last.onNormal);
        QCOMPARE(dlg->Button(last.id)->toolTip(), Tip(last, true));

        // Turning another one back on is accepted, and then the last may go off.
        Click(*dlg, group.first());
        QCOMPARE(dlg->values.*Row(group.first()).field, true);
        // This is the same click that was refused above. It passes now because the group's first
        // switch is on again, which shows that the rule looks at the whole group and not at a
        // particular switch.
        Click(*dlg, last.id);
        QCOMPARE(dlg->values.*last.field, false);
        QCOMPARE(alerts->alerts.size(), size_t(1));
    }

    void freeSwitchesCanAllBeOff() {
        auto dlg = Open();
        Click(*dlg, 1044);  // Verbose was the only one on
        // Three of these were off from the start and 1044 has just been switched off. No alert may
        // come, since these switches belong to no group that needs one member on.
        for (int id : {1008, 1044, 1060, 1061}) {
            const SwitchRow& r = Row(id);
            QCOMPARE(dlg->values.*r.field, false);
            QCOMPARE(dlg->Button(id)->FaceId(0), r.offNormal);
            QCOMPARE(dlg->Button(id)->toolTip(), Tip(r, false));
        }
        Click(*dlg, 1008);
        QCOMPARE(dlg->values.showFps, true);
        QCOMPARE(dlg->Button(1008)->toolTip(), QString("Show Fps ON"));
        QCOMPARE(dlg->Button(1008)->FaceId(2), 262);
        Click(*dlg, 1061);
        QCOMPARE(dlg->values.allMonitors, true);
        QCOMPARE(dlg->Button(1061)->toolTip(), Tip(Row(1061), true));
        QCOMPARE(dlg->Button(1061)->FaceId(2), 274);
        QVERIFY(alerts->alerts.empty());
    }

    // The dialog stays hidden here; the key goes straight to the button, which a Qt button answers
    // to Space as it does to a click.
    void switchesFlipFromTheKeyboardToo() {
        auto dlg = Open();
        dlg->Button(1025)->setFocus();
        QTest::keyClick(dlg->Button(1025), Qt::Key_Space);
        QCOMPARE(dlg->values.solid, false);
    }

    // Two kinds of failure are covered. A text the scanner cannot read gets the message for its
    // type, so "-1" in a whole-number field asks for a positive whole number. A readable value
    // outside the limits gets the message naming them, as with 1001 for 0 to 1000 or 3600.5 for 0
    // to 3600.
    void okRefusesTheFirstInvalidField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative balls") << 1009 << "-1"
                                        << "Geben Sie bitte eine positive ganze Zahl ein.";
        QTest::newRow("too many balls")
            << 1009 << "1001"
            << "Geben Sie bitte eine ganze Zahl zwischen 0 und 1000 ein.";
        QTest::newRow("empty balls") << 1009 << ""
                                     << "Geben Sie bitte eine positive ganze Zahl ein.";
        QTest::newRow("balls with junk") << 1009 << "12x"
                                         << "Geben Sie bitte eine positive ganze Zahl ein.";
        QTest::newRow("gravity abc") << 1011 << "abc"
                                     << "Geben Sie bitte eine Zahl ein.";
        QTest::newRow("gravity infinity") << 1011 << "inf"
                                          << "Geben Sie bitte eine Zahl ein.";
        QTest::newRow("gravity too big") << 1011 << "1e9"
                                         << "Geben Sie bitte eine Zahl zwischen 0 und 1000 ein.";
        QTest::newRow("ball detail zero")
            << 1012 << "0"
            << "Geben Sie bitte eine ganze Zahl zwischen 1 und 100 ein.";
        QTest::newRow("lights nine") << 1010 << "9"
                                     << "Geben Sie bitte eine ganze Zahl zwischen 0 und 8 ein.";
        QTest::newRow("lightning detail")
            << 1015 << "11"
            << "Geben Sie bitte eine ganze Zahl zwischen 1 und 10 ein.";
        QTest::newRow("title time") << 1017 << "3600.5"
                                    << "Geben Sie bitte eine Zahl zwischen 0 und 3600 ein.";
        QTest::newRow("background detail 2.5") << 1039 << "2.5"
                                               << "Geben Sie bitte eine Zahl zwischen 0 und 2 ein.";
        QTest::newRow("stars") << 1035 << "20001"
                               << "Geben Sie bitte eine Zahl zwischen 0 und 20000 ein.";
    }
    void okRefusesTheFirstInvalidField() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto dlg = Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // A copy, not a reference, so that it still holds the old values after OK has run its
        // exchange.
        const ConfigValues before = dlg->values;
        Type(*dlg, field, text);
        // The last field in exchange order: must not be read after the failure.
        if (field != 1035) Type(*dlg, 1035, "777");
        Click(*dlg, 1);
        QCOMPARE(alerts->alerts.size(), size_t(1));
        QCOMPARE(QString::fromStdString(alerts->alerts[0].text), message);
        QCOMPARE(alerts->alerts[0].caption, sys::ApplicationName());
        QVERIFY(alerts->alerts[0].icon == sys::AlertIcon::Exclamation);
        // The refused field gets the focus back, so the user can correct it straight away.
        QCOMPARE(dlg->focusWidget(), dlg->Edit(field));
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->result() != QDialog::Accepted);
        QCOMPARE(Text(*dlg, field), text);  // left as typed
        // Stars must still be what they were before OK. In most rows a valid 777 is waiting in
        // that field, and it would have been stored had the exchange gone on past the failure.
        QCOMPARE(dlg->values.stars, before.stars);
    }

    void firstFailingFieldInExchangeOrderWins() {
        auto dlg = Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // Background detail comes before stars but after balls and gravity.
        Type(*dlg, 1035, "-5");
        // The invalid fields are filled in the reverse of the exchange order, so the first alert
        // can only come from that order and not from the order of typing.
        Type(*dlg, 1039, "2.5");
        Type(*dlg, 1011, "abc");
        Type(*dlg, 1009, "1001");
        // Enter in an edit field is the dialog's OK.
        QTest::keyClick(dlg->Edit(1019), Qt::Key_Return);
        QCOMPARE(alerts->alerts.size(), size_t(1));
        QCOMPARE(alerts->alerts[0].text,
                 std::string("Geben Sie bitte eine ganze Zahl zwischen 0 und 1000 ein."));
        QCOMPARE(dlg->focusWidget(), dlg->Edit(1009));
        // The blanks are ignored and 1000 is the upper limit itself, so this field now passes and
        // the next failure, gravity, comes up.
        Type(*dlg, 1009, " 1000 ");
        QTest::keyClick(dlg->Edit(1009), Qt::Key_Enter);
        QCOMPARE(alerts->alerts.size(), size_t(2));
        QCOMPARE(alerts->alerts[1].text, std::string("Geben Sie bitte eine Zahl ein."));
        QCOMPARE(dlg->focusWidget(), dlg->Edit(1011));
        // Fields that pass are stored one by one as the exchange reaches them. The balls therefore
        // already hold 1000 although OK was refused again because of gravity, and nothing rolls
        // them back.
        QCOMPARE(dlg->values.balls, 1000u);
        QVERIFY(dlg->isVisible());
    }

    // Each field is checked against its own limits only. A minimum of 50 with a maximum of 10 is
    // therefore stored as typed, and no swap or alert takes place.
    void okAcceptsMinimumRadiusAboveMaximum() {
        auto dlg = Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        Type(*dlg, 1019, "50");
        Type(*dlg, 1021, "10");
        Type(*dlg, 1011, "9.8");
        Click(*dlg, 1);
        QVERIFY(alerts->alerts.empty());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->values.radiusMin, 50.f);
        QCOMPARE(dlg->values.radiusMax, 10.f);
        QCOMPARE(dlg->values.gravity, 9.8f);
    }

    void cancelAndEscapeCloseWithoutValidation() {
        for (bool escape : {false, true}) {
            auto dlg = Open();
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
            // A text that OK would refuse, so the absence of an alert shows that neither way out
            // starts the exchange.
            Type(*dlg, 1009, "junk");
            if (escape)
                QTest::keyClick(dlg->Edit(1009), Qt::Key_Escape);
            else
                Click(*dlg, 2);
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
            QVERIFY(!dlg->isVisible());
            QVERIFY(alerts->alerts.empty());
            // Still the default, since nothing was read back from the field.
            QCOMPARE(dlg->values.balls, 8u);
        }
    }

    void videoModeListKeepsEnumerationOrderAndDuplicates() {
        // The first and last modes are identical, so a lookup by text or by size would always land
        // on the first. The stored number 2 has to select the second copy, which shows that the
        // choice goes by position.
        modes->modes = {{1024, 768, 32, 60, 0}, {640, 480, 16, 0, 0}, {1024, 768, 32, 60, 0}};
        store->values["Configuration/Number"] = "2";
        auto dlg = Open();
        QComboBox* list = dlg->VideoModeList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString("1024 x 768 Pixel 32 bpp. 60 hz. "));
        // A refresh rate of 0 leaves out the rate and the blank that goes with it.
        QCOMPARE(list->itemText(1), QString("640 x 480 Pixel 16 bpp."));
        QCOMPARE(list->itemText(2), QString("1024 x 768 Pixel 32 bpp. 60 hz. "));
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(dlg->values.videoModeIndex, 2);
        // Set from code rather than by the user, yet the value has to follow, so the dialog must
        // listen for any change of index.
        list->setCurrentIndex(0);
        QCOMPARE(dlg->values.videoModeIndex, 0);
    }

    // The list starts on the mode full-screen runs will use; the rules themselves are
    // the model's (ConfigModelTest).
    void listStartsOnTheModeThatWillBeUsed_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("modeInUseKnown");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("index");
        // clang-format off
        QTest::newRow("nothing stored") << "" << "" << "" << true << 2 << 2;
        // The stored number wins over the stored size: 640 x 480 is entry 0, yet entry 1 is
        // selected.
        QTest::newRow("number of an entry") << "1" << "640" << "480" << true << 1 << 1;
        // Number 7 is past the three entries, so the stored size decides: 640 x 480 is found at
        // entry 0. In the next row 1600 x 1200 is not in the list, and the mode in use, entry 2,
        // takes over.
        QTest::newRow("beyond, mode listed") << "7" << "640" << "480" << true << 0 << 0;
        QTest::newRow("beyond, mode not listed") << "7" << "1600" << "1200" << true << 2 << 2;
        // With neither a size nor a known current mode there is nothing to fall back on. The list
        // shows no choice, but the value keeps the stored 7 instead of being changed to -1.
        QTest::newRow("no entry to show") << "7" << "" << "" << false << -1 << 7;
        // clang-format on
    }
    void listStartsOnTheModeThatWillBeUsed() {
        QFETCH(QString, number);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, modeInUseKnown);
        QFETCH(int, selected);
        QFETCH(int, index);
        // An empty column means that the entry is not written at all, which is not the same as
        // storing an empty text.
        if (!number.isEmpty()) store->values["Configuration/Number"] = number.toStdString();
        if (!width.isEmpty()) store->values["Configuration/PelsWidth"] = width.toStdString();
        if (!height.isEmpty()) store->values["Configuration/PelsHeight"] = height.toStdString();
        // Makes the fake return no mode when asked for the current settings.
        if (!modeInUseKnown) modes->current.reset();
        auto dlg = Open();
        QComboBox* list = dlg->VideoModeList();
        QCOMPARE(list->currentIndex(), selected);
        QCOMPARE(list->currentText(), selected < 0 ? QString() : list->itemText(selected));
        QCOMPARE(dlg->values.videoModeIndex, index);
        // Choosing an entry replaces it.
        const int other = (selected + 1) % list->count();
        // One past the selected entry, wrapped at the end, is always a different entry: 2 goes to
        // 0, 1 goes to 2, and with nothing selected -1 goes to 0.
        list->setCurrentIndex(other);
        QCOMPARE(dlg->values.videoModeIndex, other);
    }

    void noModesLeavesTheListEmpty() {
        modes->modes.clear();
        auto dlg = Open();
        QCOMPARE(dlg->VideoModeList()->count(), 0);
        // The index is -1 although the fake still knows the mode in use, because there is no entry
        // it could match.
        QCOMPARE(dlg->values.videoModeIndex, -1);
    }

    // Where the compositor sets the modes the list cannot be used: it says why, the Tab
    // order passes it by, and the stored mode stays for X11 sessions.
    void listDoesNotApplyWhereTheCompositorSetsTheModes() {
        store->values["Configuration/Number"] = "1";
        store->values["Configuration/PelsWidth"] = "800";
        store->values["Configuration/PelsHeight"] = "600";
        // Repeats the steps of Open by hand, because SetVideoModesApply has to come before
        // Initialise, which fills the list.
        auto dlg = std::make_unique<ConfigDialog>(*store);
        dlg->values = Settings::LoadForDialog(*store);
        dlg->SetVideoModesApply(false);
        dlg->Initialise();
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QComboBox* list = dlg->VideoModeList();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentText(), QString("Set by the compositor"));
        QVERIFY(!list->isEnabled());
        QVERIFY(list->toolTip().contains("The stored video mode, 800 x 600, applies to X11"));
        QVERIFY(!dlg->values.videoModeApplies);
        // The stored choice stays in values untouched although the list's only entry is now a
        // notice at index 0.
        QCOMPARE(dlg->values.videoModeIndex, 1);
        QCOMPARE(dlg->focusWidget(), dlg->Edit(1009));  // the first stop that takes input
        // Sent directly to the disabled list, to show that a key cannot move it either.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), 0);
        // A disabled control still answers the tip request, so the reason can be read.
        const QPoint at = list->rect().center();
        QHelpEvent request(QEvent::ToolTip, at, list->mapToGlobal(at));
        QApplication::sendEvent(list, &request);
        // The tip window may appear a little later, so this polls until it is visible or the time
        // runs out.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), list->toolTip());
        // Removes the tip so that it does not stay on screen into the next test.
        QToolTip::hideText();
    }

    // On a screen smaller than the skin the whole dialog shrinks alike: window, outline,
    // skin, controls and faces, so every control stays where the skin shows it and works.
    void shrinksWholeToFitASmallScreen() {
        const QSize natural(642, 481);
        QCOMPARE(SkinnedDialog::FitScale(natural, QRect(0, 0, 1920, 1080)), 1.0);
        // The tighter side decides: 640 / 642 is about 0.998 and 360 / 481 about 0.748, so the
        // height sets the scale. A larger screen never enlarges the dialog, and an empty rectangle
        // counts as no limit; both give 1.
        QCOMPARE(SkinnedDialog::FitScale(natural, QRect(0, 0, 640, 360)), 360.0 / 481);
        QCOMPARE(SkinnedDialog::FitScale(natural, QRect(0, 0, 321, 1000)), 0.5);
        QCOMPARE(SkinnedDialog::FitScale(natural, QRect()), 1.0);

        auto dlg = Open();
        const QRegion naturalMask = dlg->mask();
        std::map<QWidget*, QRect> before;
        // Only direct children are recorded, since their geometry is relative to the dialog and
        // scales with it. Widgets nested inside a control are left to that control.
        for (QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before[w] = w->geometry();
        const QFont field = dlg->Edit(1009)->font();

        dlg->FitTo(0.5);
        // Half of 481 is 240.5, which rounds up to 241.
        QCOMPARE(dlg->size(), QSize(321, 241));
        QCOMPARE(dlg->mask().boundingRect().size(), naturalMask.boundingRect().size() * 0.5);
        for (auto [w, g] : before) {
            // Position and size are each rounded to whole pixels, so a control may be off by one
            // from the exact half.
            QVERIFY2(qAbs(w->x() - g.x() * 0.5) <= 1 && qAbs(w->width() - g.width() * 0.5) <= 1 &&
                         qAbs(w->y() - g.y() * 0.5) <= 1 &&
                         qAbs(w->height() - g.height() * 0.5) <= 1,
                     qPrintable(QString("control %1").arg(SkinnedDialog::ControlId(w))));
            // Control 1043 is let off here because the check after the loop is stricter for it: it
            // must cover the dialog exactly.
            QVERIFY(dlg->rect().contains(w->geometry()) || w == dlg->DialogItem(1043));
        }
        QCOMPARE(dlg->DialogItem(1043)->geometry(), dlg->rect());
        QCOMPARE(dlg->Edit(1009)->font().pixelSize(), qRound(field.pixelSize() * 0.5));
        QCOMPARE(dlg->Button(1)->FaceScale(), 0.5);

        // The faces shrink with their buttons: the fake's 20-pixel OK face now covers 10.
        const QRgb faceColour = LoadBitmapImage(216).pixel(0, 0);
        const QImage shown = dlg->Button(1)->grab().toImage();
        // At half scale the 20-pixel face covers pixels 0 to 9. Pixel (5, 5) is inside it and (15,
        // 15) outside, though an unscaled face would cover both.
        QCOMPARE(shown.pixel(5, 5), faceColour);
        QVERIFY(shown.pixel(15, 15) != faceColour);
        Click(*dlg, 1008);
        QVERIFY(dlg->values.showFps);

        // Scaling back must give the exact first layout. Doubling the shrunk height of 241 would
        // give 482 and not 481, so FitTo has to work from the natural sizes rather than the
        // current ones.
        dlg->FitTo(1);
        QCOMPARE(dlg->size(), natural);
        QCOMPARE(dlg->mask(), naturalMask);
        for (auto [w, g] : before) QCOMPARE(w->geometry(), g);
    }

    void colourPacking() {
        const float defaults[3] = {250, 153, 22};
        // Red sits in the lowest byte, then green, then blue: 250 + 39168 + 1441792 makes 1481210.
        QCOMPARE(ConfigDialog::PackColour(defaults), 250u + 153u * 256u + 22u * 65536u);
        // Truncated toward zero, then the low eight bits.
        const float odd[3] = {255.9f, 256.f, 513.7f};
        // 255.9 is cut to 255, 256 leaves 0 in its low eight bits, and 513.7 becomes 513, which
        // leaves 1.
        QCOMPARE(ConfigDialog::PackColour(odd), 255u + 0u * 256u + 1u * 65536u);
        // A stored -1 loads as 4294967296.0f.
        const float wrapped[3] = {4294967295.f, 0.5f, 1.f};
        // A float cannot hold 4294967295 and rounds it up to 4294967296, whose low eight bits are
        // 0. Red therefore packs as 0 and not as 255.
        QCOMPARE(ConfigDialog::PackColour(wrapped), 0u + 0u + 65536u);
    }

    void colourChooserCancelledChangesNothing() {
        auto dlg = Open();
        QColor offered;
        int calls = 0;
        // Takes the place of the real colour dialog, so nothing modal opens and the test sees what
        // would have been offered. The empty optional it returns stands for Cancel.
        dlg->SetColourChooser([&](QWidget* parent, const QColor& initial) {
            ++calls;
            offered = initial;
            // QCOMPARE leaves the enclosing function with a plain return when it fails, which
            // would not compile in a lambda that returns a value. The inner lambda returns
            // nothing, so the check can stand here.
            [&] { QCOMPARE(parent, dlg.get()); }();
            return std::optional<QColor>();
        });
        Type(*dlg, 1009, "12");
        Click(*dlg, 1041);
        QCOMPARE(calls, 1);
        QCOMPARE(offered, QColor(60, 160, 240));
        QCOMPARE(dlg->values.colour2[0], 60.f);
        QCOMPARE(dlg->values.colour2[2], 240.f);
        QCOMPARE(dlg->values.balls, 12u);  // the exchange ran first
        QCOMPARE(Text(*dlg, 1009), QString("12"));
    }

    void colourChooserAcceptedKeepsTypedEdits() {
        auto dlg = Open();
        QColor offered;
        dlg->SetColourChooser([&](QWidget*, const QColor& initial) {
            offered = initial;
            return std::optional<QColor>(QColor(1, 2, 3));
        });
        Type(*dlg, 1009, "12");
        Type(*dlg, 1033, "4.5");
        Click(*dlg, 1042);
        // Button 1042 edits colour1, and the chooser starts from that colour's default. Button
        // 1041 in the test above does the same for colour2.
        QCOMPARE(offered, QColor(250, 153, 22));
        QCOMPARE(dlg->values.colour1[0], 1.f);
        QCOMPARE(dlg->values.colour1[1], 2.f);
        QCOMPARE(dlg->values.colour1[2], 3.f);
        // The other colour must not change along with the one that was chosen.
        QCOMPARE(dlg->values.colour2[0], 60.f);
        QCOMPARE(Text(*dlg, 1009), QString("12"));
        // The click stores the typed edits in values first, so when the fields are shown again
        // afterwards they still hold 12 and 4.5 rather than the loaded settings.
        QCOMPARE(Text(*dlg, 1033), QString("4.5"));
        QVERIFY(alerts->alerts.empty());
        // The next opening starts from the colour just chosen.
        Click(*dlg, 1042);
        QCOMPARE(offered, QColor(1, 2, 3));
    }

    void colourChoiceAfterAnInvalidEditRestoresLaterFields() {
        auto dlg = Open();
        dlg->SetColourChooser(
            [](QWidget*, const QColor&) { return std::optional<QColor>(QColor(9, 8, 7)); });
        Type(*dlg, 1009, "20");   // before the failure: kept
        Type(*dlg, 1011, "abc");  // fails
        Type(*dlg, 1010, "5");    // after it: shown as before again
        Type(*dlg, 1035, "99");
        // The exchange stores 20 for the balls, stops at gravity with an alert and never reads the
        // later fields. The chooser runs all the same, and afterwards every field is rewritten
        // from values: the balls show 20, while gravity, lights and stars return to 19, 3 and
        // 1500.
        Click(*dlg, 1042);
        QCOMPARE(alerts->alerts.size(), size_t(1));
        QCOMPARE(alerts->alerts[0].text, std::string("Geben Sie bitte eine Zahl ein."));
        QCOMPARE(dlg->values.colour1[0], 9.f);
        QCOMPARE(Text(*dlg, 1009), QString("20"));
        QCOMPARE(Text(*dlg, 1011), QString("19"));
        QCOMPARE(Text(*dlg, 1010), QString("3"));
        QCOMPARE(Text(*dlg, 1035), QString("1500"));
    }

    void aboutButtonOpensTheAboutBoxModally() {
        auto dlg = Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QString seenTitle;
        bool wasModal = false;
        // Has to be queued before the click, because the click does not return while the About box
        // is open. The timer fires inside the box's own event loop, looks at it and closes it with
        // Escape so that the test can go on.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // If no box is open, both results keep their first values and the comparisons after
            // the click fail, so the test does not hang or crash.
            if (!box) return;
            seenTitle = box->windowTitle();
            wasModal = qobject_cast<AboutDialog*>(box) != nullptr && box->isModal();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        Click(*dlg, 57664);
        QCOMPARE(seenTitle, QString("About .. ."));
        QVERIFY(wasModal);
        QVERIFY(dlg->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void missingFixedFaceFailsConstructionMissingSwitchFaceDoesNot() {
        res->RemoveBitmap(250);  // a Solid face
        {
            // The inner block destroys this dialog before the next bitmap is removed, so the
            // second part tests construction alone.
            auto dlg = Open();
            // The missing face is recorded as 0 and the dialog still opens, with the normal face
            // 243 unaffected.
            QCOMPARE(dlg->Button(1025)->FaceId(ToggleButton::kPressed), 0);
            QCOMPARE(dlg->Button(1025)->FaceId(ToggleButton::kNormal), 243);
        }
        res->RemoveBitmap(212);  // OK's pressed face
        // The faces of the fixed buttons are required already in the constructor, so the exception
        // comes before Initialise is ever called.
        QVERIFY_THROWS_EXCEPTION(ResourceException, ConfigDialog dlg(*store));
    }

    // Both scanners take blanks around the number but none inside it, and the real one adds a
    // minus sign, a decimal point and an exponent. Zero is special: a bare "0" passes, but "+0",
    // "-0" and ".0" do not. Hexadecimal and "nan" are refused, although the C library's own strtod
    // accepts both.
    void scannersFollowThePlatformRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unsignedOk");
        QTest::addColumn<bool>("realOk");
        QTest::newRow("plain") << "42" << true << true;
        QTest::newRow("blanks around") << " \t42 " << true << true;
        QTest::newRow("plus") << "+7" << true << true;
        QTest::newRow("zero") << "0" << true << true;
        QTest::newRow("plus zero") << "+0" << false << false;
        QTest::newRow("minus zero") << "-0" << false << false;
        QTest::newRow("point zero") << ".0" << false << false;
        QTest::newRow("fraction") << "2.5" << false << true;
        QTest::newRow("leading point") << ".5" << false << true;
        QTest::newRow("exponent") << "1e3" << false << true;
        QTest::newRow("negative") << "-3" << false << true;
        QTest::newRow("hex") << "0x10" << false << false;
        QTest::newRow("nan") << "nan" << false << false;
        QTest::newRow("comma") << "1,5" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("inner blank") << "1 2" << false << false;
    }
    void scannersFollowThePlatformRules() {
        QFETCH(QString, text);
        QFETCH(bool, unsignedOk);
        QFETCH(bool, realOk);
        // Only acceptance is compared here, not the number that was read.
        QCOMPARE(FieldRules::ScanUnsigned(text.toStdString()).has_value(), unsignedOk);
        QCOMPARE(FieldRules::ScanReal(text.toStdString()).has_value(), realOk);
    }

    void hugeWholeNumberSaturates() {
        // Too large a number stops at the 32-bit maximum instead of wrapping round, so it cannot
        // turn into a small value that a field would accept.
        QCOMPARE(FieldRules::ScanUnsigned("99999999999999").value(), 4294967295u);
        QCOMPARE(FieldRules::FormatReal(4294967295.f), std::string("4.29497e+09"));
        QCOMPARE(FieldRules::FormatReal(19.f), std::string("19"));
        QCOMPARE(FieldRules::FormatReal(1.5f), std::string("1.5"));
    }

    // "-1e-50" passes the range check of a 0..100 field as a float -0; what the field
    // then shows must pass again.
    void negativeZeroShowsAsZero() {
        // The value is not zero as a double but far below the smallest float, so the cast leaves a
        // zero that keeps its minus sign. Printed plainly it would read "-0", which the scanner
        // refuses, and the dialog would then reject its own text.
        const float field = static_cast<float>(FieldRules::ScanReal("-1e-50").value());
        QCOMPARE(FieldRules::FormatReal(field), std::string("0"));
        QVERIFY(FieldRules::ScanReal(FieldRules::FormatReal(field)).has_value());
    }
};

QTEST_MAIN(ConfigDialogTest)
#include "ConfigDialogTest.moc"
