#include "app/Unit1.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "app/Unit2.h"
#include "app/program_icon.h"
#include "arithmetic/settings.h"
#include "platform/application.h"
#include "platform/context_menus.h"
#include "platform/qt_text.h"
#include "platform/refusal_box.h"
#include "platform/report_lines.h"
#include "solver/solve.h"

using tvime::Text;
using tvime::TextView;
namespace startValues = tvime::startValues;

namespace {

struct PadKey {
    const char* name;
    int left;
    const char* caption;
};

// The input pad, left to right on screen; each button appends its caption.
constexpr PadKey padKeys[] = {
    {"Button2", 8, "+"},    {"Button3", 40, "-"},   {"Button4", 72, "\u00B7"},
    {"Button5", 104, ":"},  {"Button6", 137, "/"},  {"Button7", 169, "\\"},
    {"Button8", 201, "="},  {"Button19", 234, "0"}, {"Button9", 266, "1"},
    {"Button10", 298, "2"}, {"Button11", 331, "3"}, {"Button12", 363, "4"},
    {"Button13", 395, "5"}, {"Button14", 428, "6"}, {"Button15", 460, "7"},
    {"Button16", 492, "8"}, {"Button17", 525, "9"}, {"Button18", 557, "."},
    {"Button21", 589, "("}, {"Button22", 622, ")"},
};

// The entry line's width and the report pane's size at the window's design size.
constexpr int designEntryWidth = 835;
constexpr QSize designPaneSize{835, 633};

constexpr int padTop = 36;
constexpr int padKeyWidth = 26;
constexpr int padKeyHeight = 21;

struct Caption {
    const char* name;
    int left;
    int top;
    const char* text;
};

// The option panel's static texts: column headings and the captions of the fields.
constexpr Caption panelLabels[] = {
    {"Label1", 10, 704, "Visning:"},
    {"Label4", 187, 705, "Utfallsart ved mellomrekning:"},
    {"Label6", 187, 727, "Mengde tidelingar"},
    {"Label7", 187, 749, "Grunntal"},
    {"Label5", 187, 772, "Utfallsart til utfall ved siste rekning:"},
    {"Label2", 187, 795, "Mengde tidelingar"},
    {"Label3", 187, 816, "Grunntal"},
    {"Label11", 387, 705, "Tilnærming ved deling:"},
    {"Label13", 387, 726, "Størsteart"},
    {"Label12", 387, 749, "Minsteart"},
    {"Label14", 387, 772, "Mengde artar"},
};

struct Field {
    QLineEdit* TForm1::*member;
    const char* name;
    int left;
    int top;
    TextView text;
    bool editable;
};

// The option panel's number fields, showing the engine's start values; the two bases stay
// fixed at "A" (ten).
constexpr Field panelFields[] = {
    {&TForm1::Edit6, "Edit6", 280, 724, startValues::intermediateFractionDigits, true},
    {&TForm1::Edit7, "Edit7", 280, 746, startValues::intermediateBase, false},
    {&TForm1::Edit2, "Edit2", 280, 791, startValues::finalFractionDigits, true},
    {&TForm1::Edit3, "Edit3", 280, 813, startValues::finalBase, false},
    {&TForm1::Edit19, "Edit19", 462, 723, startValues::greatestOrder, true},
    {&TForm1::Edit18, "Edit18", 462, 746, startValues::smallestOrder, true},
    {&TForm1::Edit20, "Edit20", 462, 769, startValues::orderCount, true},
};

constexpr int fieldWidth = 34;
constexpr int fieldHeight = 21;

struct Switch {
    QCheckBox* TForm1::*member;
    const char* name;
    int left;
    int top;
    int width;
    int height;
    const char* text;
    bool checked;
};

constexpr Switch panelSwitches[] = {
    {&TForm1::CheckBox1, "CheckBox1", 10, 728, 137, 14, "Valfrie teikn i oversikta",
     startValues::keepCanonical},
    {&TForm1::CheckBox3, "CheckBox3", 10, 749, 122, 17, "Vis rekning om stikktal",
     startValues::expandedWorking},
    {&TForm1::CheckBox7, "CheckBox7", 10, 772, 155, 17, "Vis rekning om opphavstal",
     startValues::tallyWorking},
    {&TForm1::CheckBox10, "CheckBox10", 10, 793, 155, 17, "Vis rekning ved tilnærming",
     startValues::approximationWorking},
    {&TForm1::CheckBox5, "CheckBox5", 10, 815, 137, 17, "Vis oppløysing av tvime",
     startValues::showResolution},
    {&TForm1::CheckBox12, "CheckBox12", 187, 838, 74, 17, "Avrunding", startValues::roundFinal},
    {&TForm1::CheckBox11, "CheckBox11", 387, 793, 81, 17, "Avrunding", startValues::roundDivision},
};

// The order in which Tab walks the controls.
constexpr const char* tabOrder[] = {
    "Edit1",     "Button1",    "RichEdit1",  "Button2",    "Button3",    "Button4",  "Button5",
    "Button6",   "Button7",    "Button8",    "Button9",    "Button10",   "Button11", "Button12",
    "Button13",  "Button14",   "Button15",   "Button16",   "Button17",   "Button18", "Button19",
    "CheckBox1", "Button20",   "Button21",   "Button22",   "Edit2",      "Edit3",    "CheckBox3",
    "Edit6",     "Edit7",      "CheckBox5",  "CheckBox7",  "CheckBox10", "Edit18",   "Edit19",
    "Edit20",    "CheckBox11", "CheckBox12", "CheckBox13",
};

template <typename Widget> Widget* place(Widget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A static text's baseline lies one em below its top, as the window was drawn;
// fonts that measure a smaller ascent would otherwise show their text higher
// and peek out above the folded option panel.
int baselineDrop(const QLabel& label) {
    return std::max(0, label.font().pixelSize() - label.fontMetrics().ascent());
}

// A check box keeps its place but grows when its caption would be cut off in
// the font at hand; the option panel's columns leave room for that.
void widenToCaption(QCheckBox& box) {
    box.resize(std::max(box.width(), box.sizeHint().width()), box.height());
}

Text switchText(const QCheckBox* box) {
    return box->isChecked() ? u"1" : u"0";
}

Text fieldText(const QLineEdit* field) {
    return tvime::fromQString(field->text());
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

tvime::OptionTable TForm1::currentOptions() const {
    tvime::OptionTable options;
    options.edit2 = fieldText(Edit2);
    options.edit3 = fieldText(Edit3);
    options.edit6 = fieldText(Edit6);
    options.edit7 = fieldText(Edit7);
    options.edit18 = fieldText(Edit18);
    options.edit19 = fieldText(Edit19);
    options.edit20 = fieldText(Edit20);
    options.checkBox1 = switchText(CheckBox1);
    options.checkBox3 = switchText(CheckBox3);
    options.checkBox5 = switchText(CheckBox5);
    options.checkBox7 = switchText(CheckBox7);
    options.checkBox10 = switchText(CheckBox10);
    options.checkBox11 = switchText(CheckBox11);
    options.checkBox12 = switchText(CheckBox12);
    return options;
}

void TForm1::setSolveFunction(tvime::BackgroundSolve::SolveFunction solve) {
    solver_.setSolveFunction(std::move(solve));
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tvime"));
    setWindowIcon(programIcon());
    setMinimumSize(clientWidth, foldedHeight);
    resize(clientWidth, foldedHeight);
    createUpperPart();
    createInputPad();
    createOptionPanel();
    arrangeTabOrder();
    paintButtonFace();
    previewKeys();
    useNynorskMenus();
    showPanel(false);
}

void TForm1::createUpperPart() {
    Edit1 = place(new QLineEdit(this), "Edit1", {8, 8, 835, 21});
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Button1 = place(new QPushButton(QStringLiteral("Tvime"), this), "Button1", {654, 36, 67, 21});
    RichEdit1 = place(new tvime::ReportLines(this), "RichEdit1", {8, 63, 835, 633});
    CheckBox13 =
        place(new QCheckBox(QStringLiteral("Vis valmeny"), this), "CheckBox13", {727, 38, 81, 17});
    Button20 = place(new QPushButton(QStringLiteral("Om"), this), "Button20", {809, 36, 34, 21});

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(CheckBox13, &QCheckBox::clicked, this, &TForm1::CheckBox13Click);
    connect(Button20, &QPushButton::clicked, this, &TForm1::Button20Click);
}

void TForm1::createInputPad() {
    for (const PadKey& key : padKeys) {
        auto* button = place(new QPushButton(QString::fromUtf8(key.caption), this), key.name,
                             {key.left, padTop, padKeyWidth, padKeyHeight});
        connect(button, &QPushButton::clicked, this, [this, button] { padButtonClick(button); });
    }
}

void TForm1::createOptionPanel() {
    for (const Caption& caption : panelLabels) {
        auto* label = new QLabel(QString::fromUtf8(caption.text), this);
        label->setObjectName(QString::fromLatin1(caption.name));
        label->setContentsMargins(0, baselineDrop(*label), 0, 0);
        label->move(caption.left, caption.top);
        label->adjustSize();
        panel_.emplace_back(label, label->geometry());
    }
    for (const Field& field : panelFields) {
        auto* edit = place(new QLineEdit(tvime::toQString(field.text), this), field.name,
                           {field.left, field.top, fieldWidth, fieldHeight});
        edit->setEnabled(field.editable);
        this->*field.member = edit;
        panel_.emplace_back(edit, edit->geometry());
    }
    for (const Switch& option : panelSwitches) {
        auto* box = place(new QCheckBox(QString::fromUtf8(option.text), this), option.name,
                          {option.left, option.top, option.width, option.height});
        box->setChecked(option.checked);
        widenToCaption(*box);
        this->*option.member = box;
        panel_.emplace_back(box, box->geometry());
    }
}

void TForm1::arrangeTabOrder() {
    QWidget* previous = nullptr;
    auto chain = [&](const char* name) {
        auto* next = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr && next != nullptr)
            QWidget::setTabOrder(previous, next);
        if (next != nullptr)
            previous = next;
    };
    for (const char* name : tabOrder)
        chain(name);
}

// The window, the entry line and the report pane share the colour of a button's face.
void TForm1::paintButtonFace() {
    const QColor face = palette().color(QPalette::Button);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, face);
    setPalette(windowPalette);
    setAutoFillBackground(true);
    for (QWidget* field : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(RichEdit1)}) {
        QPalette fieldPalette = field->palette();
        fieldPalette.setColor(QPalette::Base, face);
        field->setPalette(fieldPalette);
    }
}

