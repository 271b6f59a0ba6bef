#pragma once

// Small helpers over a pcsc-lite context, shared by the component and its watcher.

#include <PCSC/winscard.h>

#include <string>
#include <vector>

namespace ovintra::pcsc {

// The service is gone (not running, stopped, or restarted so that the
// context no longer exists): the context must be established again.
bool ServiceLost(LONG result);

// The names of the readers in the order pcscd lists them. An empty list with
// SCARD_S_SUCCESS in *result when there is no reader.
std::vector<std::string> ListReaders(SCARDCONTEXT context, LONG* result);

}  // namespace ovintra::pcsc
