// Renders the program's windows offscreen into PNG files, so their look can be
// checked without a display: tvime-screenshots [folder]

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "app/Unit2.h"
#include "app/startup.h"
#include "platform/refusal_box.h"

namespace {

// Pending events are handled before the grab, so resizes and repaints still queued by the caller's
// last click reach the picture. A failed write is printed and returned as false, not thrown.
bool save(QWidget* window, const QDir& folder, const char* name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = window->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Lets the solve's refusal show its box without waiting for an answer, and saves it.
bool saveRefusal(TForm1& form, const QDir& folder) {
    bool saved = false;
    // The presenter captures this function's locals by reference, so the previous one must be back
    // in place before the return.
    const auto previous =
        tvime::setRefusalPresenter([&](QWidget* parent, const QString& title, const QString& text) {
            std::unique_ptr<QMessageBox> box(tvime::makeRefusalBox(parent, title, text));
            box->show();
            saved = save(box.get(), folder, "refusal.png");
        });
    form.Edit1->clear();
    form.Button1->click();
    tvime::setRefusalPresenter(previous);
    return saved;
}

bool saveAbout(TForm1& form, const QDir& folder) {
    form.Button20->click();
    QWidget* about = nullptr;
    // Button20Click hands back no pointer, so the window is looked up by type; though it has a
    // parent, its dialog flag makes it top-level.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TForm2*>(window))
            about = candidate;
    const bool saved = about != nullptr && save(about, folder, "about.png");
    // Closing also deletes the window (WA_DeleteOnClose), so the picture has to be taken first.
    if (about != nullptr)
        about->close();
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin when constructed, so this must come before it; a
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }

    const auto form = startProgram();
    bool ok = save(form.get(), folder, "main-folded.png");
    form->CheckBox13->click();
    // With save on the left of &&, the picture is still taken after an earlier failure, while ok
    // stays false.
    ok = save(form.get(), folder, "main-unfolded.png") && ok;
    // The second click folds the panel away again for the pictures that follow.
    form->CheckBox13->click();
    form->Edit1->setText(QStringLiteral("x+2=5"));
    form->Button1->click();
    ok = save(form.get(), folder, "main-solved.png") && ok;
    ok = saveRefusal(*form, folder) && ok;
    ok = saveAbout(*form, folder) && ok;
    return ok ? 0 : 1;
}
