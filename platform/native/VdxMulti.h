#pragma once
#include <optional>
#include <string>
#include <vector>

// Patches with several targets: one file holding one signed patch section per target package
// (docs/vdx.md), so that one version step moves base and extend together.
namespace yr::vdx {

inline constexpr char kMultiPatchMagic[9] = "VDXMULTI";

// Writes the patch files as the sections of one multi-target patch; "" or what went wrong.
std::string writeMultiPatch(const std::vector<std::string>& sectionPaths,
                            const std::string& outPath);
// A multi-target patch's sections as files beside it (path + ".section<n>"): their paths, or an
// empty list when `path` is not a multi-target patch. Nothing, with `error`, when it is one but
// malformed. What an earlier split of it left beside it (a killed one included) is removed first.
std::optional<std::vector<std::string>> splitMultiPatch(const std::string& path,
                                                        std::string* error);

}  // namespace yr::vdx
