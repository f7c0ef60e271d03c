#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "installer/application.h"
#include "support/case_name.h"

namespace tvime::installer {
namespace {

using test::PrintTo;

/// Records what happened, in order, to check the start-up sequence around a form.
std::vector<std::string> events;

/// A main form whose creation handler either ends the application or reports a failure first.
template <bool Fails> class RecordingForm : public Form {
  public:
    explicit RecordingForm(Application& application) {
        events.push_back("create:" + application.title());
        if (Fails)
            application.showError("kan ikkje");
        application.setShowMainForm(false);
        application.terminate();
    }
    ~RecordingForm() override { events.push_back("destroy"); }
};

struct StartCase {
    const char* name;
    bool formFails;
    int exitStatus;
    const char* standardError;
};

class ApplicationStart : public testing::TestWithParam<StartCase> {};

// The form is created under the title already set, asks to end from its creation handler, and
// the run ends at once with the status the form left; a reported error goes out under the title.
TEST_P(ApplicationStart, RunsTheMainFormToItsEnd) {
    const StartCase& row = GetParam();
    events.clear();
    Application application;
    application.initialize();
    application.setTitle("Innsetting");
    testing::internal::CaptureStderr();
    if (row.formFails)
        application.createForm<RecordingForm<true>>();
    else
        application.createForm<RecordingForm<false>>();
    EXPECT_EQ(events, std::vector<std::string>{"create:Innsetting"});
    EXPECT_TRUE(application.terminated());
    EXPECT_FALSE(application.showsMainForm());

    EXPECT_EQ(application.run(), row.exitStatus);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.standardError);
    EXPECT_EQ(events, (std::vector<std::string>{"create:Innsetting", "destroy"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplicationStart,
                         testing::Values(StartCase{"form_ends_the_application", false, EXIT_SUCCESS,
                                                   ""},
                                         StartCase{"form_reports_a_failure", true, EXIT_FAILURE,
                                                   "Innsetting: kan ikkje\n"}),
                         test::caseName);

} // namespace
} // namespace tvime::installer
