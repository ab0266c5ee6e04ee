#include <gtest/gtest.h>

#include "engine/core/Instances.h"

namespace {

// Every case of the binary starts as a fresh run and leaves none of its services behind, however
// the cases are ordered or filtered: the run-wide instances are reset before the fixture is made
// and again after it is gone (and with it the case's world).
class RunWideReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Instances::ResetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::Instances::ResetAll(); }
};

// The listeners own what is appended to them.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunWideReset);
    return true;
}();

}  // namespace
