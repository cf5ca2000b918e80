#pragma once
#include <string>

namespace yr {

// Copies a package file for the first-run copy: writes "<to>.part" (in-kernel copy, write-back
// started as it goes), fsyncs it, renames it to `to` and fsyncs the folder, so a cut-off copy
// never stands under the package's name. Gives "" on success, else what failed (the .part file
// is removed then and `to` is untouched).
std::string copyPackageFile(const std::string& from, const std::string& to);

}  // namespace yr
