// The main window: its layout and start values, the input pad, the solve
// through the button and the Enter key, refusals, and the option panel.

#include <future>
#include <initializer_list>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/Unit1.h"
#include "event_loop.h"
#include "line_lists.h"
#include "platform/qt_text.h"
#include "platform/report_lines.h"
#include "refusal_recorder.h"
#include "solver/solve.h"

using tvime::LineList;
using tvime::OptionTable;
namespace form = tvime::form;

namespace {

// Goes through toStringList so that a failed QCOMPARE compares two QStringLists and can name the
// first line that differs.
QStringList paneLines(const TForm1& form) {
    return toStringList(form.RichEdit1->lines());
}

// The report the engine writes for `equation` under `options`: what the pane must show.
QStringList engineReport(const char16_t* equation, const OptionTable& options) {
    // Solves right here on the test's own thread, without the window. The result depends only on
    // the arguments, so it serves as the expected value for what the window shows.
    const tvime::SolveOutcome outcome = tvime::solve(equation, options);
    // A refusal becomes an empty list. An empty pane would match that, so tests comparing with
    // this function also check that the pane has lines, or compare it with literal lines.
    return outcome.refused() ? QStringList{} : toStringList(outcome.report);
}

// Push buttons and check boxes are both QAbstractButton, so one cast covers them. A widget of any
// other kind, such as the report pane, gives an empty string, which compares equal to an empty
// caption.
QString captionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

// Focus exists only in the active window: before activation hasFocus() is false and
// QApplication::focusWidget() may be null. Tests that type, walk with Tab or check focus therefore
// call this first. It returns void because QVERIFY leaves the function with a bare return when it
// fails.
void showActive(TForm1& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Waits for the solve that `trigger` starts to show its outcome.
template <typename Trigger> bool solveAndWait(TForm1& form, Trigger trigger) {
    // The spy is connected before the trigger runs. wait() counts only signals that arrive while
    // it spins the event loop, so the outcome has to come through the loop and not from inside
    // trigger(). It returns as soon as the signal comes; the minute is an upper bound. The
    // isSolving() check also requires that the window has left its working state by then.
    QSignalSpy finished(&form, &TForm1::solveFinished);
    trigger();
    return finished.wait(60000) && !form.isSolving();
}

// Goes through a real mouse click rather than a direct call, so the button's own connection is
// tested too.
bool clickSolve(TForm1& form) {
    return solveAndWait(form, [&form] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
}

// Can be called whatever the panel's state: it clicks only when the switch is off, since a second
// click would fold the panel away again. The click, unlike a direct change of state, takes the
// path a user takes.
void unfoldPanel(TForm1& form) {
    if (!form.CheckBox13->isChecked())
        QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    QVERIFY(form.CheckBox13->isChecked());
}

// A solve held at its start until the test lets it go, so that what the window
// does meanwhile can be tried without any race; then it runs the engine's solve.
class HeldSolve {
  public:
    // Call this once per object: std::promise hands out its future a single time and throws
    // std::future_error on a second request. share() turns it into a shared_future, which can be
    // copied, so the returned lambda can be copied as well.
    tvime::BackgroundSolve::SolveFunction function() {
        return [future = released_.get_future().share()](tvime::TextView equation,
                                                         const tvime::SolveOptions& options) {
            // Blocks the thread that runs the solve, with no time limit. The test's thread must be
            // a different one, since it is the one that calls release().
            future.wait();
            return tvime::solve(equation, options);
        };
    }
    // set_value() throws when called twice. The flag makes further calls do nothing, so a test can
    // release the solve itself and the destructor can follow.
    void release() {
        if (!done_)
            released_.set_value();
        done_ = true;
    }
    // Covers a test that a failed check leaves early. The tests declare the HeldSolve after the
    // form, so it is destroyed first, and the solve is let go before the window is torn down.
    ~HeldSolve() { release(); }

  private:
    // Carries no value: becoming ready is the whole message to the waiting solve.
    std::promise<void> released_;
    bool done_ = false;
};

// The keys Tab reaches, in order, starting from the entry line.
QStringList walkWithTab(TForm1& form, int presses) {
    // Needs an active window, as focusWidget() is dereferenced without a null check. The entry
    // line opens the list because the walk starts there.
    form.Edit1->setFocus();
    QStringList walked{QApplication::focusWidget()->objectName()};
    // The walk normally ends when Tab comes round to the entry line, which is not added a second
    // time. `presses` bounds it when it does not: a control that kept Tab to itself would have its
    // name repeated until the count ran out, and the comparison would fail instead of looping
    // forever.
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == form.Edit1)
            break;
        walked.append(QApplication::focusWidget()->objectName());
    }
    return walked;
}

// Values copied out of a QAction while the menu is open, so the test can look at them after the
// menu and its actions are gone.
struct MenuEntry {
    QString text;
    bool enabled;
    QKeySequence shortcut;
};

// Right-clicks `target` at `position`, reads the menu that opens and chooses
// `choice` in it with the keyboard (or closes it with Escape).
QList<MenuEntry> rightClick(QWidget* target, QPoint position, const QString& choice = {}) {
    QList<MenuEntry> entries;
    // Armed before the menu opens, because sendEvent below does not return while the menu runs its
    // own event loop; the timer fires inside that loop. `entries` is captured by reference and
    // relies on this, since it lives only until rightClick returns.
    QTimer::singleShot(0, [&entries, choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open nothing is recorded, and the empty list makes the callers' comparisons
        // fail.
        if (menu == nullptr)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Separators are left out so that positions in the result match those in
            // entryMenuTexts.
            if (action->isSeparator())
                continue;
            // Read before any key is sent, so the enabled states are those the menu opened with
            // and not those after the chosen action has run.
            entries.append({action->text(), action->isEnabled(), action->shortcut()});
            if (action->text() == choice)
                chosen = action;
        }
        // Return triggers the highlighted entry, so the choice has to be made active first. With
        // the default empty `choice` no captioned entry matches, and Escape closes the menu
        // without doing anything.
        if (chosen != nullptr)
            menu->setActiveAction(chosen);
        QTest::keyClick(menu, chosen != nullptr ? Qt::Key_Return : Qt::Key_Escape);
        // A disabled choice leaves the menu open; the test then fails, not hangs.
        if (menu->isVisible())
            menu->close();
    });
    // The event carries the position twice: in the widget's coordinates, and in screen coordinates
    // for placing the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, target->mapToGlobal(position));
    // sendEvent delivers at once instead of queueing, so the menu has been opened, read and closed
    // when it returns and `entries` is complete.
    QCoreApplication::sendEvent(target, &event);
    return entries;
}