void TForm1::useNynorskMenus() {
    for (QLineEdit* field : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        tvime::useNynorskMenu(*field);
}

// Folded away, the panel's controls are hidden: they take no focus, so Tab
// cannot reach them, and an enlarged window does not show them.
void TForm1::showPanel(bool shown) {
    for (const auto& [control, designPlace] : panel_)
        control->setVisible(shown);
}

// Extra width goes to the entry line and the report pane, extra height to the
// pane; the pad and the buttons stay where they are and the panel stays at the
// bottom, right under the pane.
void TForm1::arrangeForSize() {
    const int extraWidth = std::max(0, width() - clientWidth);
    const int extraHeight = height() - (CheckBox13->isChecked() ? unfoldedHeight : foldedHeight);
    Edit1->resize(designEntryWidth + extraWidth, Edit1->height());
    RichEdit1->resize(designPaneSize.width() + extraWidth,
                      std::max(0, designPaneSize.height() + extraHeight));
    for (const auto& [control, designPlace] : panel_)
        control->move(designPlace.left(), designPlace.top() + extraHeight);
}

// Every control shows its key presses to the window first.
void TForm1::previewKeys() {
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);
}

// The settings are read now, on this thread, and the solve works on that copy.
// Until its outcome is shown the window drops key presses and clicks, except
// in the report pane, which can still be scrolled, selected and copied from.
void TForm1::Button1Click() {
    const bool started =
        solver_.start(fieldText(Edit1), currentOptions(),
                      [this](tvime::SolveOutcome outcome) { showOutcome(std::move(outcome)); });
    if (!started)
        return;
    inputGate_.close(this, RichEdit1);
    emit solveStarted();
}

