/*
 * Returns the version number compiled into the library containing this function.
 */
#include "host/Interfaces.h"

namespace ovintra::host {

int FrameworkVersion() { return OCOMMON_FRAMEWORK_VERSION; }

}  // namespace ovintra::host
