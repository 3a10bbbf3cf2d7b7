#include "support/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace sorvane;

/// Gives each test an empty log and no prepared answers, also when several run in one process.
class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        test::clearLog();
        test::prompts() = {};
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const test::TestApplication application(argc, argv);
    test::captureLog();
    prompt::setResponder(&test::prompts());
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
