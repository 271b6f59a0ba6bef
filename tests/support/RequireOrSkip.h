#pragma once

// Skips a test whose outside service is not here, or fails it where the test
// command requires the service (under CI it sets OVINTRA_REQUIRE_MYSQL,
// OVINTRA_REQUIRE_PCSC, ...), so a missing server is never a silent pass there.
// A macro, because FAIL and GTEST_SKIP return from the test body or SetUp.
//
//   OVINTRA_REQUIRE_OR_SKIP(PcscAvailable(), PcscRequired(), "PC/SC rig (OVINTRA_TEST_PCSC)");

#include <gtest/gtest.h>

#define OVINTRA_REQUIRE_OR_SKIP(available, required, what)                            \
    do {                                                                              \
        if (!(available)) {                                                           \
            if (required) FAIL() << what << " is required here but is not available"; \
            GTEST_SKIP() << "no " << what << " here";                                 \
        }                                                                             \
    } while (0)
