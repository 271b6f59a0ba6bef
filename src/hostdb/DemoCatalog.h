#pragma once

// Fixed lists the demo data is drawn from: Serbian names, real postal codes with
// their places, working states, transport zones and the texts of the job data.
// All texts are UTF-8.

#include "platform/Export.h"

#include <span>

namespace ovintra::hostdb::demo {

struct Place {
    const char* zip;
    const char* city;
    int region;  // the region digits of a personal identity number issued there
};

struct WorkingState {
    const char* code;
    const char* description;
};

struct Zone {
    const char* name;
    double price;
};

struct CodedText {
    const char* code;
    const char* text;
};

struct OrgUnit {
    const char* unit;
    const char* subunit;
};

// Working state numbers, in key order from 1.
enum WorkingStateNo { Employed = 1, SickLeave, MaternityLeave, UnpaidLeave, Left };

OV_EXPORT std::span<const char* const> MaleFirstNames();
OV_EXPORT std::span<const char* const> FemaleFirstNames();
OV_EXPORT std::span<const char* const> LastNames();
OV_EXPORT std::span<const char* const> Streets();
OV_EXPORT std::span<const Place> Places();
OV_EXPORT std::span<const WorkingState> WorkingStates();
OV_EXPORT std::span<const Zone> Zones();
OV_EXPORT std::span<const CodedText> Educations();  // code: educationcode, text: education
OV_EXPORT std::span<const CodedText> Vocations();   // code: vocationcode, text: vocation
OV_EXPORT std::span<const OrgUnit> OrgUnits();
OV_EXPORT std::span<const CodedText> Banks();  // code: the account's bank prefix
OV_EXPORT std::span<const char* const> OtherEmployers();
OV_EXPORT const char* RelatedCompany();

}  // namespace ovintra::hostdb::demo
