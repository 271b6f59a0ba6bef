#pragma once

// Shared libraries are built with hidden visibility; this marks what they export.
// Exception classes crossing a library boundary must carry it too, so that
// type matching in catch clauses works across libraries.
#define OV_EXPORT __attribute__((visibility("default")))
