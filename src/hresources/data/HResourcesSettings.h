#pragma once

// The sections and keys of the module's settings in the host's settings store,
// and the ranges the options page allows.

#include "hresources/identity/EmployeeLogin.h"

namespace ovintra::hresources::settings {

inline constexpr char HResources[] = "HResources";
inline constexpr char CalculateWorkingYears[] = "CalculateWorkingYears";
inline constexpr char Salary[] = "Salary";
inline constexpr char ForceCalculationWithPreviousWork[] = "ForceCalculationWithPreviousWork";
inline constexpr char SC[] = "SC";
inline constexpr char DLL[] = "DLL";
inline constexpr char MEM_ADDR[] = "MEM_ADDR";
inline constexpr char MEM_SIZE[] = "MEM_SIZE";
inline constexpr int MEM_ADDR_DEFAULT = 0;
inline constexpr int MEM_SIZE_DEFAULT = 50;
inline constexpr int MEM_ADDR_MAX = 1024;
inline constexpr int MEM_SIZE_MIN = 1;
// The card-memory library gives two hexadecimal characters a byte, and the
// identifier must fit employeelogin.idstring.
inline constexpr int MEM_SIZE_MAX = IdStringWidth / 2;

}  // namespace ovintra::hresources::settings
