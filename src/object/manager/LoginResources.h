#pragma once
#include <string>
#include <vector>

// The login's own resources, freed when the game is entered (deleteLoginRes): its six atlases
// (frames and textures), the random-name lists, the touch handlers of its views and the views
// themselves (UIManager). Only what the login made is touched: the main game's handlers and the UI
// roots keep theirs. Safe to run twice (the second run finds nothing left).
class LoginResources {
public:
  // The six login atlases, in order (initLoginRes).
  static const std::vector<std::string>& plistTable();
  // The login views released on entering the game, in order.
  static const std::vector<std::string>& loginViews();

  static void deleteLoginRes();
  // Drops the frames of the six atlases from the frame cache and their textures from the
  // texture cache.
  static void releaseAtlases();
};
