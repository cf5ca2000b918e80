#pragma once
#include "platform/native/YRScrollView.h"

// Arrow sprites at the two ends of a scroll view.
class LoginScrollIndicator {
  public:
    static void createIndicator(yr::YRScrollView* scrollView);
    static void setIndicatorVisible(yr::YRScrollView* scrollView, bool shown);
};
