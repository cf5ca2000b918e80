#pragma once

// The kinds of entry item: a server of the list, an area caption, a recent server, a caption of
// the recommended page.
namespace ServerItemType {
inline constexpr int ServerList = 1;
inline constexpr int ServerArea = 2;
inline constexpr int ServerRecent = 3;
inline constexpr int ServerRecommend = 4;
}  // namespace ServerItemType
