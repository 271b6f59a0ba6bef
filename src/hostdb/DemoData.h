#pragma once

// Writing the reference data and the demo personnel into a host schema.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <cstdint>

namespace ovintra::hostdb {

inline constexpr int kMaxDemoEmployees = 1000000;
inline constexpr const char* kOperatorLogin = "operator";

struct DemoSummary {
    std::int64_t workingStates = 0;
    std::int64_t places = 0;
    std::int64_t zones = 0;
    std::int64_t employees = 0;
    std::int64_t previousWorking = 0;
    std::int64_t averageValues = 0;
    std::int64_t cards = 0;
    std::int64_t users = 0;
};

// The working states (numbered 1, 2, 3 ... as the module expects) and the postal
// codes with their places, each written only into an empty table.
OV_EXPORT DemoSummary FillReferenceData(db::TZConnection& conn);

// The reference data where missing, transport zones, `employees` employees with
// previous employment, previous earnings and a few cards, and the operator's host
// user; one transaction, the same rows for the same count and seed. Refuses
// (SchemaError) a database without the host schema or one that already holds
// personnel data, and a count outside 0..kMaxDemoEmployees (ValidationError).
OV_EXPORT DemoSummary FillDemoData(db::TZConnection& conn, int employees, std::uint64_t seed);

}  // namespace ovintra::hostdb
