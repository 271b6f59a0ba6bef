// Libraries the console must refuse, one per fault, chosen by a definition.

#include "host/Interfaces.h"

#if defined(BROKEN_OTHER_VERSION)
extern "C" OV_EXPORT int GetFrameworkVersion() { return OCOMMON_FRAMEWORK_VERSION + 1; }
extern "C" OV_EXPORT ovintra::host::ISnapinFactory* GetSnapinFactory() { return nullptr; }
#elif defined(BROKEN_NO_VERSION)
extern "C" OV_EXPORT ovintra::host::ISnapinFactory* GetSnapinFactory() { return nullptr; }
#elif defined(BROKEN_NO_FACTORY)
OCOMMON_DECLARE_MODULE_VERSION()
#endif

extern "C" OV_EXPORT int BrokenModuleMarker() { return 1; }