// Undo, redo, cut, copy, paste, delete and select all, in menu order without separators. The
// `enabled` columns and the indices 0, 3 and 6 in entryMenusAreNynorsk depend on this order.
const QStringList entryMenuTexts{"Angre",   "Gjer om", "Klipp ut", "Kopier",
                                 "Lim inn", "Slett",   "Merk alt"};

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the rows of its namesake, so the two names must match. Each test builds its own
// TForm1, so no window state passes from one to the next. The clipboard is shared by them all, and
// a test that reads it puts its own text there first.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void windowHasItsCaptionAndClientArea();
    void controlsStandWhereTheyBelong_data();
    void controlsStandWhereTheyBelong();
    void optionSwitchesStartAsGiven_data();
    void optionSwitchesStartAsGiven();
    void baseFieldsAreFixedAtA();
    void tabWalksTheControlsInOrder();
    void padButtonsAppendAtTheEnd_data();
    void padButtonsAppendAtTheEnd();
    void enterWithAnEmptyLineIsRefused_data();
    void enterWithAnEmptyLineIsRefused();
    void refusedEquationLeavesEntryAndReport();
    void solveFillsTheReport_data();
    void solveFillsTheReport();
    void panelSettingsReachTheSolve_data();
    void panelSettingsReachTheSolve();
    void panelFoldsOutAndAway();
    void otherKeysDoNotSolve_data();
    void otherKeysDoNotSolve();
    void solveLeavesTheWindowLive();
    void inputDuringASolveIsTaken_data();
    void inputDuringASolveIsTaken();
    void reportPaneStaysUsableDuringASolve();
    void settingsAreReadWhenTheSolveStarts();
    void closingDuringASolveEndsTheProgram();
    void tabSkipsTheFoldedPanel_data();
    void tabSkipsTheFoldedPanel();
    void windowKeepsItsWidthAndTheLeastPane_data();
    void windowKeepsItsWidthAndTheLeastPane();
    void enlargedWindowGivesTheRoomToThePane_data();
    void enlargedWindowGivesTheRoomToThePane();
    void entryMenusAreNynorsk_data();
    void entryMenusAreNynorsk();
    void entryMenuEntriesDoTheirWork_data();
    void entryMenuEntriesDoTheirWork();
};

void MainWindowTest::windowHasItsCaptionAndClientArea() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Tvime"));
    // The size with the option panel folded away. 851 by 706 is the base for the size arithmetic
    // in the tests further down.
    QCOMPARE(form.size(), QSize(851, 706));
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    // Colours are compared within the form's palette and not with fixed values, so the test holds
    // under any desktop theme.
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    QCOMPARE(form.Edit1->palette().color(QPalette::Base), form.palette().color(QPalette::Button));
    QCOMPARE(form.RichEdit1->palette().color(QPalette::Base),
             form.palette().color(QPalette::Button));
    // QLineEdit cuts its text at 32767 characters unless told otherwise, so the limit must have
    // been raised for long equations to fit whole.
    QVERIFY(form.Edit1->maxLength() > 1000000);
    QVERIFY(form.Edit1->text().isEmpty());
    // QCOMPARE wants the same type on both sides, hence the std::size_t zero.
    QCOMPARE(form.RichEdit1->lineCount(), std::size_t{0});
}

// The rows come from the same tables in tvime::form that describe the controls, so a control added
// to mainControls or mainLabels gets its row without a change here.
void MainWindowTest::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    for (const form::Control& control : form::mainControls) {
        // The length is passed along, so the name need not end in a zero character.
        const QString name = QString::fromLatin1(control.name.data(), control.name.size());
        const form::Rect place = control.place;
        QTest::newRow(qPrintable(name))
            << name << QRect(place.left, place.top, place.width, place.height)
            << tvime::toQString(control.caption);
    }
    // Static texts: only their top-left corner is given.
    for (const form::Label& label : form::mainLabels) {
        const QString name = QString::fromLatin1(label.name.data(), label.name.size());
        QTest::newRow(qPrintable(name))
            << name << QRect(label.left, label.top, 0, 0) << tvime::toQString(label.text);
    }
}

void MainWindowTest::controlsStandWhereTheyBelong() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TForm1 form;
    const auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // findChild searches at any depth. The position is compared in the form's coordinates, which
    // is right only for a direct child.
    QCOMPARE(control->parentWidget(), &form);
    QCOMPARE(control->pos(), geometry.topLeft());
    QCOMPARE(captionOf(control), caption);
    // Labels stop here: their rows carry a width and height of 0, which stand for nothing and
    // would fail the comparisons below.
    if (qobject_cast<const QLabel*>(control) != nullptr)
        return;
    QCOMPARE(control->height(), geometry.height());
    // A check box may be wider than its given place, but not narrower. CheckBox13 is the exception
    // and must have exactly the width given.
    if (qobject_cast<const QCheckBox*>(control) != nullptr && name != "CheckBox13")
        QVERIFY(control->width() >= geometry.width());
    else
        QCOMPARE(control->width(), geometry.width());
}

