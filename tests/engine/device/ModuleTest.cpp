// Modules of the program are found beside it or where the build puts them, and a missing one is
// reported by name rather than ending the run.
#include <gtest/gtest.h>

#include "engine/device/Module.h"

namespace {

TEST(ProgramModule, LoadsABuiltModuleAndNamesAMissingOne) {
    std::string why;
    void* http = eng::LoadProgramModule("hotel_http.so", why);
    ASSERT_NE(http, nullptr) << why;
    EXPECT_NE(eng::ModuleFunction(http, "hotel_http_connect", why), nullptr) << why;
    EXPECT_EQ(eng::ModuleFunction(http, "no_such_function", why), nullptr);
    EXPECT_EQ(why, "the module has no no_such_function");

    why.clear();
    EXPECT_EQ(eng::LoadProgramModule("hotel_missing.so", why), nullptr);
    EXPECT_EQ(why, "hotel_missing.so is not beside the program");
}

}  // namespace
