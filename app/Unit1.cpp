#include "app/Unit1.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "app/Unit2.h"
#include "app/program_icon.h"
#include "form/window.h"
#include "platform/application.h"
#include "platform/context_menus.h"
#include "platform/qt_text.h"
#include "platform/refusal_box.h"
#include "platform/report_lines.h"
#include "solver/solve.h"

using tvime::Text;
using tvime::TextView;
namespace form = tvime::form;

namespace {

QRect placeOf(const form::Rect& place) {
    return {place.left, place.top, place.width, place.height};
}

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

Text fieldText(const QLineEdit* field) {
    return tvime::fromQString(field->text());
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QString nameOf(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The client height the screen leaves the window: its work area less the frame the
// window manager draws around the client area (known once the window has been shown).
int availableClientHeight(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return std::numeric_limits<int>::max();
    const int frame = window.isVisible() ? window.frameGeometry().height() - window.height() : 0;
    return screen->availableGeometry().height() - frame;
}

} // namespace

tvime::OptionTable TForm1::currentOptions() const {
    return form::readOptions(
        [this](const form::Control& control) {
            return fieldText(findChild<QLineEdit*>(nameOf(control.name)));
        },
        [this](const form::Control& control) {
            return findChild<QCheckBox*>(nameOf(control.name))->isChecked();
        });
}

void TForm1::setSolveFunction(tvime::BackgroundSolve::SolveFunction solve) {
    solver_.setSolveFunction(std::move(solve));
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tvime::toQString(form::title));
    setWindowIcon(programIcon());
    createControls();
    createLabels();
    arrangeTabOrder();
    paintButtonFace();
    previewKeys();
    useNynorskMenus();
    showPanel(false);
    const form::Fit fit = form::fitHeight(false, availableClientHeight(*this));
    setMinimumSize(clientWidth, form::minimumHeight(false));
    resize(clientWidth, fit.clientHeight);
}

QWidget* TForm1::createControl(const form::Control& control) {
    const QString caption = tvime::toQString(control.caption);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case form::Kind::edit: {
        auto* edit = new QLineEdit(caption, this);
        edit->setMaxLength(std::numeric_limits<int>::max());
        widget = edit;
        break;
    }
    case form::Kind::button:
        widget = new QPushButton(caption, this);
        break;
    case form::Kind::padButton: {
        auto* button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, [this, button] { padButtonClick(button); });
        widget = button;
        break;
    }
    case form::Kind::checkBox: {
        auto* box = new QCheckBox(caption, this);
        box->setChecked(control.checked);
        widget = box;
        break;
    }
    case form::Kind::reportPane:
        widget = new tvime::ReportLines(this);
        break;
    }
    widget->setObjectName(nameOf(control.name));
    widget->setGeometry(placeOf(control.place));
    widget->setAccessibleName(tvime::toQString(control.accessibleName));
    widget->setEnabled(control.enabled);
    return widget;
}

