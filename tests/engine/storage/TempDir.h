#pragma once
#include "support/TempDir.h"

namespace hoteltest {
using TempDir = testsupport::TempDir;
}  // namespace hoteltest