// These values must agree with a default OptionTable, because solveFillsTheReport compares an
// untouched window's report with the engine's under OptionTable{}. CheckBox13 off means the panel
// starts folded.
void MainWindowTest::optionSwitchesStartAsGiven_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::newRow("CheckBox1") << "CheckBox1" << false;
    QTest::newRow("CheckBox3") << "CheckBox3" << true;
    QTest::newRow("CheckBox5") << "CheckBox5" << false;
    QTest::newRow("CheckBox7") << "CheckBox7" << true;
    QTest::newRow("CheckBox10") << "CheckBox10" << false;
    QTest::newRow("CheckBox11") << "CheckBox11" << false;
    QTest::newRow("CheckBox12") << "CheckBox12" << false;
    QTest::newRow("CheckBox13") << "CheckBox13" << false;
}

void MainWindowTest::optionSwitchesStartAsGiven() {
    QFETCH(QString, name);
    QFETCH(bool, checked);
    TForm1 form;
    const auto* box = form.findChild<QCheckBox*>(name);
    QVERIFY(box != nullptr);
    QCOMPARE(box->isChecked(), checked);
    // isEnabled() does not depend on visibility, so this holds for the switches in the folded
    // panel too.
    QVERIFY(box->isEnabled());
}

void MainWindowTest::baseFieldsAreFixedAtA() {
    TForm1 form;
    // Being disabled, these two also drop out of the Tab walk, which is why the lists in
    // tabSkipsTheFoldedPanel_data lack them.
    for (const QLineEdit* base : {form.Edit3, form.Edit7}) {
        QCOMPARE(base->text(), QStringLiteral("A"));
        QVERIFY(!base->isEnabled());
    }
    for (const QLineEdit* field :
         {form.Edit1, form.Edit2, form.Edit6, form.Edit18, form.Edit19, form.Edit20})
        QVERIFY(field->isEnabled());
}

void MainWindowTest::tabWalksTheControlsInOrder() {
    // The order of form::mainControls is the expected tab order, so moving an entry in that table
    // changes what this test demands.
    QStringList expected;
    for (const form::Control& control : form::mainControls)
        expected.append(QString::fromLatin1(control.name.data(), control.name.size()));
    TForm1 form;
    QStringList walked;
    // Follows the focus chain itself instead of pressing Tab, so the window need not be shown and
    // hidden or disabled controls are met as well. The chain is a ring, so the loop ends on coming
    // back to the entry line.
    QWidget* widget = form.Edit1;
    do {
        // The chain also holds widgets that mainControls does not name; those are passed over. The
        // second condition keeps a name from being taken twice.
        if (expected.contains(widget->objectName()) && !walked.contains(widget->objectName()))
            walked.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != form.Edit1);
    QCOMPARE(walked, expected);
}

void MainWindowTest::padButtonsAppendAtTheEnd_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("after");
    // The selection covers "+2" in "x+2=5". The pad's 4 must go to the end and give "x+2=54";
    // ordinary insertion would replace the selection and give "x4=5".
    QTest::newRow("digit_past_a_middle_selection") << "Button12"
                                                   << "x+2=5" << 1 << 2 << "x+2=54";
    // The whole text is selected here, so ordinary insertion would lose the "x".
    QTest::newRow("middle_dot") << "Button4"
                                << "x" << 0 << 1 << "x\u00B7";
    QTest::newRow("root_sign") << "Button7"
                               << "2" << 0 << 0 << "2\\";
    QTest::newRow("zero_into_an_empty_line") << "Button19"
                                             << "" << 0 << 0 << "0";
    QTest::newRow("closing_parenthesis") << "Button22"
                                         << "(x+1" << 2 << 1 << "(x+1)";
    QTest::newRow("point") << "Button18"
                           << "3" << 0 << 1 << "3.";
}

void MainWindowTest::padButtonsAppendAtTheEnd() {
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, after);
    TForm1 form;
    showActive(form);
    form.Edit1->setText(before);
    form.Edit1->setSelection(selectionStart, selectionLength);
    // Focus is moved away first, so that hasFocus() below shows that the pad button brought it
    // back to the entry line.
    form.RichEdit1->setFocus();

    auto* pad = form.findChild<QPushButton*>(button);
    QVERIFY(pad != nullptr);
    QTest::mouseClick(pad, Qt::LeftButton);

    QCOMPARE(form.Edit1->text(), after);
    QVERIFY(form.Edit1->hasFocus());
    // The caret must stand after the added sign and nothing may be selected, or the next key typed
    // would land elsewhere or replace text. The cast is there because cursorPosition() is an int
    // while size() is a wider type in Qt 6.
    QCOMPARE(form.Edit1->cursorPosition(), static_cast<int>(after.size()));
    QVERIFY(!form.Edit1->hasSelectedText());
}

// Keys and modifiers are stored as int because a value streamed into a row must have exactly the
// type its column was declared with.
void MainWindowTest::enterWithAnEmptyLineIsRefused_data() {
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("return_in_the_entry_line") << "Edit1" << int(Qt::Key_Return) << 0;
    // The keypad's Enter is a key of its own, Key_Enter, and arrives with KeypadModifier, so it
    // needs a row beside Return.
    QTest::newRow("keypad_enter_in_the_entry_line")
        << "Edit1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("return_on_a_check_box") << "CheckBox1" << int(Qt::Key_Return) << 0;
    QTest::newRow("return_in_the_report_pane") << "RichEdit1" << int(Qt::Key_Return) << 0;
    QTest::newRow("return_to_the_window_itself") << "Form1" << int(Qt::Key_Return) << 0;
}