// Every control of the description, with the members that name them.
void TForm1::createControls() {
    for (const form::Control& control : form::mainControls) {
        QWidget* widget = createControl(control);
        if (!form::inPanel(control.place))
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            widenToCaption(*box);
        panel_.emplace_back(widget, widget->geometry());
    }
    const auto child = [this]<typename Widget>(Widget*& member, const char* name) {
        member = findChild<Widget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    child(Edit1, "Edit1");
    child(Button1, "Button1");
    child(RichEdit1, "RichEdit1");
    child(CheckBox13, "CheckBox13");
    child(Button20, "Button20");
    child(CheckBox1, "CheckBox1");
    child(CheckBox3, "CheckBox3");
    child(CheckBox5, "CheckBox5");
    child(CheckBox7, "CheckBox7");
    child(CheckBox10, "CheckBox10");
    child(CheckBox11, "CheckBox11");
    child(CheckBox12, "CheckBox12");
    child(Edit2, "Edit2");
    child(Edit3, "Edit3");
    child(Edit6, "Edit6");
    child(Edit7, "Edit7");
    child(Edit18, "Edit18");
    child(Edit19, "Edit19");
    child(Edit20, "Edit20");
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // Toggled rather than clicked: a screen reader's "toggle" folds the panel too.
    connect(CheckBox13, &QCheckBox::toggled, this, &TForm1::CheckBox13Click);
    connect(Button20, &QPushButton::clicked, this, &TForm1::Button20Click);
}

// The option panel's static texts; a field's caption is its buddy, so a screen reader
// finds the field named by it too.
void TForm1::createLabels() {
    for (const form::Label& caption : form::mainLabels) {
        auto* label = new QLabel(tvime::toQString(caption.text), this);
        label->setObjectName(nameOf(caption.name));
        label->setContentsMargins(0, baselineDrop(*label), 0, 0);
        label->move(caption.left, caption.top);
        label->adjustSize();
        if (!caption.captions.empty())
            label->setBuddy(findChild<QWidget*>(nameOf(caption.captions)));
        panel_.emplace_back(label, label->geometry());
    }
}

void TForm1::arrangeTabOrder() {
    QWidget* previous = nullptr;
    for (const form::Control& control : form::mainControls) {
        auto* next = findChild<QWidget*>(nameOf(control.name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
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
    tvime::guardEquationPastes(*Edit1);
}

// Folded away, the panel's controls are hidden: they take no focus, so Tab
// cannot reach them, and an enlarged window does not show them.
void TForm1::showPanel(bool shown) {
    for (const auto& [control, designPlace] : panel_)
        control->setVisible(shown);
}

// Extra width goes to the entry line and the report pane, extra height to the
// pane; the pad and the buttons stay where they are and the panel stays at the
// bottom, right under the pane. A window shorter than its design height takes
// the difference from the pane, down to its least height.
void TForm1::arrangeForSize() {
    const int extraWidth = std::max(0, width() - clientWidth);
    const int extraHeight = height() - form::designHeight(CheckBox13->isChecked());
    const form::Rect entry = form::findControl("Edit1")->place;
    const form::Rect pane = form::reportPane.place;
    Edit1->resize(entry.width + extraWidth, entry.height);
    RichEdit1->resize(pane.width + extraWidth,
                      std::max(form::paneMinimumHeight, pane.height + extraHeight));
    for (const auto& [control, designPlace] : panel_)
        control->move(designPlace.left(), designPlace.top() + extraHeight);
}

// Keeps the whole window on its screen's work area: a window that reaches below
// it moves up, as far as the top of the area.
void TForm1::keepOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr || !isVisible())
        return;
    const QRect area = screen->availableGeometry();
    const QRect outer = frameGeometry();
    if (outer.bottom() > area.bottom())
        move(x(), std::max(area.top(), area.bottom() - outer.height() + 1) + (y() - outer.top()));
}

// Every control shows its key presses to the window first.
void TForm1::previewKeys() {
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);
}

// The settings are read now, on this thread, and the solve works on that copy and on the
// entry line's text, shared rather than copied, so that a text refused for its length is
// refused before any copy of it is made. The window stays live meanwhile, showing that it
// works; only a second solve is ignored until this one has shown its outcome. Running out
// of memory on the way in is shown as the solve's refusal.
void TForm1::Button1Click() {
    const auto done = [this](tvime::SolveOutcome outcome) { showOutcome(std::move(outcome)); };
    bool started = false;
    try {
        try {
            started = solver_.start(Edit1->text(), currentOptions(), done);
        } catch (const std::bad_alloc&) {
            started = solver_.refuse(tvime::messages::outOfMemory, done);
        }
    } catch (const std::bad_alloc&) {
        tvime::showRefusal(this, tvime::messages::outOfMemory);
        return;
    }
    if (!started)
        return;
    setCursor(Qt::BusyCursor);
    emit solveStarted();
}

// A refusal leaves the entry line and the report pane as they were; so does a report the
// pane has no memory for, which is let go and shown as the out-of-memory refusal.
void TForm1::showOutcome(tvime::SolveOutcome outcome) {
    unsetCursor();
    try {
        if (outcome.refused())
            tvime::showRefusal(this, outcome.refusal.message());
        else
            RichEdit1->fill(std::move(outcome.report));
    } catch (const std::bad_alloc&) {
        outcome = tvime::SolveOutcome();
        tvime::showRefusal(this, tvime::messages::outOfMemory);
    }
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

// Unfolded, the window grows by the panel's height as far as the screen allows and the
// pane gives up the rest; folding gives that height back to the pane.
void TForm1::CheckBox13Click() {
    const bool unfolded = CheckBox13->isChecked();
    const int panelHeight = form::unfoldedHeight - form::foldedHeight;
    int wanted = height() - panelHeight + paneGivenUp_;
    if (unfolded) {
        wanted = height() + panelHeight;
        paneGivenUp_ = 0;
    }
    const int available = std::max(availableClientHeight(*this), form::minimumHeight(unfolded));
    const int newHeight = std::clamp(wanted, form::minimumHeight(unfolded), available);
    if (unfolded)
        paneGivenUp_ = std::max(0, wanted - newHeight);
    setMinimumSize(clientWidth, form::minimumHeight(unfolded));
    resize(width(), newHeight);
    showPanel(unfolded);
    arrangeForSize();
    keepOnScreen();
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

// Shown, the window takes the height its screen leaves it and stays wholly on
// that screen; once the window manager has put its frame around it (a moment
// after the window is shown), it fits again with that frame counted.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitToScreen();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitToScreen();
}

void TForm1::fitToScreen() {
    const bool framed = frameGeometry().height() > height();
    if (fittedToFrame_ || (fittedOnce_ && !framed))
        return;
    fittedOnce_ = true;
    fittedToFrame_ = framed;
    const bool unfolded = CheckBox13->isChecked();
    resize(width(), form::fitHeight(unfolded, availableClientHeight(*this)).clientHeight);
    keepOnScreen();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes made while the controls are still being built wait for them.
    if (CheckBox13 != nullptr)
        arrangeForSize();
}
