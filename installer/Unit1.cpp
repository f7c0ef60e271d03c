/*
 * Constructing the form does the whole installation: the constructor runs the creation handler,
 * which finds the executable's folder, saves the program there and then the agreement. The
 * agreement is tried only once the program has been saved. Failures go to showError, which marks
 * the application as failed, so the handler itself returns nothing and asks for the end on success
 * and failure alike.
 */
#include "installer/Unit1.h"

#include "installer/carried_resource.h"
#include "installer/own_folder.h"
#include "installer/save_file_replacing.h"

namespace tvime::installer {

namespace {

constexpr mode_t programMode = 0755;
constexpr mode_t dataMode = 0644;

} // namespace

TForm1::TForm1(Application& application) : application_(application) {
    FormCreate();
}

void TForm1::FormCreate() {
    const FolderLookup own = ownExecutableFolder();
    if (!own.found())
        application_.showError(own.error);
    else if (saveResource("forskrift", own.folder + "Tvime.exe", programMode))
        saveResource("brukaravtale", own.folder + "Brukaravtale.txt", dataMode);
    application_.setShowMainForm(false);
    application_.terminate();
}

bool TForm1::saveResource(std::string_view resourceName, const std::string& path, mode_t mode) {
    const auto bytes = findResource(carriedResources(), resourceName);
    if (!bytes) {
        application_.showError("ressursen \"" + std::string(resourceName) + "\" manglar");
        return false;
    }
    if (const auto failure = saveFileReplacing(path, *bytes, mode)) {
        application_.showError(failure->message());
        return false;
    }
    return true;
}

} // namespace tvime::installer