void MainWindowTest::enterWithAnEmptyLineIsRefused() {
    QFETCH(QString, receiver);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm1 form;
    showActive(form);
    // findChild looks only at descendants, so the window itself, named "Form1", has to be picked
    // out separately.
    QWidget* target = receiver == form.objectName() ? &form : form.findChild<QWidget*>(receiver);
    QVERIFY(target != nullptr);
    QSignalSpy entered(form.Edit1, &QLineEdit::returnPressed);

    // Made before the key is sent, as the refusal is shown while solveAndWait is still waiting.
    RefusalRecorder refusals;
    QVERIFY(solveAndWait(
        form, [&] { QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); }));

    // An empty line has no equals sign, so it is refused as an equation and not silently ignored.
    QCOMPARE(refusals.titles, QStringList{"Feilmelding"});
    QCOMPARE(refusals.texts, QStringList{"Tvimet skal ha eitt likheitsteikn."});
    // The key is not swallowed: the entry line still sees it.
    QCOMPARE(entered.count(), receiver == "Edit1" ? 1 : 0);
    QVERIFY(form.isVisible());
}

void MainWindowTest::refusedEquationLeavesEntryAndReport() {
    TForm1 form;
    form.Edit1->setText(QStringLiteral("x+2=5"));
    QVERIFY(clickSolve(form));
    // Kept as the text that must survive each refusal. Were the pane empty, the comparison in the
    // loop would prove nothing, hence the check that follows.
    const QStringList report = paneLines(form);
    QVERIFY(!report.isEmpty());

    // In turn: no equals sign, two of them, y in place of x, and a parenthesis left open.
    for (const char* refused : {"x+2", "x+2=5=7", "y+2=5", "x+(2=5"}) {
        // A fresh recorder for each equation, so that exactly one box is expected every time
        // round.
        RefusalRecorder refusals;
        form.Edit1->setText(QString::fromLatin1(refused));
        QVERIFY(clickSolve(form));
        QCOMPARE(refusals.titles.size(), 1);
        QCOMPARE(form.Edit1->text(), QString::fromLatin1(refused));
        QCOMPARE(paneLines(form), report);
    }
}

void MainWindowTest::solveFillsTheReport_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("solve_button") << "button";
    QTest::newRow("return_key") << "return";
    QTest::newRow("keypad_enter") << "enter";
}

void MainWindowTest::solveFillsTheReport() {
    QFETCH(QString, how);
    TForm1 form;
    showActive(form);
    // The spaces are there on purpose: the report writes the equation as "x+2=5", while the entry
    // line must keep the text as typed.
    form.Edit1->setText(QStringLiteral("x + 2 = 5"));
    RefusalRecorder refusals;
    QVERIFY(solveAndWait(form, [&] {
        if (how == "button")
            QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        else if (how == "return")
            QTest::keyClick(form.Edit1, Qt::Key_Return);
        else
            QTest::keyClick(form.Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    }));

    QVERIFY(refusals.texts.isEmpty());
    const QStringList lines = paneLines(form);
    QCOMPARE(lines, engineReport(u"x + 2 = 5", OptionTable{}));
    // The two comparisons below take the first seven lines and the last two. At least nine lines
    // are needed for them not to overlap.
    QVERIFY(lines.size() > 8);
    QCOMPARE(lines.mid(0, 7),
             (QStringList{"Tvime:", "x+2=5", "Utfall:", "x=3.000", "", "Skaping:", "x+2=5"}));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Utfall:", "x=3.000"}));
    QCOMPARE(form.Edit1->text(), QStringLiteral("x + 2 = 5"));
}

// For check boxes, "1" and "0" mean on and off. In the last two rows "x=3.000" is also the last
// line under the default options, so there it is the final comparison in the test that shows the
// setting had an effect.
void MainWindowTest::panelSettingsReachTheSolve_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("final_fraction_digits_zero") << "Edit2"
                                                << "0"
                                                << "x=3";
    QTest::newRow("final_fraction_digits_five") << "Edit2"
                                                << "5"
                                                << "x=3.00000";
    QTest::newRow("canonical_notation_kept") << "CheckBox1"
                                             << "1"
                                             << "+(x)=+(3.000)";
    QTest::newRow("without_tally_working") << "CheckBox7"
                                           << "0"
                                           << "x=3.000";
    QTest::newRow("without_expanded_working") << "CheckBox3"
                                              << "0"
                                              << "x=3.000";
}

void MainWindowTest::panelSettingsReachTheSolve() {
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, lastLine);
    TForm1 form;
    showActive(form);
    unfoldPanel(form);
    OptionTable options;
    const tvime::Text setting = tvime::fromQString(value);
    // findChild also filters by type, so a check box's name gives null here and goes to the other
    // branch.
    if (auto* field = form.findChild<QLineEdit*>(control)) {
        field->setFocus();
        // With the old content selected, the first key replaces it; otherwise typing "5" after the
        // starting "3" would give "35".
        field->selectAll();
        QTest::keyClicks(field, value);
        QCOMPARE(field->text(), value);
        // Each row that names a line edit names Edit2. A row for another field needs its own
        // option set here.
        options.edit2 = setting;
    } else {
        auto* box = form.findChild<QCheckBox*>(control);
        QVERIFY(box != nullptr);
        // Clicked only when the state differs, since a click on a box that is already right would
        // turn it the wrong way.
        if (box->isChecked() != (value == "1"))
            QTest::mouseClick(box, Qt::LeftButton);
        // The conditional below picks the member to assign to. Any check box other than CheckBox1
        // and CheckBox7 ends up at checkBox3, so a row for a further box needs a branch of its
        // own.
        QCOMPARE(box->isChecked(), value == "1");
        (control == "CheckBox1"   ? options.checkBox1
         : control == "CheckBox7" ? options.checkBox7
                                  : options.checkBox3) = setting;
    }
    form.Edit1->setText(QStringLiteral("x+2=5"));
    QVERIFY(clickSolve(form));

    const QStringList lines = paneLines(form);
    QCOMPARE(lines, engineReport(u"x+2=5", options));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), lastLine);
    // Guards against a setting the engine ignores: window and engine would then agree with each
    // other and with the default report as well.
    QVERIFY(lines != engineReport(u"x+2=5", OptionTable{}));
}