// A refusal leaves the entry line and the report pane as they were.
void TForm1::showOutcome(tvime::SolveOutcome outcome) {
    inputGate_.open();
    if (outcome.refused())
        tvime::showRefusal(this, outcome.refusal.message());
    else
        RichEdit1->fill(std::move(outcome.report));
    emit solveFinished();
}

void TForm1::padButtonClick(const QPushButton* button) {
    Edit1->setText(Edit1->text() + button->text());
    Edit1->setFocus();
    Edit1->setCursorPosition(static_cast<int>(Edit1->text().size()));
    Edit1->deselect();
}

// Each About window belongs to the main window, so the desktop keeps it above
// the main window; the newest opens on top of those before it.
void TForm1::Button20Click() {
    auto* about = new TForm2(this);
    about->setEnabled(true);
    about->show();
    about->raise();
    about->activateWindow();
}

void TForm1::CheckBox13Click() {
    const bool unfolded = CheckBox13->isChecked();
    const int panelHeight = unfoldedHeight - foldedHeight;
    const int newHeight = unfolded ? height() + panelHeight : height() - panelHeight;
    setMinimumSize(clientWidth, unfolded ? unfoldedHeight : foldedHeight);
    resize(width(), std::max(newHeight, minimumHeight()));
    showPanel(unfolded);
    arrangeForSize();
}

void TForm1::FormKeyDown(const QKeyEvent* event) {
    if (isEnter(event))
        Button1->click();
}

void TForm1::FormClose() {
    tvime::terminateApplication();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        previewedKey_ = event;
        FormKeyDown(static_cast<const QKeyEvent*>(event));
    } else if (event->type() == QEvent::KeyRelease) {
        previewedKey_ = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event != previewedKey_)
        FormKeyDown(event);
    previewedKey_ = nullptr;
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes made while the controls are still being built wait for them.
    if (CheckBox13 != nullptr)
        arrangeForSize();
}
