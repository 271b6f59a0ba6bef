#pragma once

// Deterministic demo personnel: the same count and seed give the same rows on
// every platform (own PRNG arithmetic, no standard distributions). Employees are
// produced one at a time so that 100,000 of them never sit in memory at once;
// the rows of the dependent tables collect in the generator and name their
// employee by its position (0-based) in the sequence.

#include "platform/Export.h"
#include "platform/rtl/IdentityNumber.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace ovintra::hostdb::demo {

// Every date of the demo lies before this day.
inline const QDate kReferenceDate{2024, 6, 30};

struct PreviousWorking {
    int employee;
    QVariant employer;  // text, empty text or null
    QDate start, end;
    bool related;
    bool contribution4;
    QVariant contribution4months;  // null or 1..12
};

struct AverageValue {
    int employee;
    int year, month, hours;
    double value, hourPrice;
};

struct Card {
    int employee;
    std::int64_t cardCode;
    QString name;
    bool active;
};

class OV_EXPORT Random {
public:
    explicit Random(std::uint64_t seed);
    std::uint64_t next();
    int between(int low, int high);  // inclusive
    bool chance(int percent);
    double unit();  // [0, 1)

private:
    std::uint64_t state_;
};

class OV_EXPORT DemoGenerator {
public:
    DemoGenerator(int employees, std::uint64_t seed);

    // Columns of a generated employee row, in row order. The transport zone column
    // holds the zone's position in Zones() (0-based) or null.
    static const std::vector<QString>& EmployeeColumns();
    static int ZoneColumn();

    int employeeCount() const { return count_; }
    // The width of the employee codes: max(3, digits of the count).
    int codeWidth() const { return codeWidth_; }
    // Fills the next employee's row; false once all were produced.
    bool next(std::vector<QVariant>& row);

    const std::vector<PreviousWorking>& previousWorking() const { return previousWorking_; }
    const std::vector<AverageValue>& averageValues() const { return averageValues_; }
    const std::vector<Card>& cards() const { return cards_; }

private:
    QString identityNumber(const QDate& birth, int region, bool male);
    void history(int employee, const QDate& adulthood, const QDate& hired, int& years, int& months, int& days);

    int count_;
    int codeWidth_;
    int produced_ = 0;
    Random random_;
    std::unordered_set<std::uint64_t> identities_;
    std::unordered_set<std::int64_t> cardCodes_;
    std::vector<PreviousWorking> previousWorking_;
    std::vector<AverageValue> averageValues_;
    std::vector<Card> cards_;
};

using rtl::IdentityCheckDigit;

}  // namespace ovintra::hostdb::demo