void MainWindowTest::panelFoldsOutAndAway() {
    TForm1 form;
    showActive(form);
    QCOMPARE(form.height(), 706);
    QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    QVERIFY(form.CheckBox13->isChecked());
    // The unfolded panel adds 157 pixels of height, 706 + 157 = 863, and leaves the width alone.
    QCOMPARE(form.size(), QSize(851, 863));
    QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    QVERIFY(!form.CheckBox13->isChecked());
    QCOMPARE(form.size(), QSize(851, 706));
}

void MainWindowTest::otherKeysDoNotSolve_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter") << int(Qt::Key_X) << "x";
    QTest::newRow("equals_sign") << int(Qt::Key_Equal) << "=";
    QTest::newRow("escape") << int(Qt::Key_Escape) << "";
    QTest::newRow("space") << int(Qt::Key_Space) << " ";
}

void MainWindowTest::otherKeysDoNotSolve() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    TForm1 form;
    showActive(form);
    form.RichEdit1->fill(LineList{});
    RefusalRecorder refusals;
    // solveStarted comes while the key or click is still being handled, as
    // solveLeavesTheWindowLive shows, so a count of 0 straight after the key means that no solve
    // began.
    QSignalSpy started(&form, &TForm1::solveStarted);
    QTest::keyClick(form.Edit1, Qt::Key(key));
    QCOMPARE(started.count(), 0);
    QVERIFY(!form.isSolving());
    QVERIFY(refusals.texts.isEmpty());
    QCOMPARE(form.Edit1->text(), typed);
    QCOMPARE(form.RichEdit1->lineCount(), std::size_t{0});
}

// Counts the paint events a widget receives.
class PaintWatcher : public QObject {
    Q_OBJECT

  public:
    // The watcher and the widget must live on the same thread for an event filter to work. Qt
    // drops the filter by itself when the watcher is destroyed.
    explicit PaintWatcher(QWidget* widget) { widget->installEventFilter(this); }

  signals:
    // A signal rather than a counter, so that QSignalSpy::wait() can be used to wait for the next
    // repaint.
    void painted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            emit painted();
        // The base class answers false, so the event goes on to the widget and it still paints
        // itself.
        return QObject::eventFilter(watched, event);
    }
};

void MainWindowTest::solveLeavesTheWindowLive() {
    TForm1 form;
    showActive(form);
    HeldSolve held;
    form.setSolveFunction(held.function());
    form.Edit1->setText(QStringLiteral("x+2=5"));
    QSignalSpy started(&form, &TForm1::solveStarted);
    QSignalSpy finished(&form, &TForm1::solveFinished);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // No event loop has run since the click, so solveStarted must have been emitted from within
    // the click itself.
    QCOMPARE(started.count(), 1);
    QVERIFY(form.isSolving());
    // The window shows that it works, and takes input meanwhile.
    QCOMPARE(form.cursor().shape(), Qt::BusyCursor);

    // The event loop runs on: the window repaints while the solve works.
    PaintWatcher watcher(form.RichEdit1->viewport());
    // The viewport is watched because a scroll area draws its content there and not on its outer
    // widget.
    QSignalSpy painted(&watcher, &PaintWatcher::painted);
    // update() only queues a paint event. It is delivered by the event loop, so if the solve
    // blocked the window's thread, painted.wait() would time out.
    form.RichEdit1->viewport()->update();
    QVERIFY(painted.wait());
    QVERIFY(form.isSolving());
    QCOMPARE(finished.count(), 0);

    held.release();
    QVERIFY(finished.wait());
    QVERIFY(!form.isSolving());
    // The busy cursor must go away again along with the working state.
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(paneLines(form), engineReport(u"x+2=5", OptionTable{}));
}

void MainWindowTest::inputDuringASolveIsTaken_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("action");
    // One equation that is solved and one that is refused, each crossed with the eight actions,
    // give 16 rows.
    const char* equations[] = {"x+2=5", "x+2"};
    const char* actions[] = {"typing_in_the_entry_line",
                             "pad_button",
                             "second_return",
                             "second_click",
                             "option_switch",
                             "option_field",
                             "panel_toggle",
                             "return_in_the_report_pane"};
    // Index 3 tells the two apart: it is '=' in "x+2=5" and the closing zero character in "x+2". A
    // new equation needs at least three characters for this to stay inside the string.
    for (const char* equation : equations)
        for (const char* action : actions)
            QTest::addRow("%s_%s", equation[3] == '=' ? "solved" : "refused", action)
                << QString::fromLatin1(equation) << QString::fromLatin1(action);
}

