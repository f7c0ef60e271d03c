// The main window: its layout and start values, the input pad, the solve
// through the button and the Enter key, refusals, and the option panel.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/Unit1.h"
#include "platform/qt_text.h"
#include "platform/report_lines.h"
#include "refusal_recorder.h"
#include "solver/solve.h"

using tvime::LineList;
using tvime::OptionTable;

namespace {

QStringList toStringList(const LineList& lines) {
    QStringList list;
    for (std::size_t i = 0; i < lines.size(); ++i)
        list.append(tvime::toQString(lines[i]));
    return list;
}

QStringList paneLines(const TForm1& form) {
    return toStringList(form.RichEdit1->lines());
}

// The report the engine writes for `equation` under `options`: what the pane must show.
QStringList engineReport(const char16_t* equation, const OptionTable& options) {
    const tvime::SolveOutcome outcome = tvime::solve(equation, options);
    return outcome.refused() ? QStringList{} : toStringList(outcome.report);
}

QString captionOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

void showActive(TForm1& form) {
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

} // namespace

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
};

void MainWindowTest::windowHasItsCaptionAndClientArea() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Tvime"));
    QCOMPARE(form.size(), QSize(851, 706));
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    QCOMPARE(form.Edit1->palette().color(QPalette::Base), form.palette().color(QPalette::Button));
    QCOMPARE(form.RichEdit1->palette().color(QPalette::Base),
             form.palette().color(QPalette::Button));
    QVERIFY(form.Edit1->maxLength() > 1000000);
    QVERIFY(form.Edit1->text().isEmpty());
    QCOMPARE(form.RichEdit1->lineCount(), std::size_t{0});
}

void MainWindowTest::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    auto row = [](const char* name, QRect geometry, const QString& caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << caption;
    };
    row("Edit1", {8, 8, 835, 21}, "");
    row("Button1", {654, 36, 67, 21}, "Tvime");
    row("RichEdit1", {8, 63, 835, 633}, "");
    row("CheckBox13", {727, 38, 81, 17}, "Vis valmeny");
    row("Button20", {809, 36, 34, 21}, "Om");
    const struct {
        const char* name;
        int left;
        const char* caption;
    } pad[] = {{"Button2", 8, "+"},    {"Button3", 40, "-"},   {"Button4", 72, "\u00B7"},
               {"Button5", 104, ":"},  {"Button6", 137, "/"},  {"Button7", 169, "\\"},
               {"Button8", 201, "="},  {"Button19", 234, "0"}, {"Button9", 266, "1"},
               {"Button10", 298, "2"}, {"Button11", 331, "3"}, {"Button12", 363, "4"},
               {"Button13", 395, "5"}, {"Button14", 428, "6"}, {"Button15", 460, "7"},
               {"Button16", 492, "8"}, {"Button17", 525, "9"}, {"Button18", 557, "."},
               {"Button21", 589, "("}, {"Button22", 622, ")"}};
    for (const auto& key : pad)
        row(key.name, {key.left, 36, 26, 21}, QString::fromUtf8(key.caption));
    row("Edit6", {280, 724, 34, 21}, "3");
    row("Edit7", {280, 746, 34, 21}, "A");
    row("Edit2", {280, 791, 34, 21}, "3");
    row("Edit3", {280, 813, 34, 21}, "A");
    row("Edit19", {462, 723, 34, 21}, "20");
    row("Edit18", {462, 746, 34, 21}, "-2");
    row("Edit20", {462, 769, 34, 21}, "3");
    // Check boxes may grow to fit their caption; position and height are fixed.
    row("CheckBox1", {10, 728, 137, 14}, "Valfrie teikn i oversikta");
    row("CheckBox3", {10, 749, 122, 17}, "Vis rekning om stikktal");
    row("CheckBox7", {10, 772, 155, 17}, "Vis rekning om opphavstal");
    row("CheckBox10", {10, 793, 155, 17}, "Vis rekning ved tilnærming");
    row("CheckBox5", {10, 815, 137, 17}, "Vis oppløysing av tvime");
    row("CheckBox12", {187, 838, 74, 17}, "Avrunding");
    row("CheckBox11", {387, 793, 81, 17}, "Avrunding");
    // Static texts: only their top-left corner is given.
    const struct {
        const char* name;
        int left;
        int top;
        const char* caption;
    } labels[] = {{"Label1", 10, 704, "Visning:"},
                  {"Label4", 187, 705, "Utfallsart ved mellomrekning:"},
                  {"Label6", 187, 727, "Mengde tidelingar"},
                  {"Label7", 187, 749, "Grunntal"},
                  {"Label5", 187, 772, "Utfallsart til utfall ved siste rekning:"},
                  {"Label2", 187, 795, "Mengde tidelingar"},
                  {"Label3", 187, 816, "Grunntal"},
                  {"Label11", 387, 705, "Tilnærming ved deling:"},
                  {"Label13", 387, 726, "Størsteart"},
                  {"Label12", 387, 749, "Minsteart"},
                  {"Label14", 387, 772, "Mengde artar"}};
    for (const auto& label : labels)
        row(label.name, {label.left, label.top, 0, 0}, QString::fromUtf8(label.caption));
}

void MainWindowTest::controlsStandWhereTheyBelong() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TForm1 form;
    const auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), &form);
    QCOMPARE(control->pos(), geometry.topLeft());
    QCOMPARE(captionOf(control), caption);
    if (qobject_cast<const QLabel*>(control) != nullptr)
        return;
    QCOMPARE(control->height(), geometry.height());
    if (qobject_cast<const QCheckBox*>(control) != nullptr && name != "CheckBox13")
        QVERIFY(control->width() >= geometry.width());
    else
        QCOMPARE(control->width(), geometry.width());
}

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
    QVERIFY(box->isEnabled());
}

