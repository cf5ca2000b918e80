#pragma once

// The version of the resource packages that ship inside the app.
namespace AppVer {
inline constexpr const char* AppVdxVer = "0.1.6.0";
}  // namespace AppVer