// The window stays live while a solve runs: typing, the pad, the options and
// the panel all work at once, and only a second solve is ignored; the running
// solve keeps the equation and the settings it started with.
void MainWindowTest::inputDuringASolveIsTaken() {
    QFETCH(QString, equation);
    QFETCH(QString, action);
    TForm1 form;
    showActive(form);
    unfoldPanel(form);
    // A recognisable old report: a refused solve must leave it standing and a successful one must
    // replace it.
    form.RichEdit1->fill(lineList({"an earlier report"}));
    const QStringList before = paneLines(form);
    form.Edit1->setText(equation);
    form.Edit1->setFocus();
    HeldSolve held;
    form.setSolveFunction(held.function());
    RefusalRecorder refusals;
    QSignalSpy started(&form, &TForm1::solveStarted);
    QSignalSpy finished(&form, &TForm1::solveFinished);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QVERIFY(form.isSolving());

    // Follows what the entry line should hold after the action, while `equation` stays as the text
    // the running solve was given.
    QString entry = equation;
    if (action == "typing_in_the_entry_line") {
        // Two sevens typed and one erased leave a single one: "x+2=5" becomes "x+2=57". This shows
        // that editing keys work as well as letters.
        QTest::keyClicks(form.Edit1, QStringLiteral("77"));
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
        entry += "7";
    } else if (action == "pad_button") {
        QTest::mouseClick(form.findChild<QPushButton*>("Button12"), Qt::LeftButton);
        entry += "4";
    } else if (action == "second_return") {
        QTest::keyClick(form.Edit1, Qt::Key_Return);
    } else if (action == "second_click") {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    } else if (action == "option_switch") {
        QTest::mouseClick(form.CheckBox7, Qt::LeftButton);
    } else if (action == "option_field") {
        // The field starts as "3" and the key is added after it, giving "30".
        QTest::keyClicks(form.Edit2, QStringLiteral("0"));
    } else if (action == "panel_toggle") {
        QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    } else {
        QTest::keyClick(form.RichEdit1, Qt::Key_Return);
    }
    // One start in all, also for the rows that ask for a second solve by key or click.
    QCOMPARE(started.count(), 1);
    QCOMPARE(form.Edit1->text(), entry);
    QCOMPARE(form.CheckBox7->isChecked(), action != "option_switch");
    QCOMPARE(form.Edit2->text(),
             action == "option_field" ? QStringLiteral("30") : QStringLiteral("3"));
    QCOMPARE(form.CheckBox13->isChecked(), action != "panel_toggle");

    held.release();
    QVERIFY(finished.wait());
    // A second solve asked for meanwhile does not start afterwards either.
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(form.Edit1->text(), entry);
    // The expected outcome uses the first equation and the default options, even in the rows that
    // changed the entry line, CheckBox7 or Edit2 meanwhile.
    const tvime::SolveOutcome outcome = tvime::solve(tvime::fromQString(equation), OptionTable{});
    if (outcome.refused()) {
        // The text must be the refusal of the equation the solve started with, whatever the entry
        // line holds by now.
        QCOMPARE(refusals.texts, QStringList{tvime::toQString(outcome.refusal.message())});
        QCOMPARE(paneLines(form), before);
    } else {
        QVERIFY(refusals.texts.isEmpty());
        QCOMPARE(paneLines(form), toStringList(outcome.report));
    }
}

void MainWindowTest::reportPaneStaysUsableDuringASolve() {
    TForm1 form;
    showActive(form);
    // Two lines, so that the copied text also shows how lines are joined: by one newline, with
    // none at the end.
    form.RichEdit1->fill(lineList({"Tvime:", "x+2=5"}));
    form.Edit1->setText(QStringLiteral("x+2=5"));
    HeldSolve held;
    form.setSolveFunction(held.function());
    QSignalSpy finished(&form, &TForm1::solveFinished);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.isSolving());

    // Ctrl+A and Ctrl+C act on the pane's old content, which must still be there and selectable
    // while the solve is held.
    form.RichEdit1->setFocus();
    QTest::keyClick(form.RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.RichEdit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Tvime:\nx+2=5"));

    held.release();
    QVERIFY(finished.wait());
    // Having text selected in the pane must not keep the new report from replacing the old one.
    QCOMPARE(paneLines(form), engineReport(u"x+2=5", OptionTable{}));
}

void MainWindowTest::settingsAreReadWhenTheSolveStarts() {
    TForm1 form;
    showActive(form);
    unfoldPanel(form);
    form.Edit2->setFocus();
    form.Edit2->selectAll();
    QTest::keyClicks(form.Edit2, QStringLiteral("0"));
    form.Edit1->setText(QStringLiteral("x+2=5"));
    HeldSolve held;
    form.setSolveFunction(held.function());
    QSignalSpy finished(&form, &TForm1::solveFinished);
    // The solve starts here with Edit2 at "0" and is held, which makes sure that the change below
    // falls after the start and before the engine runs.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // A change made behind the window's back reaches no solve already started.
    form.Edit2->setText(QStringLiteral("5"));
    held.release();
    QVERIFY(finished.wait());

    OptionTable options;
    // A text of one character, "0", as the window would read it from the field.
    options.edit2 = tvime::Text(1, u'0');
    QCOMPARE(paneLines(form), engineReport(u"x+2=5", options));
    // "x=3" comes from zero digits. Had the later "5" been read, the line would be "x=3.00000".
    QCOMPARE(paneLines(form).last(), QStringLiteral("x=3"));
}

