/*
 * Runs the tests of a process inside one TestApplication, with a listener that resets folders, log
 * and prompts before each.
 */
#include "support/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace sorvane;

/// Gives each test empty folders, an empty log and no prepared answers, also when several run in one process.
class FreshStart : public testing::EmptyTestEventListener {
public:
    explicit FreshStart(test::Sandbox& sandbox) : m_sandbox(sandbox) {}

private:
    void OnTestStart(const testing::TestInfo&) override
    {
        m_sandbox.startAfresh();
        test::clearLog();
        test::prompts() = {};
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        // Objects given to deleteLater() wait for an event loop, so without this they could live
        // on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::Sandbox& m_sandbox;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Listing returns before any application or sandbox is made.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    test::TestApplication application(argc, argv);
    test::captureLog();
    prompt::setResponder(&test::prompts());
    // The listener list takes ownership, so nothing here deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart(application.sandbox()));
    return RUN_ALL_TESTS();
}