void MainWindowTest::baseFieldsAreFixedAtA() {
    TForm1 form;
    for (const QLineEdit* base : {form.Edit3, form.Edit7}) {
        QCOMPARE(base->text(), QStringLiteral("A"));
        QVERIFY(!base->isEnabled());
    }
    for (const QLineEdit* field :
         {form.Edit1, form.Edit2, form.Edit6, form.Edit18, form.Edit19, form.Edit20})
        QVERIFY(field->isEnabled());
}

void MainWindowTest::tabWalksTheControlsInOrder() {
    const QStringList expected{
        "Edit1",     "Button1",    "RichEdit1",  "Button2",   "Button3",    "Button4",  "Button5",
        "Button6",   "Button7",    "Button8",    "Button9",   "Button10",   "Button11", "Button12",
        "Button13",  "Button14",   "Button15",   "Button16",  "Button17",   "Button18", "Button19",
        "CheckBox1", "Button20",   "Button21",   "Button22",  "Edit2",      "Edit3",    "CheckBox3",
        "Edit6",     "Edit7",      "CheckBox5",  "CheckBox7", "CheckBox10", "Edit18",   "Edit19",
        "Edit20",    "CheckBox11", "CheckBox12", "CheckBox13"};
    TForm1 form;
    QStringList walked;
    QWidget* widget = form.Edit1;
    do {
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
    QTest::newRow("digit_past_a_middle_selection") << "Button12"
                                                   << "x+2=5" << 1 << 2 << "x+2=54";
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
    form.RichEdit1->setFocus();

    auto* pad = form.findChild<QPushButton*>(button);
    QVERIFY(pad != nullptr);
    QTest::mouseClick(pad, Qt::LeftButton);

    QCOMPARE(form.Edit1->text(), after);
    QVERIFY(form.Edit1->hasFocus());
    QCOMPARE(form.Edit1->cursorPosition(), static_cast<int>(after.size()));
    QVERIFY(!form.Edit1->hasSelectedText());
}

void MainWindowTest::enterWithAnEmptyLineIsRefused_data() {
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("return_in_the_entry_line") << "Edit1" << int(Qt::Key_Return) << 0;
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
    QWidget* target = receiver == form.objectName() ? &form : form.findChild<QWidget*>(receiver);
    QVERIFY(target != nullptr);
    QSignalSpy entered(form.Edit1, &QLineEdit::returnPressed);

    RefusalRecorder refusals;
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(refusals.titles, QStringList{"Feilmelding"});
    QCOMPARE(refusals.texts, QStringList{"Tvimet skal ha eitt likheitsteikn."});
    // The key is not swallowed: the entry line still sees it.
    QCOMPARE(entered.count(), receiver == "Edit1" ? 1 : 0);
    QVERIFY(form.isVisible());
}

void MainWindowTest::refusedEquationLeavesEntryAndReport() {
    TForm1 form;
    form.Edit1->setText(QStringLiteral("x+2=5"));
    form.Button1->click();
    const QStringList report = paneLines(form);
    QVERIFY(!report.isEmpty());

    for (const char* refused : {"x+2", "x+2=5=7", "y+2=5", "x+(2=5"}) {
        RefusalRecorder refusals;
        form.Edit1->setText(QString::fromLatin1(refused));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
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
    form.Edit1->setText(QStringLiteral("x + 2 = 5"));
    RefusalRecorder refusals;
    if (how == "button")
        QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    else if (how == "return")
        QTest::keyClick(form.Edit1, Qt::Key_Return);
    else
        QTest::keyClick(form.Edit1, Qt::Key_Enter, Qt::KeypadModifier);

    QVERIFY(refusals.texts.isEmpty());
    const QStringList lines = paneLines(form);
    QCOMPARE(lines, engineReport(u"x + 2 = 5", OptionTable{}));
    QVERIFY(lines.size() > 8);
    QCOMPARE(lines.mid(0, 7),
             (QStringList{"Tvime:", "x+2=5", "Utfall:", "x=3.000", "", "Skaping:", "x+2=5"}));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Utfall:", "x=3.000"}));
    QCOMPARE(form.Edit1->text(), QStringLiteral("x + 2 = 5"));
}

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
    OptionTable options;
    const tvime::Text setting = tvime::fromQString(value);
    if (auto* field = form.findChild<QLineEdit*>(control)) {
        field->setText(value);
        options.edit2 = setting;
    } else {
        auto* box = form.findChild<QCheckBox*>(control);
        QVERIFY(box != nullptr);
        if (box->isChecked() != (value == "1"))
            QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), value == "1");
        (control == "CheckBox1"   ? options.checkBox1
         : control == "CheckBox7" ? options.checkBox7
                                  : options.checkBox3) = setting;
    }
    form.Edit1->setText(QStringLiteral("x+2=5"));
    form.Button1->click();

    const QStringList lines = paneLines(form);
    QCOMPARE(lines, engineReport(u"x+2=5", options));
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), lastLine);
    QVERIFY(lines != engineReport(u"x+2=5", OptionTable{}));
}

void MainWindowTest::panelFoldsOutAndAway() {
    TForm1 form;
    showActive(form);
    QCOMPARE(form.height(), 706);
    QTest::mouseClick(form.CheckBox13, Qt::LeftButton);
    QVERIFY(form.CheckBox13->isChecked());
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
    QTest::keyClick(form.Edit1, Qt::Key(key));
    QVERIFY(refusals.texts.isEmpty());
    QCOMPARE(form.Edit1->text(), typed);
    QCOMPARE(form.RichEdit1->lineCount(), std::size_t{0});
}

int runMainWindowTests(int argc, char** argv) {
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