void MainWindowTest::closingDuringASolveEndsTheProgram() {
    TForm1 form;
    form.show();
    HeldSolve held;
    form.setSolveFunction(held.function());
    form.Edit1->setText(QStringLiteral("x+2=5"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.isSolving());

    // Queued so that the window closes once the event loop is running. Qt ends the loop when the
    // last window closes, and a close before exec() would have no loop to end.
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    const std::optional<int> exitCode = tvime::test::runEventLoopUntilItEnds();
    // Released only after the loop has returned, so the program must be able to end while a solve
    // is still running. The form is still alive here and can take in the end of the solve.
    held.release();
    QCOMPARE(exitCode.value_or(-1), 0); // -1: it never ended
    QVERIFY(!form.isVisible());
}

void MainWindowTest::tabSkipsTheFoldedPanel_data() {
    QTest::addColumn<bool>("unfolded");
    QTest::addColumn<QStringList>("walked");
    // The 21 stops common to both states. Folded, 4 more follow and make 25; unfolded, 16 more
    // make 37, with CheckBox1 coming before Button20.
    const QStringList upper{"Edit1",    "Button1",  "RichEdit1", "Button2",  "Button3",  "Button4",
                            "Button5",  "Button6",  "Button7",   "Button8",  "Button9",  "Button10",
                            "Button11", "Button12", "Button13",  "Button14", "Button15", "Button16",
                            "Button17", "Button18", "Button19"};
    QTest::newRow("folded") << false
                            << upper +
                                   QStringList{"Button20", "Button21", "Button22", "CheckBox13"};
    // The two "Grunntal" fields are disabled and so take no focus.
    QTest::newRow("unfolded") << true
                              << upper + QStringList{
                                             "CheckBox1", "Button20",   "Button21",   "Button22",
                                             "Edit2",     "CheckBox3",  "Edit6",      "CheckBox5",
                                             "CheckBox7", "CheckBox10", "Edit18",     "Edit19",
                                             "Edit20",    "CheckBox11", "CheckBox12", "CheckBox13"};
}

void MainWindowTest::tabSkipsTheFoldedPanel() {
    QFETCH(bool, unfolded);
    QFETCH(QStringList, walked);
    TForm1 form;
    showActive(form);
    // Folded out and back again: the panel leaves the tab order once more.
    QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    if (!unfolded)
        QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    QCOMPARE(form.CheckBox13->isChecked(), unfolded);
    // 60 presses are more than either walk needs: the longer one is back at the entry line after
    // 37.
    QCOMPARE(walkWithTab(form, 60), walked);
}

void MainWindowTest::windowKeepsItsWidthAndTheLeastPane_data() {
    QTest::addColumn<bool>("unfolded");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    QTest::newRow("folded_lower") << false << QSize(400, 300) << QSize(851, 300);
    // The least folded height is 207, so a request for 100 is raised to it. Unfolded, the panel's
    // 157 pixels come on top: 207 + 157 = 364.
    QTest::newRow("folded_below_ten_lines") << false << QSize(851, 100) << QSize(851, 207);
    QTest::newRow("folded_narrower_only") << false << QSize(600, 800) << QSize(851, 800);
    QTest::newRow("unfolded_lower") << true << QSize(400, 698) << QSize(851, 698);
    QTest::newRow("unfolded_below_ten_lines") << true << QSize(400, 300) << QSize(851, 364);
    // Only the least width is fixed: a window made wider, here 1000, keeps its width while its
    // height shrinks.
    QTest::newRow("unfolded_lower_only") << true << QSize(1000, 650) << QSize(1000, 650);
}

// Lower than its design height, the window keeps the entry line, the pad and the
// unfolded panel whole; the pane gives up the height down to ten lines.
void MainWindowTest::windowKeepsItsWidthAndTheLeastPane() {
    QFETCH(bool, unfolded);
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    TForm1 form;
    showActive(form);
    if (unfolded)
        unfoldPanel(form);
    form.resize(asked);
    // resize() itself holds the size within the minimum, so the result can be read at once.
    QCOMPARE(form.size(), given);
    QCOMPARE(form.minimumSize(), QSize(851, form::minimumHeight(unfolded)));
    // Each pixel the window lacks from its design height is taken from the pane's 633. Folded at
    // 207 that leaves 633 - (706 - 207) = 134, and unfolded at 364 likewise 633 - (863 - 364) =
    // 134, just over the 130 required below.
    QCOMPARE(form.RichEdit1->height(), 633 - (form::designHeight(unfolded) - given.height()));
    QVERIFY(form.RichEdit1->height() >= 10 * 13);
    // Only direct children, because their geometry is given in the form's coordinates; the inner
    // widgets of the pane have other origins.
    for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible())
            continue;
        QVERIFY2(form.rect().contains(control->geometry()), qPrintable(control->objectName()));
        // A control that starts lower than the pane's top must start under its last pixel row, so
        // nothing overlaps the pane. What stands above the pane is exempt.
        if (control != form.RichEdit1 && control->y() > form.RichEdit1->y())
            QVERIFY2(control->y() > form.RichEdit1->geometry().bottom(),
                     qPrintable(control->objectName()));
    }
}

void MainWindowTest::enlargedWindowGivesTheRoomToThePane_data() {
    QTest::addColumn<bool>("unfolded");
    QTest::addColumn<QSize>("size");
    QTest::newRow("folded_design_size") << false << QSize(851, 706);
    QTest::newRow("unfolded_design_size") << true << QSize(851, 863);
    QTest::newRow("folded_enlarged") << false << QSize(1200, 900);
    QTest::newRow("unfolded_enlarged") << true << QSize(1200, 1000);
    QTest::newRow("folded_taller_only") << false << QSize(851, 1000);
}

void MainWindowTest::enlargedWindowGivesTheRoomToThePane() {
    QFETCH(bool, unfolded);
    QFETCH(QSize, size);
    TForm1 form;
    showActive(form);
    // Read before the panel is unfolded or the window resized. Hidden panel controls have a
    // geometry too, so the map covers them as well. The lambda is called on the spot so that the
    // map can be const.
    const QMap<QString, QRect> designPlaces = [&form] {
        QMap<QString, QRect> places;
        for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            places.insert(control->objectName(), control->geometry());
        return places;
    }();
    if (unfolded)
        unfoldPanel(form);
    form.resize(size);
    QCOMPARE(form.size(), size);
    // What the window has beyond its design size in the current state. For 1200 by 900 folded that
    // is 349 wider and 194 higher; for 1200 by 1000 unfolded, 349 and 137.
    const int extraWidth = size.width() - 851;
    const int extraHeight = size.height() - (unfolded ? 863 : 706);

    // The entry line takes the extra width and the pane both extras. 835 is the design width of
    // 851 less a margin of 8 on each side.
    QCOMPARE(form.Edit1->geometry(), QRect(8, 8, 835 + extraWidth, 21));
    QCOMPARE(form.RichEdit1->geometry(), QRect(8, 63, 835 + extraWidth, 633 + extraHeight));
    for (const char* name :
         {"Button1", "Button2", "Button12", "Button22", "Button20", "CheckBox13"})
        QCOMPARE(form.findChild<QWidget*>(name)->geometry(), designPlaces.value(name));

    const int paneBottom = form.RichEdit1->geometry().bottom();
    for (const char* name : {"Label1", "CheckBox1", "CheckBox5", "Edit2", "Edit19", "CheckBox12"}) {
        const auto* control = form.findChild<QWidget*>(name);
        QCOMPARE(control->isVisible(), unfolded);
        if (!unfolded)
            continue;
        const QRect design = designPlaces.value(name);
        // The panel's controls move down by the extra height, keeping their size and left edge,
        // since the pane above them grows by just that much.
        QCOMPARE(control->geometry(), design.translated(0, extraHeight));
        QVERIFY(control->y() > paneBottom);
        QVERIFY(control->geometry().bottom() < form.height());
    }

    // Folding and unfolding again adds and takes back just the panel's height.
    QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    // The first click changes the current state, so an unfolded window loses 157 and a folded one
    // gains it. Folded at 900 it becomes 1057, and the second click must bring it back to 900.
    QCOMPARE(form.height(), size.height() + (unfolded ? -157 : 157));
    QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    QCOMPARE(form.size(), size);
    QCOMPARE(form.RichEdit1->height(), 633 + extraHeight);
}

