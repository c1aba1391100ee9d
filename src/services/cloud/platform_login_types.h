#pragma once

// The platforms a cloud sign-in can go through. The desktop comes after None so that the
// phone platforms keep their numbers.
enum class PlatformLoginTypes { GooglePlay = 0, GameCenter = 1, None = 2, Desktop = 3 };