void MainWindowTest::entryMenusAreNynorsk_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<bool>>("enabled");
    // Angre, Gjer om, Klipp ut, Kopier, Lim inn, Slett, Merk alt.
    QTest::newRow("empty_entry_line")
        << "Edit1"
        << "empty" << QList<bool>{false, false, false, false, true, false, false};
    QTest::newRow("typed_nothing_selected")
        << "Edit1"
        << "typed" << QList<bool>{true, false, false, false, true, false, true};
    QTest::newRow("typed_part_selected")
        << "Edit1"
        << "part_selected" << QList<bool>{true, false, true, true, true, true, true};
    // With everything selected, "Merk alt" has nothing left to do and is disabled.
    QTest::newRow("typed_all_selected")
        << "Edit1"
        << "all_selected" << QList<bool>{true, false, true, true, true, true, false};
    // One undo takes back all the typing. The line is empty again, so "Merk alt" is disabled and
    // "Gjer om" is enabled.
    QTest::newRow("typed_then_undone")
        << "Edit1"
        << "undone" << QList<bool>{false, true, false, false, true, false, false};
    // Nothing has been typed here, so there is nothing to undo, but the field's starting text can
    // still be selected.
    QTest::newRow("option_field") << "Edit19"
                                  << "start"
                                  << QList<bool>{false, false, false, false, true, false, true};
}

void MainWindowTest::entryMenusAreNynorsk() {
    QFETCH(QString, field);
    QFETCH(QString, state);
    QFETCH(QList<bool>, enabled);
    TForm1 form;
    showActive(form);
    unfoldPanel(form);
    QApplication::clipboard()->setText(QStringLiteral("5"));
    auto* edit = form.findChild<QLineEdit*>(field);
    edit->setFocus();
    if (state != "empty" && state != "start")
        QTest::keyClicks(edit, QStringLiteral("x+2=5"));
    // Shift+Left from the end selects the last character, "5".
    if (state == "part_selected")
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    if (state == "all_selected")
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (state == "undone")
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);

    const QList<MenuEntry> entries = rightClick(edit, edit->rect().center());
    QStringList texts;
    QList<bool> enabledNow;
    for (const MenuEntry& entry : entries) {
        texts.append(entry.text);
        enabledNow.append(entry.enabled);
        QVERIFY2(!entry.shortcut.isEmpty(), qPrintable(entry.text));
    }
    // Comes before the fixed indices below: a failed comparison leaves the test, so entries[6] is
    // not reached when the menu is shorter.
    QCOMPARE(texts, entryMenuTexts);
    QCOMPARE(enabledNow, enabled);
    QCOMPARE(entries[0].shortcut, QKeySequence(QKeySequence::Undo));
    QCOMPARE(entries[3].shortcut, QKeySequence(QKeySequence::Copy));
    QCOMPARE(entries[6].shortcut, QKeySequence(QKeySequence::SelectAll));
}

void MainWindowTest::entryMenuEntriesDoTheirWork_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    // The line holds "x+2=5" with "=5" selected, the clipboard "7".
    QTest::newRow("angre") << "Angre"
                           << ""
                           << ""
                           << "7";
    QTest::newRow("klipp_ut") << "Klipp ut"
                              << "x+2"
                              << ""
                              << "=5";
    QTest::newRow("kopier") << "Kopier"
                            << "x+2=5"
                            << "=5"
                            << "=5";
    // The selection is replaced, not added to: "=5" gives way to "7", and "x+2" becomes "x+27".
    QTest::newRow("lim_inn") << "Lim inn"
                             << "x+27"
                             << ""
                             << "7";
    // Deleting leaves the clipboard at "7", unlike cutting, which puts "=5" there.
    QTest::newRow("slett") << "Slett"
                           << "x+2"
                           << ""
                           << "7";
    QTest::newRow("merk_alt") << "Merk alt"
                              << "x+2=5"
                              << "x+2=5"
                              << "7";
}

void MainWindowTest::entryMenuEntriesDoTheirWork() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    TForm1 form;
    showActive(form);
    form.Edit1->setFocus();
    // Typed in two calls on purpose: the "angre" row expects an empty line, so one undo has to
    // take back both.
    QTest::keyClicks(form.Edit1, QStringLiteral("x+2="));
    QTest::keyClicks(form.Edit1, QStringLiteral("5"));
    QTest::keyClick(form.Edit1, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form.Edit1, Qt::Key_Left, Qt::ShiftModifier);
    // Set after the typing and selecting and right before the menu opens, so that a changed
    // clipboard can only come from the chosen entry.
    QApplication::clipboard()->setText(QStringLiteral("7"));

    const QList<MenuEntry> entries = rightClick(form.Edit1, form.Edit1->rect().center(), entry);
    // Shows that the menu did open. Otherwise the "merk_alt" row and others would fail further
    // down with a less telling message.
    QCOMPARE(entries.size(), entryMenuTexts.size());
    QCOMPARE(form.Edit1->text(), text);
    QCOMPARE(form.Edit1->selectedText(), selected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

// Builds no QApplication, so the caller must have one before this runs, as widgets cannot be made
// without it. The result is 0 when every test passed and can serve as an exit code.
int runMainWindowTests(int argc, char** argv) {
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
